/*
 * Draws a referenced scene in one of two ways, chosen by the blending mode: layer by layer into
 * the current target, or as one finished picture from the scene's own pipeline renderer. The scene
 * stays acquired for the whole draw. The same pass-through test decides whether opacity can be
 * edited, since only the picture path reads it.
 */
#include "PalvoSDK/Layer/ReferenceScene.h"

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ReferenceScene::ReferenceScene()
    : opacity (1.0), blendingMode (BlendingMode::normal)
{
    opacity.setParent (this);
    blendingMode.setParent (this);
}

void ReferenceScene::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* scene = acquireReferenced (referencer.shared.getValue());

    if (scene == nullptr)
        return;

    if (passesThrough())
    {
        renderLayer (interpreter, graphicsRenderer, *scene);
    }
    else
    {
        auto* rasterizer = interpreter.getVideoRasterizer();
        auto* pipelineRenderer = scene->getPipelineRenderer();
        // Either pointer can be null: the pass may have no rasterizer, and the scene has a
        // renderer only between preload and unload. A null output skips the drawing below but not
        // the release.
        auto* output = rasterizer != nullptr && pipelineRenderer != nullptr ? pipelineRenderer->renderRasterizer (*rasterizer, true)
                                                                             : nullptr;

        if (auto* texture = output != nullptr ? output->getFirstOutputTexture() : nullptr)
        {
            // The mode is pushed for this one draw only, so later layers blend as before.
            graphicsRenderer.pushBlendingMode (blendingMode.getValue());
            graphicsRenderer.renderTexture (texture, opacity.getValue());
            graphicsRenderer.popBlendingMode();
        }
    }

    releaseReferenced();
}

bool ReferenceScene::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! Layer::isVariableEditable (variable, declarator))
        return false;

    if (&variable != &opacity)
        return true;

    // Declared before the answer is given, so the dependency is known even when opacity is not
    // editable.
    declarator.declareDependency (const_cast<BlendingMode&> (blendingMode));
    return ! passesThrough();
}

PALVO_DEFINE_STATIC_CLASS (ReferenceScene)

ReferenceSceneClass::ReferenceSceneClass()
    : CppClassOf ({ "Layer", false,
                    { { "creatableInteractively", "false" }, { "canShareReferences", "true" },
                      { "mainValue", "\"opacity\"" }, { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (ReferenceScene, referencer, "Referencer(Scene)", false),
                      ZEK_VARIABLE (ReferenceScene, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ReferenceScene, blendingMode, "BlendingMode", false,
                                    { { "default", "\"normal\"" }, { "enablePassThrough", "true" } }) } })
{
}

} // namespace palvo
