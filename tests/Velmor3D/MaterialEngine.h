#pragma once

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <RecordingEngine.h>

#include <FreeImage.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// A recording engine with the log in the scratch folder and a material manager that starts and ends
// empty. The manager is emptied while the plug-in that made the materials' renderers is still loaded.
class MaterialEngine : public RecordingEngine
{
protected:
    void SetUp() override
    {
        RecordingEngine::SetUp();
        m_log = PathOf("engine.log");
        Velmor3D::Log::SetFileName(m_log);
    }

    void TearDown() override
    {
        EmptyManager();
        Velmor3D::Log::SetFileName("");
        RecordingEngine::TearDown();
    }

    static void EmptyManager()
    {
        Velmor3D::MaterialManager::DeleteAll();
        Velmor3D::MaterialManager::Clear();
        Velmor3D::MaterialManager::Update();
    }

    std::vector<std::string> LogLines() const
    {
        std::istringstream l_stream(ReadBytes(m_log));
        std::vector<std::string> l_lines;
        for (std::string l_line; std::getline(l_stream, l_line);)
        {
            l_lines.push_back(l_line);
        }
        return l_lines;
    }

    // A 2 x 2 picture written through FreeImage.
    std::string WritePicture(const std::string& p_name) const
    {
        const std::string l_path = PathOf(p_name);
        FIBITMAP* l_bitmap = FreeImage_Allocate(2, 2, 32);
        for (unsigned int l_row = 0; l_row < 2; ++l_row)
        {
            std::memset(FreeImage_GetScanLine(l_bitmap, l_row), int(40 + l_row), 8);
        }
        const BOOL l_saved = FreeImage_Save(FIF_PNG, l_bitmap, l_path.c_str(), 0);
        FreeImage_Unload(l_bitmap);
        EXPECT_TRUE(l_saved) << l_path;
        return l_path;
    }

    // How the recording render system prints the address of a call's target.
    static std::string Address(const void* p_address)
    {
        std::ostringstream l_stream;
        l_stream << p_address;
        return l_stream.str();
    }

    // The first argument of each call, the target of a renderer call, as "function@target".
    static std::vector<std::string> CallsAndTargets(const std::vector<std::string>& p_functions)
    {
        std::vector<std::string> l_calls;
        for (const RecordedCall& l_call : CallRecorder::Instance().Calls())
        {
            for (const std::string& l_function : p_functions)
            {
                if (l_call.m_function == l_function)
                {
                    l_calls.push_back(l_function + "@" +
                                      l_call.m_arguments.substr(0, l_call.m_arguments.find(' ')));
                }
            }
        }
        return l_calls;
    }

    std::string m_log;
};

// The bytes of a binary material file, little-endian as the engine reads them.
class Bytes
{
public:
    Bytes& U32(uint32_t p_value) { return _append(&p_value, sizeof(p_value)); }
    Bytes& I32(int32_t p_value) { return _append(&p_value, sizeof(p_value)); }
    Bytes& F32(float p_value) { return _append(&p_value, sizeof(p_value)); }
    Bytes& U8(uint8_t p_value) { return _append(&p_value, sizeof(p_value)); }
    Bytes& Colour(float p_red, float p_green, float p_blue, float p_alpha)
    {
        return F32(p_red).F32(p_green).F32(p_blue).F32(p_alpha);
    }
    Bytes& Text(const std::string& p_text)
    {
        U32(uint32_t(p_text.size()));
        m_bytes += p_text;
        return *this;
    }
    Bytes& Raw(const std::string& p_bytes)
    {
        m_bytes += p_bytes;
        return *this;
    }

    const std::string& str() const { return m_bytes; }

private:
    Bytes& _append(const void* p_data, size_t p_size)
    {
        m_bytes.append(static_cast<const char*>(p_data), p_size);
        return *this;
    }

    std::string m_bytes;
};

// A texture environment record with the values of a new environment but its mode.
inline std::string EnvironmentRecord(int32_t p_mode = 1)
{
    return Bytes()
        .I32(p_mode)
        .I32(0)
        .I32(0)
        .I32(1)
        .I32(4)
        .I32(2)
        .I32(0)
        .I32(1)
        .I32(4)
        .I32(2)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(2)
        .I32(0)
        .I32(0)
        .I32(0)
        .F32(1.0f)
        .F32(1.0f)
        .U8(0)
        .U8(0)
        .str();
}
