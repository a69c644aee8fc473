#pragma once

#include "PalvoSDK/Engine/RenderingEngine/RenderCompoGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"

namespace palvo
{

//==============================================================================
/**
    The callback every graphics window of a rendering engine draws through (the engine gives each
    window one): unless the window's output is switched off, it restores the default render state,
    sets the viewport to the window and hands the frame to the project callback when a project is
    current, else to the composition callback. A window beyond 32768 by 32768 pixels, or 2^30 pixels
    in all, is drawn all the same and warned about once per process.
    Rendering thread, with the window's native context current.
*/
class RenderingEngineGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    /** No engine (the meta-class's instance). */
    RenderingEngineGraphicsOutputCallback();
    /** Sends to engine's devices; both inner callbacks are built with it. */
    explicit RenderingEngineGraphicsOutputCallback (Engine& engine);
    ~RenderingEngineGraphicsOutputCallback() override;

    zek::WeakPointer<Engine> engine;
    RenderCompoGraphicsOutputCallback compoCallback;
    RenderProjectGraphicsOutputCallback projectCallback;

    /** Draws one frame of a graphics window; other outputs are left alone. */
    void render (graphics::GraphicsContext& context, graphics::GraphicsOutput& output) override;
    /** The composition callback, then the project callback, deinitialise. */
    void deinitialize (zek::ExecutionContext& context);
    /** deinitialize, with the calling thread's execution context. */
    void releaseOutput (graphics::GraphicsOutput& output) override;

    /** Whether the output-size warning was given in this process. */
    static bool hasWarnedAboutOutputLimit() noexcept;
    /** Lets the next oversized window warn again: for tests, which share one process. */
    static void resetOutputLimitWarning() noexcept;

    /** The registered meta-class, null outside the "RenderingEngine" library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderingEngineGraphicsOutputCallback": base "GraphicsOutputCallback", no variables. */
class RenderingEngineGraphicsOutputCallbackClass : public zek::CppClassOf<RenderingEngineGraphicsOutputCallback, RenderingEngineGraphicsOutputCallbackClass>
{
public:
    RenderingEngineGraphicsOutputCallbackClass();
};

} // namespace palvo
