#include "MaterialEngine.h"

#include <Velmor3D/scene/TextureUnit.h>

#include <algorithm>

using namespace Velmor3D;
using Velmor::Utils::File;

namespace
{
class TextureUnitTest : public MaterialEngine
{
protected:
    std::string TextOf(const TextureUnit& p_unit)
    {
        const std::string l_path = PathOf("unit.txt");
        {
            File l_file(l_path, File::eWrite);
            EXPECT_TRUE(p_unit.Write(l_file));
        }
        return ReadBytes(l_path);
    }
};
} // namespace

TEST_F(TextureUnitTest, UnitsNamingOnePathShareOneImage)
{
    const std::string l_path = WritePicture("wood.png");
    TextureUnit l_first;
    TextureUnit l_second;
    l_first.SetTexture2D(l_path);
    l_second.SetTexture2D(l_path);
    ASSERT_NE(l_first.GetImagePixels(), nullptr);
    EXPECT_EQ(l_second.GetImagePixels(), l_first.GetImagePixels());
    EXPECT_EQ(l_second.GetWidth(), 2u);
    EXPECT_EQ(l_second.GetHeight(), 2u);
    EXPECT_EQ(l_second.GetTexturePath(), l_path);
    EXPECT_TRUE(l_second.IsTextured());
    EXPECT_FALSE(l_second.TextureInitialised());
    EXPECT_EQ(l_second.GetTextureType(), TextureUnit::eTexture2D);
}

TEST_F(TextureUnitTest, AnImageThatDoesNotLoadIsLoggedAndLeavesTheUnitTexturedWithoutImage)
{
    const std::string l_path = PathOf("not-a-picture.png");
    WriteBytes(l_path, "plain text");
    TextureUnit l_unit;
    l_unit.SetTexture2D(l_path);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "TextureUnit :: SetTexture2D - can't load image " + l_path,
                  "TextureUnit :: SetTexture2D - not a picture in a texture format (BMP, PNG, JPEG, "
                  "TGA, GIF, TIFF, DDS, PSD, PBM, PGM, PPM)"}));
    EXPECT_TRUE(l_unit.IsTextured());
    EXPECT_EQ(l_unit.GetWidth(), 0u);
    EXPECT_EQ(l_unit.GetHeight(), 0u);
    EXPECT_EQ(l_unit.GetImagePixels(), nullptr);
    EXPECT_EQ(l_unit.GetTexturePath(), "");
    EXPECT_EQ(TextOf(l_unit), "\t\ttexture_unit\n\t\t{\n\t\t\tcolour 1.000000 1.000000 1.000000 1.000000\n"
                              "\t\t\tmap_type 0\n\t\t}\n");
}

TEST_F(TextureUnitTest, AnEmptyPathKeepsTheImageAndTheFlags)
{
    TextureUnit l_untextured;
    l_untextured.SetTexture2D("");
    EXPECT_FALSE(l_untextured.IsTextured());

    TextureUnit l_unit;
    l_unit.SetTexture2D(WritePicture("wood.png"));
    l_unit.Initialise();
    const unsigned char* l_pixels = l_unit.GetImagePixels();
    l_unit.SetTexture2D("");
    EXPECT_EQ(l_unit.GetImagePixels(), l_pixels);
    EXPECT_TRUE(l_unit.TextureInitialised());
}

TEST_F(TextureUnitTest, TheTextureIsCreatedOnceAndDrawnOnlyOnceInitialised)
{
    TextureUnit l_untextured;
    TextureUnit l_unit;
    l_unit.SetTexture2D(WritePicture("wood.png"));
    CallRecorder::Instance().Clear();
    l_untextured.Initialise();
    l_untextured.Apply(eTriangles);
    l_untextured.Remove();
    l_unit.Apply(eTriangles);
    l_unit.Remove();
    EXPECT_TRUE(Functions().empty());
    EXPECT_FALSE(l_untextured.TextureInitialised());

    l_unit.Initialise();
    l_unit.Initialise();
    l_unit.Apply(eTriangles);
    l_unit.Remove();
    EXPECT_EQ(Functions(), (std::vector<std::string>{"TextureRenderer::Initialise", "TextureRenderer::Apply",
                                                     "TextureRenderer::Remove"}));

    l_unit.SetTexture2D(WritePicture("oak.png"));
    EXPECT_FALSE(l_unit.TextureInitialised());
    CallRecorder::Instance().Clear();
    l_unit.Initialise();
    EXPECT_EQ(Functions(), std::vector<std::string>{"TextureRenderer::Initialise"});
}

TEST_F(TextureUnitTest, TheWriterUsesForwardSlashesAndSkipsAnUntexturedUnit)
{
    EXPECT_EQ(TextOf(TextureUnit()), "");

    const std::string l_path = WritePicture("wood.png");
    std::string l_backSlashed = l_path;
    std::replace(l_backSlashed.begin(), l_backSlashed.end(), '/', '\\');
    TextureUnit l_unit;
    l_unit.SetTexture2D(l_backSlashed);
    ASSERT_NE(l_unit.GetImagePixels(), nullptr);
    EXPECT_EQ(l_unit.GetTexturePath(), l_backSlashed);
    const float l_rgb[] = {0.25f, 0.5f, 0.75f};
    l_unit.SetPrimaryColour(l_rgb, 1.0f);
    l_unit.SetTextureMapMode(TextureUnit::eSphereMap);
    EXPECT_EQ(TextOf(l_unit), "\t\ttexture_unit\n\t\t{\n\t\t\tcolour 0.250000 0.500000 0.750000 1.000000\n"
                              "\t\t\tmap_type 2\n\t\t\timage " +
                                  l_path + "\n\t\t}\n");
}

TEST_F(TextureUnitTest, AnUntexturedRecordIsOneByte)
{
    WriteBytes(PathOf("unit.bin"), std::string("\x00\x01", 2));
    File l_file(PathOf("unit.bin"), File::eRead | File::eBinary);
    TextureUnit l_unit;
    EXPECT_TRUE(l_unit.Read(l_file));
    EXPECT_EQ(l_file.Tell(), 1);
    EXPECT_FALSE(l_unit.IsTextured());
}

TEST_F(TextureUnitTest, ATexturedRecordGivesTheColourModeEnvironmentAndImage)
{
    const std::string l_path = WritePicture("wood.png");
    WriteBytes(PathOf("unit.bin"), Bytes()
                                       .U8(1)
                                       .I32(TextureUnit::eTexture2D)
                                       .Colour(0.5f, 0.25f, 0.125f, 1.0f)
                                       .I32(TextureUnit::eReflexionMap)
                                       .Raw(EnvironmentRecord(eEnvModeAdd))
                                       .Text(l_path)
                                       .str());
    File l_file(PathOf("unit.bin"), File::eRead | File::eBinary);
    TextureUnit l_unit;
    ASSERT_TRUE(l_unit.Read(l_file));
    EXPECT_TRUE(l_unit.IsTextured());
    EXPECT_EQ(l_unit.GetTexturePath(), l_path);
    EXPECT_NE(l_unit.GetImagePixels(), nullptr);
    EXPECT_EQ(l_unit.GetTextureMapMode(), TextureUnit::eReflexionMap);
    EXPECT_EQ(std::vector<float>(l_unit.GetPrimaryColour(), l_unit.GetPrimaryColour() + 4),
              (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(l_unit.GetEnvironment()->GetMode(), eEnvModeAdd);
}
