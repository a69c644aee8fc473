#include "PalvoSDK/Layer/TextureRenderer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureRenderer::TextureRenderer() = default;
TextureRendererEffect::TextureRendererEffect() = default;

SingleTextureRenderer::SingleTextureRenderer()
{
    placement.setParent (this);
    target.setParent (this);
    effects.setParent (this);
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
