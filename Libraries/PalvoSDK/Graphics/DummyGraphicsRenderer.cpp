/*
 * Supplies the out-of-line parts of a renderer that draws nothing: the shared standard resources,
 * the shared empty helper list and the reflection class that exposes renderingGamma.
 */
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DummyGraphicsRenderer::DummyGraphicsRenderer() = default;

GraphicsStandardResources* DummyGraphicsRenderer::getStandardResources()
{
    // One for the process, made on first use (thread-safe) and destroyed at exit.
    static GraphicsStandardResources resources;
    return &resources;
}

const HelpersVector& DummyGraphicsRenderer::getHelpers() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const HelpersVector none;
    return none;
}

PALVO_DEFINE_STATIC_CLASS (DummyGraphicsRenderer)

DummyGraphicsRendererClass::DummyGraphicsRendererClass()
    : CppClassOf ({ "GraphicsRenderer", false, {},
                    { ZEK_VARIABLE (DummyGraphicsRenderer, renderingGamma, "GammaValue", false, {}) } })
{
}

} // namespace palvo
