#pragma once

#include <glm/vec2.hpp>

namespace palvo
{

class Canvas2dTangent;

//==============================================================================
/**
    What holds the tangents of control points (a path): asked about one of its tangents and a side
    of it, it tells the position of the neighbouring control point on that side and whether the
    curve on that side is quadratic. Editors of tangent handles ask it. Thread of the owner's users.
*/
class Canvas2dTangentOwner
{
public:
    virtual ~Canvas2dTangentOwner() = default;

    /** The negative side of a tangent faces the segment that arrives at its point, the positive
        side the segment that leaves it. */
    enum class Side { negative, positive };

    /** Writes the position (canvas fractions) of the control point next to tangent's point on side;
        false, leaving position as it is, when there is none or the tangent is not the owner's. */
    virtual bool getNeighbourPosition (const Canvas2dTangent& tangent, Side side, glm::vec2& position) = 0;
    /** Whether the curve on side of tangent is quadratic (false for a tangent not the owner's). */
    virtual bool isQuadratic (const Canvas2dTangent& tangent, Side side) = 0;
};

} // namespace palvo
