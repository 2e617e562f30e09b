/*
 * Calls the load and save defaults of the mesh and material loaders and checks that each throws a
 * ResourceLoadingError carrying the right message, file and function. The calls go through
 * references to the ResourceLoader base, and one table drives them all.
 */
#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/scene/MaterialLoader.h>
#include <VelmorUtils/Exception.h>

#include <gtest/gtest.h>

#include <functional>

using Velmor::String;
using Velmor::Resource::ResourceLoader;
using Velmor::Resource::ResourceLoadingError;

namespace
{
// The two bytes \xc3\xa9 are one accented letter in UTF-8; the texts are compared byte for byte.
const char* const g_loading =
    "Le loader enregistr\xc3\xa9 pour ce format ne prend pas en charge l'importation";
const char* const g_saving =
    "Le loader enregistr\xc3\xa9 pour ce format ne prend pas en charge l'exportation";

// A host that reaches the defaults through the base of the engine's own loaders.
ResourceLoader<Velmor3D::Mesh>& MeshBase()
{
    // Static, so that the base reference handed out stays valid after the return.
    static Velmor3D::MeshLoader s_loader;
    return s_loader;
}

ResourceLoader<Velmor3D::Material>& MaterialBase()
{
    static Velmor3D::MaterialLoader s_loader;
    return s_loader;
}
} // namespace

TEST(ResourceLoader, DefaultsOfTheEngineLoadersNameTheirResourceClass)
{
    struct Case
    {
        // Gives the four lambdas, each of its own type, one type the table can hold.
        std::function<void()> m_call;
        const char* m_description;
        String m_function;
    };
    const Case l_cases[] = {
        {[] { MeshBase().LoadFromFile("a.vmsh"); }, g_loading,
         "Velmor::Resource::ResourceLoader<class Velmor3D::Mesh>::LoadFromFile"},
        {[] { MeshBase().SaveToFile("a.vmsh", nullptr); }, g_saving,
         "Velmor::Resource::ResourceLoader<class Velmor3D::Mesh>::SaveToFile"},
        {[] { MaterialBase().LoadFromFile("a.vmat"); }, g_loading,
         "Velmor::Resource::ResourceLoader<class Velmor3D::Material>::LoadFromFile"},
        {[] { MaterialBase().SaveToFile("a.vmat", nullptr); }, g_saving,
         "Velmor::Resource::ResourceLoader<class Velmor3D::Material>::SaveToFile"},
    };
    for (const Case& l_case : l_cases)
    {
        try
        {
            l_case.m_call();
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << "no exception from " << l_case.m_function;
        }
        catch (const ResourceLoadingError& l_error)
        {
            EXPECT_STREQ(l_error.what(), l_case.m_description) << l_case.m_function;
            EXPECT_EQ(l_error.GetFile(), "VelmorUtils/include/VelmorUtils/ResourceLoader.h");
            EXPECT_EQ(l_error.GetFunction(), l_case.m_function);
        }
    }
}
