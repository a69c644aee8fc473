#pragma once

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** How the texture of a texture layer reaches the picture. Abstract: the kinds of renderers derive
    from it; as far as it is built here it adds nothing to an annotated element. */
class TextureRenderer : public AnnotatedElement
{
public:
    TextureRenderer();

    static zek::Class* getStaticClass() noexcept;
};

/** An effect that a single texture renderer applies as it draws. Abstract: the effects derive from it. */
class TextureRendererEffect : public Element
{
public:
    TextureRendererEffect();

    static zek::Class* getStaticClass() noexcept;
};

/**
    The renderer that draws its texture once, flat in 2D: where (`placement`), into which scene target
    (`target`, none inside a composition) and through which `effects`. The renderer owns its placement
    and its effects.
*/
class SingleTextureRenderer : public TextureRenderer
{
public:
    SingleTextureRenderer();

    zek::OwnedPointer<Placement2d> placement;
    SceneTargetWeakPointer target;
    zek::OwnedVector<TextureRendererEffect> effects;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TextureRenderer": abstract, base "AnnotatedElement". */
class TextureRendererClass : public zek::CppClassOf<TextureRenderer, TextureRendererClass>
{ public: TextureRendererClass(); };
/** The meta-class "TextureRendererEffect": abstract, base "Element". */
class TextureRendererEffectClass : public zek::CppClassOf<TextureRendererEffect, TextureRendererEffectClass>
{ public: TextureRendererEffectClass(); };
/** The meta-class "SingleTextureRenderer": base "TextureRenderer", friendly name "2D Renderer";
    placement (OwnedPointer(Placement2d)), target (SceneTargetWeakPointer), effects
    (OwnedVector(TextureRendererEffect)). */
class SingleTextureRendererClass : public zek::CppClassOf<SingleTextureRenderer, SingleTextureRendererClass>
{ public: SingleTextureRendererClass(); };

} // namespace palvo
