#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Camera.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <VelmorUtils/String.h>

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Velmor3D
{
class TextLineReader;

// Reads an ASCII scene export (ASE): tags beginning with '*', each followed by its values or by a block in
// braces. Every geometric object becomes a geometry and a mesh named after the object, whose vertex lists
// are submeshes with their faces and texture coordinates; material blocks become materials, object
// transforms scene nodes of "MainScene", and camera objects cameras there. Numbers are taken as written.
class VELMOR3D_API AseImporter : public ExternalImporter
{
public:
    AseImporter();
    ~AseImporter() override;

private:
    bool _import() override;
    void _readAseFile();
    // Each block reader reads the block opened on line p_line.
    MaterialPtr _readMaterialInfos(uint64_t p_line);
    void _readObjectInfos(uint64_t p_line);
    NodePtr _readNodeInfos(const Velmor::String& p_name, uint64_t p_line);
    void _readMeshInfos(Mesh& p_mesh, uint64_t p_line);
    void _readVertexList(Submesh& p_submesh, uint64_t p_line);
    void _readFaceList(Submesh& p_submesh, uint64_t p_line);
    void _readTexCoordsList(uint64_t p_line);
    void _readTexFaceList(Submesh& p_submesh, uint64_t p_line);
    void _readCameraInfos(uint64_t p_line);
    void _readCameraSettings(Camera& p_camera, uint64_t p_line);
    // The material of the block that the tag just read begins, after its index word.
    MaterialPtr _readIndexedMaterial(const Velmor::String& p_tag);
    // p_read reads a block nested in one of its own kind, while blocks are not nested too deep: deeper,
    // the block is read as one of unknown tags.
    template <typename Read>
    void _readNested(const Velmor::String& p_tag, Read p_read);

    // Whether a word is left in the file, the current line then being the one that holds it.
    bool _seekWord();
    // The next word, across lines; false at the end of the file.
    bool _nextWord(std::string_view& p_word);
    // Passes over the brace that must follow p_tag: the number of the tag's line, or 0, with a log line,
    // when no block follows.
    uint64_t _openBlock(std::string_view p_tag);
    // The words of the block opened on line p_line, up to its own '}', each handed to p_onTag but for
    // braces and quoted texts. The words of a sub-block that p_onTag does not read are read the same way,
    // up to the sub-block's own '}'.
    template <typename OnTag>
    void _readBlockWords(uint64_t p_line, OnTag p_onTag);
    void _skipBlockWords(uint64_t p_line);
    void _skipBlock(std::string_view p_tag);
    // The word between an indexed block's tag and its brace.
    void _skipIndexWord();
    // The rest of the quoted text that p_word begins.
    void _skipQuoted(std::string_view p_word);
    // Logs, once, that the file ends inside the block opened on line p_line.
    void _fileEnds(uint64_t p_line);
    // The rest of the line between its first and its last '"', or all of it without any.
    Velmor::String _retrieveString();
    // p_read reads the fields of the rest of the line; when they do not all convert, the line is skipped
    // with a log line. Otherwise p_bWholeLine says whether what follows them is passed over too.
    template <typename Read>
    bool _retrieveFields(std::string_view p_tag, bool p_bWholeLine, Read p_read);
    bool _retrieveNumbers(std::string_view p_tag, float* p_values, size_t p_count);
    // The material that the index of the line names; null, with a log line, when it names none.
    MaterialPtr _materialOf(std::string_view p_tag);

    TextLineReader* m_pFile = nullptr;
    // What the current line holds after the last word read.
    std::string_view m_rest;
    bool m_bEnded = false;
    unsigned int m_uiNesting = 0;
    // The (u, v) of the texture vertex list in use.
    std::vector<std::array<float, 2>> m_texVertices;
    // For each face line of the current submesh, in order, the position of its face in the first
    // smoothing group (none for a line that made no face): texture faces name faces by that order.
    std::vector<uint32_t> m_faceLines;
    std::map<unsigned int, MaterialPtr> m_materials;
    unsigned int m_uiNextMaterial = 0;
};
} // namespace Velmor3D
