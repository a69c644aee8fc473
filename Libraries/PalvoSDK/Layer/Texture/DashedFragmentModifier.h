#pragma once

#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Type/Canvas2dSize.h"

namespace palvo
{

//==============================================================================
/** Draws dashes: a checkerboard of cells `size` ("Canvas2dSize", 4 × 4 pixels by default) over the
    window, whose cells with an even column plus row are discarded, starting at the corner where
    x = y = -1 (snippet "DashedFragmentModifier.pglsl"; the size reaches it as fractions). */
class DashedFragmentModifier : public FragmentModifier
{
public:
    DashedFragmentModifier();
    ~DashedFragmentModifier() override;

    Canvas2dSize size;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DashedFragmentModifier": base "FragmentModifier", `size` (4 × 4 pixels by default). */
class DashedFragmentModifierClass : public ShaderClassOf<DashedFragmentModifier, DashedFragmentModifierClass>
{ public: DashedFragmentModifierClass(); };

} // namespace palvo
