/*
 * Reads a text PLY file into a mesh with one submesh. ReadHeader takes the two element counts and
 * the number of vertex properties, then _import reads one vertex or face from each line that is
 * not blank. Both draw on the same TextLineReader, so header, vertices and faces have to be
 * consumed in that order. What the numbers of a vertex line mean is judged by how many properties
 * the header lists, not by their names. A bad header ends the import; a bad line or a short body
 * is logged and the rest is kept.
 */
#include "TextFields.h"
#include "TextLineReader.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/PlyImporter.h>

#include <array>
#include <string>
#include <vector>

using Velmor::String;
using namespace Velmor3D::TextFields;

namespace Velmor3D
{
namespace
{
struct PlyHeader
{
    uint64_t m_vertices = 0;
    uint64_t m_faces = 0;
    // The property lines right after the vertex element's line.
    uint64_t m_vertexProperties = 0;
};

// The count that ends an element line.
bool ReadCount(std::string_view p_rest, uint64_t& p_count)
{
    // Read as a signed number so that "-1" is refused instead of turning into a huge unsigned
    // count. p_count is left as it was on failure.
    int64_t l_count = 0;
    if (!ReadInteger(NextWord(p_rest), l_count) || l_count < 0)
    {
        return false;
    }
    p_count = uint64_t(l_count);
    return true;
}

// The header up to its "end_header" line, never beyond it: the vertex count, the properties that follow
// it, then the face count. What keeps the file from being read, or an empty text.
String ReadHeader(TextLineReader& p_file, PlyHeader& p_header)
{
    std::string_view l_line;
    // The last operand moves on to the second line, so the format line has to follow "ply"
    // directly.
    if (!p_file.ReadLine(l_line) || Trimmed(l_line) != "ply" || !p_file.ReadLine(l_line))
    {
        return "not a PLY file";
    }
    std::string_view l_format = Trimmed(l_line);
    if (l_format != "format ascii 1.0")
    {
        const bool l_bFormatLine = NextWord(l_format) == "format";
        // NextWord has already taken "format" off l_format, so this second call sees the kind: for
        // "format binary_little_endian 1.0" the first six letters are "binary".
        return l_bFormatLine && NextWord(l_format).substr(0, 6) == "binary" ? "binary PLY is not read"
                                                                            : "not a PLY file";
    }
    // The search goes through these states in order and never back. A face element ahead of the
    // vertex element is therefore passed over, and its count stays 0.
    enum
    {
        eVertexElement,
        eVertexProperties,
        eFaceElement,
        eBody,
    } l_eLooking = eVertexElement;
    while (p_file.ReadLine(l_line))
    {
        if (Trimmed(l_line) == "end_header")
        {
            return String();
        }
        std::string_view l_rest = l_line;
        const std::string_view l_keyword = NextWord(l_rest);
        if (l_eLooking == eVertexProperties)
        {
            if (l_keyword == "property")
            {
                ++p_header.m_vertexProperties;
                continue;
            }
            // The first line that is not a property ends the run, even if it is a comment. It
            // falls through to the tests below because it may be the face element's line itself.
            l_eLooking = eFaceElement;
        }
        if (l_keyword != "element")
        {
            continue;
        }
        const std::string_view l_element = NextWord(l_rest);
        if (l_eLooking == eVertexElement && l_element == "vertex")
        {
            if (!ReadCount(l_rest, p_header.m_vertices))
            {
                return "the vertex count of the header is not a count";
            }
            l_eLooking = eVertexProperties;
        }
        else if (l_eLooking == eFaceElement && l_element == "face")
        {
            if (!ReadCount(l_rest, p_header.m_faces))
            {
                return "the face count of the header is not a count";
            }
            l_eLooking = eBody;
        }
    }
    return "the header does not end: no end_header line";
}

// The next line that is not blank; blank lines hold no element.
bool ReadElementLine(TextLineReader& p_file, std::string_view& p_line)
{
    while (p_file.ReadLine(p_line))
    {
        if (!Trimmed(p_line).empty())
        {
            return true;
        }
    }
    return false;
}

String ShortBody(uint64_t p_announced, uint64_t p_read, const char* p_elements)
{
    return "the header announces " + std::to_string(p_announced) + " " + p_elements + ", the file holds " +
           std::to_string(p_read);
}
} // namespace

PlyImporter::PlyImporter() : ExternalImporter("PlyImporter") {}

PlyImporter::~PlyImporter() = default;

bool PlyImporter::_import()
{
    TextLineReader l_file(m_strFileName);
    if (!_startImport(l_file.IsOpen()))
    {
        return false;
    }
    PlyHeader l_header;
    const String l_headerFault = ReadHeader(l_file, l_header);
    if (!l_headerFault.empty())
    {
        _logFault(l_headerFault);
        return false;
    }
    // The header has been accepted by now, so this method makes no mesh or material for a refused
    // file.
    const String l_baseName = _baseName();
    const MeshPtr l_pMesh = _takeMesh(l_baseName);
    const SubmeshPtr l_pSubmesh = _newSubmesh(*l_pMesh, 1);
    l_pSubmesh->SetMaterial(MaterialManager::CreateMaterial(l_baseName, 1));

    // Nothing is sized on the header's counts: a short file holds fewer elements than they say.
    const bool l_bNormals = l_header.m_vertexProperties > 5;
    const bool l_bTexCoords = l_header.m_vertexProperties > 7;
    const size_t l_numbers = l_bTexCoords ? 8 : l_bNormals ? 6 : 3;
    std::vector<std::array<float, 2>> l_texCoords;
    std::string_view l_line;
    uint64_t l_vertices = 0;
    // The count is tested before a line is read. The other way round, the first face line would be
    // swallowed once the last vertex is in.
    for (; l_vertices < l_header.m_vertices && ReadElementLine(l_file, l_line); ++l_vertices)
    {
        // Zeroed so that the numbers a short line does not reach are 0, and the vertex is still
        // added: dropping it would shift the indices of those after it.
        std::array<float, 8> l_values{};
        size_t l_read = 0;
        while (l_read < l_numbers && ReadFloat(NextWord(l_line), l_values[l_read]))
        {
            ++l_read;
        }
        if (l_read < l_numbers)
        {
            _lineFault(l_file.GetLineNumber(), "the vertex misses numbers, 0 is taken for them");
        }
        l_pSubmesh->AddVertex(l_values[0], l_values[1], l_values[2]);
        if (l_bTexCoords)
        {
            // Filled in step with AddVertex, so a vertex index that passes the range check below
            // is an index into this table too.
            l_texCoords.push_back({l_values[6], l_values[7]});
        }
    }
    if (l_vertices < l_header.m_vertices)
    {
        _logFault(ShortBody(l_header.m_vertices, l_vertices, "vertices"));
    }

    uint64_t l_faces = 0;
    // A skipped face still counts, as continue runs the increment. The test after the loop
    // therefore reports missing lines, not refused faces.
    for (; l_faces < l_header.m_faces && ReadElementLine(l_file, l_line); ++l_faces)
    {
        int64_t l_count = 0;
        if (!ReadInteger(NextWord(l_line), l_count))
        {
            _lineFault(l_file.GetLineNumber(), "face skipped: its vertex count is not a number");
            continue;
        }
        // Only triangles are read.
        if (l_count != 3)
        {
            continue;
        }
        std::array<int64_t, 3> l_indices{};
        String l_fault;
        for (int64_t& l_index : l_indices)
        {
            if (!ReadInteger(NextWord(l_line), l_index))
            {
                l_fault = "face skipped: it has fewer than 3 vertex indices";
                break;
            }
            // Compared in 64 bits before the indices are narrowed for AddFace; 4294967296 would
            // otherwise become vertex 0.
            if (l_index < 0 || uint64_t(l_index) >= l_pSubmesh->GetNbVertex())
            {
                l_fault = "face skipped: vertex index " + std::to_string(l_index) + " is out of range";
                break;
            }
        }
        if (!l_fault.empty())
        {
            _lineFault(l_file.GetLineNumber(), l_fault);
            continue;
        }
        // Turned the other way round than the file's.
        const std::array<size_t, 3> l_corners = {size_t(l_indices[1]), size_t(l_indices[0]),
                                                 size_t(l_indices[2])};
        // A file line "3 0 1 2" gives the face 1, 0, 2. The texture coordinates below go through
        // l_corners as well, so they stay with their vertices.
        const Submesh::FacePtr l_pFace =
            l_pSubmesh->AddFace(unsigned(l_corners[0]), unsigned(l_corners[1]), unsigned(l_corners[2]), 0);
        if (l_bTexCoords && !l_pFace.null())
        {
            l_pFace->SetTexCoordV1(l_texCoords[l_corners[0]][0], l_texCoords[l_corners[0]][1]);
            l_pFace->SetTexCoordV2(l_texCoords[l_corners[1]][0], l_texCoords[l_corners[1]][1]);
            l_pFace->SetTexCoordV3(l_texCoords[l_corners[2]][0], l_texCoords[l_corners[2]][1]);
        }
    }
    if (l_faces < l_header.m_faces)
    {
        _logFault(ShortBody(l_header.m_faces, l_faces, "faces"));
    }
    _finishMesh(*l_pMesh);
    _addGeometry(l_pMesh);
    return true;
}
} // namespace Velmor3D
