/*
 * Builds the modifier and describes its class: each constructor makes the modifier the parent of
 * its `transform` variable, and the class entry lists that variable by name and type next to the
 * shader snippet, which does the per-vertex work.
 */
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "Transform2dVertexModifier.pglsl.h"

namespace palvo
{

Transform2dVertexModifier::Transform2dVertexModifier()
{
    transform.setParent (this);
}

Transform2dVertexModifier::Transform2dVertexModifier (Transform2d* t)
    : transform (t)
{
    transform.setParent (this);
}

Transform2dVertexModifier::~Transform2dVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (Transform2dVertexModifier)

Transform2dVertexModifierClass::Transform2dVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Transform2dVertexModifier),
                     { "VertexModifier", false, {},
                       { ZEK_VARIABLE (Transform2dVertexModifier, transform, "WeakPointer(Transform2d)", false) } })
{
}

} // namespace palvo
