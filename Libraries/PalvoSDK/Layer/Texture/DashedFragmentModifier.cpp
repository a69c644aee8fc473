/*
 * Ties the dash cell size to its shader snippet and class declaration; the constructor only
 * parents `size`, while the default of 4 by 4 linked pixels stands in the declaration's text.
 */
#include "PalvoSDK/Layer/Texture/DashedFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "DashedFragmentModifier.pglsl.h"

namespace palvo
{

DashedFragmentModifier::DashedFragmentModifier()
{
    size.setParent (this);
}

DashedFragmentModifier::~DashedFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (DashedFragmentModifier)

DashedFragmentModifierClass::DashedFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DashedFragmentModifier),
                     { "FragmentModifier", false, {},
                       { ZEK_VARIABLE (DashedFragmentModifier, size, "Canvas2dSize", false, { { "default", "{width=4.0, height=4.0, linked=true, unit=\"pixels\"}" } }) } })
{
}

} // namespace palvo
