#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace zek
{
class ExecutionContext;
}

namespace palvo
{

class Engine;

//==============================================================================
/**
    The callback that sends the outputs of the current project's pipeline to the engine's video
    output devices: each initialised, unmuted video output receives the texture of the rasterizer
    that feeds it (none when that rasterizer is missing or not active).
    Rendering thread, with the window's native context current.
*/
class RenderProjectGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    /** No engine and no project (the meta-class's instance). */
    RenderProjectGraphicsOutputCallback();
    /** Sends to engine's devices. */
    explicit RenderProjectGraphicsOutputCallback (Engine& engine);
    ~RenderProjectGraphicsOutputCallback() override;

    /** The project whose pipeline outputs are sent; its owner sets it every frame. */
    zek::ObjectWeakPointer project;
    /** The engine whose devices receive the textures. */
    zek::WeakPointer<Engine> engine;

    /** Clears the output to opaque black, then sends the pipeline's outputs once the project is
        loaded, has been updated and has a pipeline renderer. */
    void render (graphics::GraphicsContext& context, graphics::GraphicsOutput& output) override;
    /** Nothing to end. */
    void deinitialize (zek::ExecutionContext&) {}

    /** The renderer the devices draw through: none before the first render. */
    ConcreteGraphicsRenderer* getRenderer() const noexcept     { return renderer.get(); }

    /** The registered meta-class, null outside the "RenderingEngine" library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<ConcreteGraphicsRenderer> renderer;

    void sendPipelineToOutputs (ConcreteGraphicsRenderer& renderer);
};

/** The meta-class "RenderProjectGraphicsOutputCallback": base "GraphicsOutputCallback", no variables. */
class RenderProjectGraphicsOutputCallbackClass : public zek::CppClassOf<RenderProjectGraphicsOutputCallback, RenderProjectGraphicsOutputCallbackClass>
{
public:
    RenderProjectGraphicsOutputCallbackClass();
};

} // namespace palvo
