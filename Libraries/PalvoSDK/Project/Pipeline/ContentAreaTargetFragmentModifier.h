#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** What a content area pushes while a layer draws into it (snippet
    "ContentAreaTargetFragmentModifier.pglsl"): `inverseWindowMatrix` ("Matrix4d", the identity at
    construction) maps window coordinates onto the area's unit square, outside which fragments are
    discarded, and the red of `maskTexture` ("WeakPointer(Texture)") at that point scales their
    alpha, a zero mask discarding them. The area writes both before each draw. */
class ContentAreaTargetFragmentModifier : public FragmentModifier
{
public:
    ContentAreaTargetFragmentModifier();
    ~ContentAreaTargetFragmentModifier() override;

    graphics::Matrix4d inverseWindowMatrix;
    zek::WeakPointer<Texture> maskTexture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ContentAreaTargetFragmentModifier": base "FragmentModifier", `inverseWindowMatrix`
    (dynamic), `maskTexture`, not creatable interactively. */
class ContentAreaTargetFragmentModifierClass
    : public ShaderClassOf<ContentAreaTargetFragmentModifier, ContentAreaTargetFragmentModifierClass>
{ public: ContentAreaTargetFragmentModifierClass(); };

} // namespace palvo
