#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"

namespace palvo
{

//==============================================================================
/**
    The callback that sends the texture of the texture generator the engine diffuses to the engine's
    video output devices, when no project is current.
    Rendering thread.
*/
class RenderCompoGraphicsOutputCallback : public graphics::GraphicsOutputCallback
{
public:
    RenderCompoGraphicsOutputCallback() = default;
    ~RenderCompoGraphicsOutputCallback() override = default;

    /** The registered meta-class, null outside the "RenderingEngine" library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderCompoGraphicsOutputCallback": base "GraphicsOutputCallback", no variables. */
class RenderCompoGraphicsOutputCallbackClass : public zek::CppClassOf<RenderCompoGraphicsOutputCallback, RenderCompoGraphicsOutputCallbackClass>
{
public:
    RenderCompoGraphicsOutputCallbackClass();
};

} // namespace palvo
