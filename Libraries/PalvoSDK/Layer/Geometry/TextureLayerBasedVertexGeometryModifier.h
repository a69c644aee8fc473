#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/TextureBasedVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A vertex geometry modifier driven by a texture: its vertex modifier is a
    TextureBasedVertexModifier of the class its own class names by "shader" (the generated classes
    "TextureLayerBasedVertexGeometryModifier(X)" carry it), read through the two coordinate masks
    `horizontal` and `vertical` over the texture that `map` makes (all three owned; by default the
    horizontal and vertical texture-coordinate masks and a white uniform generator, where a library
    registers those classes).

    Its status reports "Missing layer generator" without a `map`, then "Missing horizontal or
    vertical mask" without either mask. Abstract by name. Rendering thread.
*/
class TextureLayerBasedVertexGeometryModifier : public ShaderHost<VertexGeometryModifier, TextureBasedVertexModifier>
{
public:
    TextureLayerBasedVertexGeometryModifier();
    ~TextureLayerBasedVertexGeometryModifier() override;

    zek::OwnedPointer<GeometryMask> horizontal;
    zek::OwnedPointer<GeometryMask> vertical;
    zek::OwnedPointer<TextureGenerator> map;

    /** Null without `map`, `horizontal` or `vertical`, when either mask does not suit geometry (both
        are asked) or when `map` gives no texture; otherwise the hosted shader, its `horizontal`,
        `vertical` and `texture` pointed at the two masks and at the texture `map` generates. */
    VertexModifier* getVertexModifier (Geometry& geometry) override;

    /** The modifier's helpers, then the two coordinate masks when they are set. */
    void collectHelpers (HelpersHost& host) override;

    /** The missing generator or mask, then the element's checks. */
    bool checkStatus (zek::SuccessStatus& status) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureLayerBasedVertexGeometryModifier": abstract, base "VertexGeometryModifier";
    horizontal, vertical (OwnedPointer(GeometryMask), a texture-coordinate mask each), map
    (OwnedPointer(TextureGenerator), a white uniform generator), all shown in the element tree. */
class TextureLayerBasedVertexGeometryModifierClass
    : public zek::CppClassOf<TextureLayerBasedVertexGeometryModifier, TextureLayerBasedVertexGeometryModifierClass>
{ public: TextureLayerBasedVertexGeometryModifierClass(); };

/** The generator "TextureLayerBasedVertexGeometryModifier": parameter "shader" (a texture-based
    vertex modifier class); the class TextureLayerBasedVertexGeometryModifier(X) derives from
    "TextureLayerBasedVertexGeometryModifier", makes its objects and carries "shader" = X. */
class TextureLayerBasedVertexGeometryModifierClassGenerator : public DescribedGeneratedClassGenerator
{ public: TextureLayerBasedVertexGeometryModifierClassGenerator(); };

} // namespace palvo
