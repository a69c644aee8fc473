#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/AppliedGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"

namespace palvo
{

//==============================================================================
/**
    A geometry modifier that moves the vertices of a geometry with a vertex modifier: the modified
    geometry is the input drawn through an ApplyTextureMaskVertexModifier (normals smoothing 0.5)
    that runs the vertex modifier scaled by the composite of the active masks, at the modifier's
    intensity as the composite's opacity. Without an active mask a full mask at that opacity stands
    for them: the modifier then acts everywhere at its intensity. Abstract. Rendering thread.
*/
class VertexGeometryModifier : public GeometryModifier
{
public:
    VertexGeometryModifier();
    ~VertexGeometryModifier() override;

    /** The vertex modifier that is to move the vertices of geometry; null when there is none (the
        geometry then goes unchanged). */
    virtual VertexModifier* getVertexModifier (Geometry& geometry) = 0;

    /** input through the masked vertex modifier; input itself without a vertex modifier. */
    Geometry* modifyGeometry (Geometry& input) override;

    /** What the modified geometry draws through, and the mask that scales it. */
    ApplyTextureMaskVertexModifier& getMaskedModifier() noexcept    { return maskedModifier; }
    /** The composite of the masks, or the full mask when none is active (as the last
        modifyGeometry left them). */
    GeometryMask& getAppliedMask() noexcept;

    static zek::Class* getStaticClass() noexcept;

private:
    AppliedGeometryMask appliedMask;
    ApplyTextureMaskVertexModifier maskedModifier;
    VertexModifiedGeometry modifiedGeometry;
};

/** The meta-class "VertexGeometryModifier": abstract, base "GeometryModifier", nothing of its own. */
class VertexGeometryModifierClass : public zek::CppClassOf<VertexGeometryModifier, VertexGeometryModifierClass>
{ public: VertexGeometryModifierClass(); };

} // namespace palvo
