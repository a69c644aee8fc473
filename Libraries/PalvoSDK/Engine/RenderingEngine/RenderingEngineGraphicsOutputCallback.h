#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"

namespace palvo
{

//==============================================================================
/**
    The callback every graphics window of a rendering engine draws through: it clears the window,
    sets its viewport and hands the frame to the project or the composition callback.
    Rendering thread.
*/
class RenderingEngineGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    RenderingEngineGraphicsOutputCallback() = default;
    ~RenderingEngineGraphicsOutputCallback() override = default;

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
