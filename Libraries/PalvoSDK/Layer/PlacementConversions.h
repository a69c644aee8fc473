#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
// What the 2D and the 3D placements share of their conversions: a placement converts to another
// placement of its family (whatever its class) and to a graphics::Matrix4d, through its matrix.
// Placement is the family's base (Placement2d, Placement3d): it answers getMatrix() and
// setFromMatrix (matrix).

/** Whether target is a placement of the family or a Matrix4d. */
template <class Placement>
bool isPlacementConversionTarget (zek::Object& target)
{
    return dynamic_cast<Placement*> (&target) != nullptr || dynamic_cast<graphics::Matrix4d*> (&target) != nullptr;
}

/** A placement of the family but of another class takes placement's matrix through setFromMatrix; a
    Matrix4d is set to it (notified). Whether target was one of these (else the caller assigns as
    the object model does). */
template <class Placement>
bool assignPlacementMatrix (Placement& placement, zek::Object& target)
{
    if (auto* other = dynamic_cast<Placement*> (&target); other != nullptr && other->getClass() != placement.getClass())
    {
        other->setFromMatrix (placement.getMatrix());
        return true;
    }

    if (auto* matrix = dynamic_cast<graphics::Matrix4d*> (&target))
    {
        matrix->setMatrix (placement.getMatrix());
        return true;
    }

    return false;
}

} // namespace palvo
