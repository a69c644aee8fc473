#pragma once

namespace zek
{
class VariableDependenciesDeclarator;
}

namespace palvo
{

class Canvas2dTangent;

//==============================================================================
/**
    What holds the tangents of control points (a path): asked about one of its tangents and a side
    of it (the output side faces the segment that leaves the tangent's point, the input side the one
    that arrives), it tells whether that side is used (curved) and whether it is quadratic. Editors
    of tangent handles ask it. Thread of the owner's users.
*/
class Canvas2dTangentOwner
{
public:
    virtual ~Canvas2dTangentOwner() = default;

    /** Whether the curve on that side of tangent uses its handle; declares what the answer reads to
        dependencies. False for a tangent not the owner's. */
    virtual bool isTangentSideUsed (const Canvas2dTangent& tangent, bool outputSide, zek::VariableDependenciesDeclarator& dependencies) = 0;
    /** Whether the curve on that side of tangent is quadratic (false for a tangent not the owner's). */
    virtual bool isTangentSideQuadratic (const Canvas2dTangent& tangent, bool outputSide) = 0;
};

} // namespace palvo
