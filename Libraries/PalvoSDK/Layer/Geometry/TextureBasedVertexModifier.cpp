/*
 * Builds and describes a vertex modifier that holds three weak references, two masks and a
 * texture, for its user to point. The constructor makes the modifier their parent, and the class
 * description declares them as variables under the same names.
 */
#include "PalvoSDK/Layer/Geometry/TextureBasedVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureBasedVertexModifier::TextureBasedVertexModifier()
{
    horizontal.setParent (this);
    vertical.setParent (this);
    texture.setParent (this);
}

TextureBasedVertexModifier::~TextureBasedVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (TextureBasedVertexModifier)

TextureBasedVertexModifierClass::TextureBasedVertexModifierClass()
    : CppClassOf ({ "VertexModifier", false, {},
                    { ZEK_VARIABLE (TextureBasedVertexModifier, horizontal, "WeakPointer(GeometryMask)", false),
                      ZEK_VARIABLE (TextureBasedVertexModifier, vertical, "WeakPointer(GeometryMask)", false),
                      ZEK_VARIABLE (TextureBasedVertexModifier, texture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
