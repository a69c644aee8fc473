#pragma once

#include <glm/vec2.hpp>

namespace palvo
{

//==============================================================================
/**
    What the user interface drags with the mouse: an element that a canvas editor can move by a
    delta in its parent canvas (content areas) implements it as a secondary base. No data; every
    operation does nothing here. Rendering thread.
*/
class InteractivelyMovable
{
public:
    virtual ~InteractivelyMovable() = default;

    /** Whether the editor may drag the object. False here. */
    virtual bool isInteractivelyMovable() const                 { return false; }
    /** Moves the object by delta (normalised coordinates of the canvas it is placed in). Nothing here. */
    virtual void moveBy (const glm::vec2& /*delta*/)            {}
    /** Whether a drag also moves the object in depth. False here. */
    virtual bool isMovedInDepth() const                         { return false; }
    /** Tells that a drag ended. Nothing here. */
    virtual void endInteractiveMove()                           {}
};

} // namespace palvo
