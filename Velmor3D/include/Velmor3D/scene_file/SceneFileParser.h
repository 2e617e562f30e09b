#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene_file/SceneFileContext.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <type_traits>
#include <vector>

namespace Velmor3D
{
using SceneFileContextPtr = Velmor::Templates::SharedPtr<SceneFileContext>;

// A keyword's handler: true exactly when the keyword opened a block, whose "{" must come next.
using ParserFunction = bool (*)(Velmor::String& p_value, SceneFileContextPtr p_pContext);
using ParserFunctionMap = std::map<Velmor::String, ParserFunction>;

// Declares or defines the keyword handler p_name, a ParserFunction.
#define VELMOR_PARSER(p_name)                                                                                \
    VELMOR3D_API bool p_name([[maybe_unused]] Velmor::String& p_value,                                       \
                             [[maybe_unused]] Velmor3D::SceneFileContextPtr p_pContext)

// Reads the text scene format, and with the same grammar the material library, line by line into a
// scratch scene that the main scene takes over at the end of the file. A fault in the file is a log line,
// never the end of the parse.
class VELMOR3D_API SceneFileParser
{
public:
    SceneFileParser();
    // A copy parses through the same context as its source.
    SceneFileParser(const SceneFileParser& p_other) = default;
    SceneFileParser& operator=(const SceneFileParser& p_other) = default;
    ~SceneFileParser();

    // False, with a log line naming the file and nothing parsed or merged, when the file cannot be opened
    // for reading. The whole parse holds the frame lock, Root::sm_mutex: the engine thread renders no frame
    // while what the file describes is being built. So it must not be called by a thread that holds a scene's
    // lock or the material manager's, which come after the frame lock.
    bool ParseFile(const Velmor::String& p_path);

    static void ParseError(const Velmor::String& p_message, SceneFileContextPtr p_pContext);
    static void ParseWarning(const Velmor::String& p_message, SceneFileContextPtr p_pContext);

private:
    bool _parseScriptLine(Velmor::String& p_line);
    bool _invokeParser(Velmor::String& p_line, const ParserFunctionMap& p_parsers);
    // The hook for sections past the shader variable's.
    virtual bool _delegateParser(Velmor::String& p_line);
    void _mergeIntoMainScene(const Velmor::String& p_fileName);

    ParserFunctionMap m_mapRootParsers;
    ParserFunctionMap m_mapSceneNodeParsers;
    ParserFunctionMap m_mapObjectParsers;
    ParserFunctionMap m_mapMeshParsers;
    ParserFunctionMap m_mapSubmeshParsers;
    ParserFunctionMap m_mapSmoothingGroupParsers;
    ParserFunctionMap m_mapLightParsers;
    ParserFunctionMap m_mapCameraParsers;
    ParserFunctionMap m_mapMaterialParsers;
    ParserFunctionMap m_mapPassParsers;
    ParserFunctionMap m_mapTextureUnitParsers;
    ParserFunctionMap m_mapShaderParsers;
    ParserFunctionMap m_mapShaderVariableParsers;
    SceneFileContextPtr m_pContext;
};

// A number read from a file as T; an integer beyond T's range takes the nearest value T holds.
template <typename T>
T NumberAs(double p_value)
{
    if constexpr (std::is_integral_v<T>)
    {
        if (std::isnan(p_value))
        {
            return T(0);
        }
        if (p_value <= double(std::numeric_limits<T>::min()))
        {
            return std::numeric_limits<T>::min();
        }
        if (p_value >= double(std::numeric_limits<T>::max()))
        {
            return std::numeric_limits<T>::max();
        }
    }
    return static_cast<T>(p_value);
}

// N numbers separated by runs of spaces into p_point; too few is an error that leaves the point as it
// was, too many a warning. Text that is not a number reads as 0; integers are truncated toward zero.
template <typename T, size_t N>
bool ParseVector(Velmor::String& p_value, Velmor::Math::Point<T, N>& p_point, SceneFileContextPtr p_pContext)
{
    const std::vector<Velmor::String> l_pieces = p_value.Split(" ", 10);
    if (l_pieces.size() < N)
    {
        SceneFileParser::ParseError("Wrong number of args", p_pContext);
        return false;
    }
    if (l_pieces.size() > N)
    {
        SceneFileParser::ParseWarning("More arguments than needed", p_pContext);
    }
    for (size_t l_index = 0; l_index < N; ++l_index)
    {
        p_point[l_index] = NumberAs<T>(std::atof(l_pieces[l_index].c_str()));
    }
    return true;
}
} // namespace Velmor3D
