#include "PalvoSDK/Layer/TextureRenderer.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureRenderer::TextureRenderer()
{
    lastInputTexture.setParent (this);
}

TextureRenderer::~TextureRenderer() = default;

bool TextureRenderer::isRenderedBy (LayerInterpreter& interpreter)
{
    if (! interpreter.renders2d())
        return false;

    auto* target = getSceneTarget();
    return target == nullptr || interpreter.rendersTarget (*target);
}

void TextureRenderer::render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                              LayerInterpreter& interpreter)
{
    interpreter.renderTexture (graphicsRenderer, *this, result, opacityFactor);
}

void TextureRenderer::drawTexture (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor)
{
    graphicsRenderer.renderTexture (result.texture, opacityFactor);
}

juce::int64 TextureRenderer::getBlendingMode() const
{
    return BlendingMode::normal;
}

void TextureRenderer::collectSceneTargets (SceneTargetSet& targets, bool activeOnly, zek::VariableDependenciesDeclarator&)
{
    if (activeOnly && activation.getValue() != zek::ActivationState::active)
        return;

    if (auto* target = getSceneTarget())
        targets.insert (target);
}

TextureRendererEffect::TextureRendererEffect() = default;

SingleTextureRenderer::SingleTextureRenderer()
{
    placement.setParent (this);
    target.setParent (this);
    effects.setParent (this);
}

void SingleTextureRenderer::setPlacement (Placement2d* newPlacement)
{
    placement.set (newPlacement, true);
}

PALVO_DEFINE_STATIC_CLASS (TextureRenderer)
PALVO_DEFINE_STATIC_CLASS (TextureRendererEffect)
PALVO_DEFINE_STATIC_CLASS (SingleTextureRenderer)

TextureRendererClass::TextureRendererClass() : CppClassOf ({ "AnnotatedElement", true, {}, {} }) {}
TextureRendererEffectClass::TextureRendererEffectClass() : CppClassOf ({ "Element", true, {}, {} }) {}

SingleTextureRendererClass::SingleTextureRendererClass()
    : CppClassOf ({ "TextureRenderer", false, { { "friendlyName", "\"2D Renderer\"" } },
                    { ZEK_VARIABLE (SingleTextureRenderer, placement, "OwnedPointer(Placement2d)", false),
                      ZEK_VARIABLE (SingleTextureRenderer, target, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (SingleTextureRenderer, effects, "OwnedVector(TextureRendererEffect)", false) } })
{
}

} // namespace palvo
