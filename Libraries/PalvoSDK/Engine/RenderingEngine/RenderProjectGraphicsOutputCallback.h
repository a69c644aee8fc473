#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"

namespace palvo
{

//==============================================================================
/**
    The callback that sends the outputs of the current project's pipeline to the engine's video
    output devices.
    Rendering thread.
*/
class RenderProjectGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    RenderProjectGraphicsOutputCallback() = default;
    ~RenderProjectGraphicsOutputCallback() override = default;

    /** The registered meta-class, null outside the "RenderingEngine" library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderProjectGraphicsOutputCallback": base "GraphicsOutputCallback", no variables. */
class RenderProjectGraphicsOutputCallbackClass : public zek::CppClassOf<RenderProjectGraphicsOutputCallback, RenderProjectGraphicsOutputCallbackClass>
{
public:
    RenderProjectGraphicsOutputCallbackClass();
};

} // namespace palvo
