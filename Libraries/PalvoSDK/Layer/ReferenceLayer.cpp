/*
 * Draws the referenced layer through the caller's interpreter, between one acquisition and its
 * release.
 */
#include "PalvoSDK/Layer/ReferenceLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ReferenceLayer::ReferenceLayer() = default;

void ReferenceLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* layer = acquireReferenced (referencer.shared.getValue());

    // Nothing was acquired, so nothing is released: either the reference is empty or the chain has
    // led back here.
    if (layer == nullptr)
        return;

    renderLayer (interpreter, graphicsRenderer, *layer);
    releaseReferenced();
}

PALVO_DEFINE_STATIC_CLASS (ReferenceLayer)

ReferenceLayerClass::ReferenceLayerClass()
    : CppClassOf ({ "Layer", false, { { "creatableInteractively", "false" }, { "canShareReferences", "true" } },
                    { ZEK_VARIABLE (ReferenceLayer, referencer, "Referencer(Layer)", false) } })
{
}

} // namespace palvo
