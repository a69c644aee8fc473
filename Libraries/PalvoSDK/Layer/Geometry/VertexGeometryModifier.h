#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"

namespace palvo
{

//==============================================================================
/**
    A geometry modifier that moves the vertices of a geometry with a vertex modifier: the modified
    geometry is the input drawn through an ApplyTextureMaskVertexModifier (normals smoothing 0.5)
    that runs the vertex modifier scaled by the effective mask, the masks suited to the input
    composed at the modifier's intensity (a full mask when none is left: the modifier then acts
    everywhere at its intensity). The modified geometry and the apply-mask modifier are members,
    re-targeted by every apply, which allocates nothing. Abstract. Rendering thread.
*/
class VertexGeometryModifier : public GeometryModifier
{
public:
    VertexGeometryModifier();
    ~VertexGeometryModifier() override;

    /** The vertex modifier that is to move the vertices of geometry; null when there is none. */
    virtual VertexModifier* getVertexModifier (Geometry& geometry) = 0;

    /** input through the masked vertex modifier (the member modified geometry, valid until the next
        apply); null without a vertex modifier. */
    Geometry* apply (GraphicsRenderer& renderer, Geometry& input) override;

    /** What the modified geometry draws through, and the mask that scales it. */
    ApplyTextureMaskVertexModifier& getMaskedModifier() noexcept    { return maskedModifier; }

    static zek::Class* getStaticClass() noexcept;

private:
    ApplyTextureMaskVertexModifier maskedModifier;
    VertexModifiedGeometry modifiedGeometry;
};

/** The meta-class "VertexGeometryModifier": abstract, base "GeometryModifier", nothing of its own. */
class VertexGeometryModifierClass : public zek::CppClassOf<VertexGeometryModifier, VertexGeometryModifierClass>
{ public: VertexGeometryModifierClass(); };

} // namespace palvo
