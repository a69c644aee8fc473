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

    `targetPlacement` names the placement pointer whose placement the focus follows (a camera points
    it at its own `placement`). The focus parameters observe that pointer and what the placement
    offers as a distance: its own "distance", or the distance from its "position" to its "target".
    While `overridePlacementDistance` is off, each change of it becomes the focus distance, outside
    the undo history; switched off again, the distance is taken from the placement once more. The
    distance is then not editable; `overridePlacementDistance` is editable only while the placement
    offers a distance. Following acts on the rendering service (or for focus parameters of no engine).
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

    /** The distance the designated placement offers; false when it offers none. */
    bool getPlacementDistance (double& result) const;
    /** The placement observed now, or null. */
    zek::Object* getObservedPlacement()                     { return observedPlacement.get(); }
    /** Observes the placement `targetPlacement` names afresh, taking its distance at once (when
        derived changes are made here). */
    void followTargetPlacement();
    /** With `automatic` on: the focus values of the current camera of the nearest composition
        above (an ancestor holding a "currentCamera" that points at an element with focus
        parameters), copied outside the undo history. Nothing otherwise. */
    void followCurrentCamera();

    /** Keeps `distance` at 0.05 m at least; follows a new `targetPlacement`, and the placement again
        when `overridePlacementDistance` is switched off. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `targetPlacement` never; `automatic` not in a camera. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A new placement in the observed pointer is observed instead; a change of the distance it
        offers becomes the focus distance unless overridden. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectWeakPointer observedPlacement;

    /** Whether derived changes are made here: on the rendering service, or without an engine. */
    bool actsHere() const;
    /** Observes the pointer `targetPlacement` names and its placement (see attachPlacement). */
    void observeTarget();
    /** Observes the placement held by pointer: its "distance" with an immediate notification, else its
        "position" and Position3d "target" (the target notifying at once), else nothing more. */
    void attachPlacement (zek::ObjectOwnedPointer& pointer);
    /** Stops observing the placement and any pointer. */
    void detachPlacement();
    /** distance := value (not below the minimum) outside the undo history. */
    void takeDistance (double value);
};

/** The meta-class "FocusParameters": base "Object"; automatic ("true"), overridePlacementDistance,
    distance ("3.0", minimum "0.05"), focalRegion ("6.0"), nearTransition and farTransition ("3.0"),
    targetPlacement (WeakPointer(OwnedPointer(Placement3d)), read-only); the last four advanced. */
class FocusParametersClass : public zek::CppClassOf<FocusParameters, FocusParametersClass>
{ public: FocusParametersClass(); };

} // namespace palvo
