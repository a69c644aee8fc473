#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The base of the vertex modifiers driven by a texture read at two mask values of each vertex:
    `horizontal` and `vertical` ("WeakPointer(GeometryMask)") give the coordinates at which
    `texture` ("WeakPointer(Texture)") is read; none is owned, all start empty. The concrete shaders
    (and their snippets) come from other libraries; a texture-layer-based geometry modifier points
    the three at its masks and at the texture its generator makes. Rendering thread.
*/
class TextureBasedVertexModifier : public VertexModifier
{
public:
    TextureBasedVertexModifier();
    ~TextureBasedVertexModifier() override;

    zek::WeakPointer<GeometryMask> horizontal;
    zek::WeakPointer<GeometryMask> vertical;
    zek::WeakPointer<Texture> texture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureBasedVertexModifier": base "VertexModifier"; horizontal, vertical, texture. */
class TextureBasedVertexModifierClass : public zek::CppClassOf<TextureBasedVertexModifier, TextureBasedVertexModifierClass>
{ public: TextureBasedVertexModifierClass(); };

} // namespace palvo
