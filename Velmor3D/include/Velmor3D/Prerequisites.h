#pragma once

#include <Velmor3D/Export.h>

namespace Velmor3D
{
// The kind of drawing passed down every Apply: a window of the 3D viewport kind draws triangles, any
// other window lines; shader programs name their geometry-stage primitives with it too.
enum eDRAW_TYPE
{
    eTriangles = 0,
    eLines = 1,
    ePoints = 2,
    eLineStrip = 3,
    eTriangleStrip = 4,
    eTriangleFan = 5,
    eNbDrawTypes = 6,
};

class Root;
class Plugin;
class RendererServer;
class RendererDriver;
class RenderSystem;
class Pipeline;

class SubmeshRenderer;
class TextureEnvironmentRenderer;
class TextureRenderer;
class PassRenderer;
class LightRenderer;
class CameraRenderer;
class ViewportRenderer;
class WindowRenderer;
class SceneNodeRenderer;
class OverlayRenderer;

class ShaderProgram;
class ShaderObject;
class ShaderManager;
class UniformVariable;

template <typename T>
class Buffer3D;
class VertexBuffer;
class NormalsBuffer;
class TextureBuffer;
template <typename T>
class VertexAttribsBuffer;
class BufferManager;

class Scene;
class SceneNode;
class Camera;
class Light;
class Viewport;
class RenderWindow;
class Overlay;
class Pattern;
class Submesh;
class Pass;
class TextureUnit;
class TextureEnvironment;
} // namespace Velmor3D
