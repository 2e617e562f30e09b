#pragma once

// Every public header of the engine library.
#include <VelmorUtils/VelmorUtils.h>

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/Buffer3D.h>
#include <Velmor3D/render_system/BufferManager.h>
#include <Velmor3D/render_system/CameraRenderer.h>
#include <Velmor3D/render_system/LightRenderer.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/OverlayRenderer.h>
#include <Velmor3D/render_system/PassRenderer.h>
#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/render_system/Plugin.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/render_system/Renderer.h>
#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/RendererServer.h>
#include <Velmor3D/render_system/Root.h>
#include <Velmor3D/render_system/SceneNodeRenderer.h>
#include <Velmor3D/render_system/Serialisable.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderObject.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <Velmor3D/render_system/TextureEnvironmentRenderer.h>
#include <Velmor3D/render_system/TextureRenderer.h>
#include <Velmor3D/render_system/UniformVariable.h>
#include <Velmor3D/render_system/Viewport.h>
#include <Velmor3D/render_system/ViewportRenderer.h>
#include <Velmor3D/render_system/WindowRenderer.h>
#include <Velmor3D/scene/Camera.h>
