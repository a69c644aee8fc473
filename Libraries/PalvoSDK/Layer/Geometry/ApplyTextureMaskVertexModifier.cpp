/*
 * Sets up the object side of a masked vertex modifier: its variables are parented here and
 * declared in a shader meta-class together with the snippet.
 */
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "ApplyTextureMaskVertexModifier.pglsl.h"

namespace palvo
{

// This starting value and the "0.5" default in the meta-class have to stay equal.
ApplyTextureMaskVertexModifier::ApplyTextureMaskVertexModifier()
    : normalsSmoothing (0.5)
{
    // Parents the pointers themselves, not the modifier and mask they point at, which belong
    // elsewhere.
    modifier.setParent (this);
    mask.setParent (this);
    normalsSmoothing.setParent (this);
}

ApplyTextureMaskVertexModifier::~ApplyTextureMaskVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (ApplyTextureMaskVertexModifier)

ApplyTextureMaskVertexModifierClass::ApplyTextureMaskVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ApplyTextureMaskVertexModifier),
                     { "VertexModifier", false, {},
                       { ZEK_VARIABLE (ApplyTextureMaskVertexModifier, modifier, "WeakPointer(VertexModifier)", false),
                         ZEK_VARIABLE (ApplyTextureMaskVertexModifier, mask, "WeakPointer(GeometryMask)", false),
                         ZEK_VARIABLE (ApplyTextureMaskVertexModifier, normalsSmoothing, "Percentage", false, { { "default", "0.5" } }) } })
{
}

} // namespace palvo
