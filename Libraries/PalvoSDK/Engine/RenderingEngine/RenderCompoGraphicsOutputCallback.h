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

class Document;
class Engine;

//==============================================================================
/**
    The callback that sends the texture of the texture generator the engine diffuses to the engine's
    video output devices, when no project is current. While it follows a generator it is a graphics
    user of the document that holds it.
    Rendering thread, with the window's native context current.
*/
class RenderCompoGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    /** No engine and no generator (the meta-class's instance). */
    RenderCompoGraphicsOutputCallback();
    /** Sends to engine's devices. */
    explicit RenderCompoGraphicsOutputCallback (Engine& engine);
    /** Releases the renderer and ends the graphics use of the document it still follows. */
    ~RenderCompoGraphicsOutputCallback() override;

    /** The generator whose texture is sent; its owner sets it every frame. */
    zek::ObjectWeakPointer textureGenerator;
    /** The document that holds textureGenerator, of which this callback is a graphics user. */
    zek::WeakPointer<Document> document;
    /** The engine whose devices receive the texture. */
    zek::WeakPointer<Engine> engine;

    /** Clears the output to opaque black, follows the generator's document and sends the
        generator's texture (none without a generator) to every initialised, unmuted video output. */
    void render (graphics::GraphicsContext& context, graphics::GraphicsOutput& output) override;
    /** Ends the graphics use of the followed document. */
    void deinitialize (zek::ExecutionContext& context);
    /** deinitialize, with the calling thread's execution context. */
    void releaseOutput (graphics::GraphicsOutput& output) override;

    /** The renderer the devices draw through: none before the first render. */
    ConcreteGraphicsRenderer* getRenderer() const noexcept     { return renderer.get(); }

    /** The registered meta-class, null outside the "RenderingEngine" library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<ConcreteGraphicsRenderer> renderer;

    /** Becomes a graphics user of the document that holds generator (none: of no document). */
    void followDocument (zek::Object* generator);
    void sendTextureToOutputs (GraphicsRenderer& renderer, zek::Object* generator);
    void stopUsingDocument();
};

/** The meta-class "RenderCompoGraphicsOutputCallback": base "GraphicsOutputCallback", no variables. */
class RenderCompoGraphicsOutputCallbackClass : public zek::CppClassOf<RenderCompoGraphicsOutputCallback, RenderCompoGraphicsOutputCallbackClass>
{
public:
    RenderCompoGraphicsOutputCallbackClass();
};

} // namespace palvo
