#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Where a camera focuses, for depth-of-field consumers: the focus `distance` (at least 0.05 m),
    the depth that stays sharp (`focalRegion`) and the depths over which sharpness fades before and
    after it (`nearTransition`, `farTransition`). While `automatic` is on nothing else is editable.

    `targetPlacement` designates a placement pointer (without one, the "placement" of the object
    that holds the focus parameters: its camera). While that placement provides a
    distance (its own `distance`, or the distance from its `position` to its `target`) and
    `overridePlacementDistance` is off, the focus distance follows it (followPlacement) and cannot be
    edited; `overridePlacementDistance` is editable only while the placement provides one.
*/
class FocusParameters : public zek::Object,
                        public zek::View
{
public:
    FocusParameters();
    ~FocusParameters() override;

    zek::Boolean automatic;
    zek::Boolean overridePlacementDistance;
    zek::PositiveMeters distance;
    zek::PositiveMeters focalRegion;
    zek::PositiveMeters nearTransition;
    zek::PositiveMeters farTransition;
    zek::WeakPointer<zek::ObjectOwnedPointer> targetPlacement;

    /** The smallest focus distance. */
    static constexpr double minimumDistance = 0.05;

    /** The distance the designated placement provides; false when it provides none. */
    bool getPlacementDistance (double& result);
    /** Takes the placement's distance into `distance` (not below the minimum) unless overridden. */
    void followPlacement();

    /** Keeps `distance` at 0.05 m at least. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FocusParameters": base "Object"; automatic ("true"), overridePlacementDistance,
    distance ("3.0", minimum "0.05"), focalRegion ("6.0"), nearTransition and farTransition ("3.0"),
    targetPlacement (WeakPointer(OwnedPointer(Placement3d)), read-only); the last four advanced. */
class FocusParametersClass : public zek::CppClassOf<FocusParameters, FocusParametersClass>
{ public: FocusParametersClass(); };

} // namespace palvo
