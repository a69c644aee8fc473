#pragma once

#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Graphics/Type/Matrix4d.h"

namespace palvo
{

//==============================================================================
/** Keeps the fragments inside a quadrilateral: `inverseWindowMatrix` ("Matrix4d", the identity at
    construction) maps window coordinates onto the quadrilateral's unit square, and what lands
    outside it is discarded (snippet "HomogeneousClipFragmentModifier.pglsl"). Whoever clips its
    drawing to a quadrilateral writes the matrix. */
class HomogeneousClipFragmentModifier : public FragmentModifier
{
public:
    HomogeneousClipFragmentModifier();
    ~HomogeneousClipFragmentModifier() override;

    graphics::Matrix4d inverseWindowMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HomogeneousClipFragmentModifier": base "FragmentModifier", `inverseWindowMatrix` (dynamic), not creatable interactively. */
class HomogeneousClipFragmentModifierClass : public ShaderClassOf<HomogeneousClipFragmentModifier, HomogeneousClipFragmentModifierClass>
{ public: HomogeneousClipFragmentModifierClass(); };

} // namespace palvo
