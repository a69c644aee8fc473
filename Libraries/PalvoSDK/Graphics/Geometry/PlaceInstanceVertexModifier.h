#pragma once

#include "Graphics/Type/Vector4Buffer.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    Places each instance of an instanced draw by a matrix of its own: `matrices` holds four vec4
    rows per instance, instance after instance; the vertex's position is moved by homogeneousTransform
    and its normal, tangent and bitangent by directionTransform through the instance's matrix (not
    renormalised). The intensity is ignored.

    A draw of n instances needs at least 4 n values in `matrices`: the snippet does not check (what a
    fetch past the buffer returns is the graphics driver's), so whoever draws sizes the buffer.
*/
class PlaceInstanceVertexModifier : public VertexModifier
{
public:
    /** An empty matrix buffer. */
    PlaceInstanceVertexModifier();
    ~PlaceInstanceVertexModifier() override;

    /** The instances' matrices, four rows each ("Vector4Buffer"), the snippet's samplerBuffer
        `matrices`. */
    graphics::Vector4Buffer matrices;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PlaceInstanceVertexModifier": base "VertexModifier", `matrices`. */
class PlaceInstanceVertexModifierClass : public ShaderClassOf<PlaceInstanceVertexModifier, PlaceInstanceVertexModifierClass>
{
public:
    PlaceInstanceVertexModifierClass();
};

} // namespace palvo
