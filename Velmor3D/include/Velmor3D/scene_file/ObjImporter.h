#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Velmor3D
{
class TextLineReader;

// Reads a Wavefront OBJ file and the MTL material libraries it names into one geometry named after the
// file: a mesh whose submeshes are the file's groups, with their smoothing groups, polygons cut into
// triangles, texture coordinates and materials. The file is read twice: the first pass takes the
// positions, texture coordinates and libraries, the second the groups and faces, so that a face may use
// vertices given anywhere in the file.
class VELMOR3D_API ObjImporter : public ExternalImporter
{
public:
    ObjImporter();
    ~ObjImporter() override;

private:
    // A submesh being built, with its smoothing groups by key and its vertices by position.
    struct SubmeshState;
    // One polygon corner: its position and texture coordinate numbers, from 0 (-1 for no texture
    // coordinate), and the submesh's vertex at that position.
    struct Corner
    {
        size_t m_position;
        int64_t m_texCoord;
        uint32_t m_vertex;
    };

    bool _import() override;
    // One pass over the file: the first or the second, as m_bSecondPass says.
    void _readObjFile(TextLineReader& p_file);

    void _readVertexInfo(std::string_view p_kind, std::string_view p_values);
    void _readFaceInfo(std::string_view p_corners, uint64_t p_line);
    void _readSubmeshInfo(std::string_view p_names);
    void _readGroupInfo(std::string_view p_key);
    void _selectSubmesh(std::string_view p_name);
    void _applyMaterial(std::string_view p_name);
    void _readMatFile(const Velmor::String& p_name);
    void _readMatLightComponent(char p_component, std::string_view p_values);
    void _readMatTransparency(std::string_view p_value, bool p_bTransparency);
    void _readMatLightRefDifExp(std::string_view p_value);
    void _createSubmesh();

    // The current submesh becomes that of p_pState, with no current smoothing group.
    void _setCurrentSubmesh(SubmeshState* p_pState);
    // False, with a log line, for a corner whose numbers are not in the file.
    bool _readCorner(std::string_view p_text, uint64_t p_line, Corner& p_corner);
    // The index of the current submesh's vertex at that position.
    uint32_t _cornerVertex(size_t p_position);

    std::vector<std::array<float, 3>> m_positions;
    std::vector<std::array<float, 2>> m_texCoords;
    bool m_bHasTexCoords = false;
    bool m_bSecondPass = false;
    MeshPtr m_pMesh;
    std::vector<Velmor::String> m_libraries;
    std::vector<std::unique_ptr<SubmeshState>> m_submeshStates;
    std::map<Velmor::String, SubmeshState*> m_submeshesByName;
    SubmeshState* m_pCurrent = nullptr;
    // The smoothing group of the current submesh that takes the faces; -1 for none yet.
    int64_t m_iCurrentSmoothGroup = -1;
    // What a "usemtl" line before any submesh chose, for the submesh made next.
    MaterialPtr m_pPendingMaterial;
    float m_fCurrentAlpha = 1.0f;
    MaterialPtr m_pCurrentMaterial;
    PassPtr m_pCurrentPass;
    // The "v" and "vt" lines the second pass has gone by, against which negative numbers count.
    size_t m_positionsRead = 0;
    size_t m_texCoordsRead = 0;
    // The current submesh's vertex of each position, valid where its stamp is the current one: moving to
    // another submesh forgets them all at once.
    std::vector<uint32_t> m_cornerStamps;
    std::vector<uint32_t> m_cornerVertices;
    uint32_t m_uiStamp = 0;
    std::vector<std::string_view> m_cornerTexts;
    std::vector<Corner> m_corners;
};
} // namespace Velmor3D
