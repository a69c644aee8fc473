/*
 * Keeps a focus distance in step with a placement named by a weak pointer, or copies the focus of
 * the current camera found above. A change of that pointer goes through variableChanged to
 * observeTarget, which attaches this view to the pointer and to whatever gives the placement's
 * distance. Their notifications come back to objectChanged, which hands the new value to
 * takeDistance. observedPlacement records which placement the attachments belong to, so it has to
 * be set before they are made. Derived writes are made in a loading state and a volatile
 * transaction.
 */
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"

#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/Accessor.h"

#include <glm/geometric.hpp>

namespace palvo
{

namespace
{
    /** The value of a real variable of object named name, when it has one. */
    bool readRealVariable (const zek::Object& object, const char* name, double& value)
    {
        if (auto* real = dynamic_cast<zek::Real*> (object.findVariable (name)))
        {
            value = real->getValue();
            return true;
        }

        return false;
    }

    /** The "position" and "target" points of a placement that has both, or false. */
    bool findPositionAndTarget (const zek::Object& placement, graphics::Vector3d*& position, graphics::Vector3d*& target)
    {
        position = dynamic_cast<graphics::Vector3d*> (placement.findVariable ("position"));
        target = dynamic_cast<graphics::Vector3d*> (placement.findVariable ("target"));
        return position != nullptr && target != nullptr;
    }

    /** Whether changed is variable or lies inside it. */
    bool isWithin (const zek::Object& changed, const zek::Object* variable)
    {
        return variable != nullptr && changed.isDescendantOf (*variable, false);
    }
}

FocusParameters::FocusParameters()
    : automatic (true), distance (3.0), focalRegion (6.0), nearTransition (3.0), farTransition (3.0)
{
    // A variable added to the class belongs in this list as well. observedPlacement is left out:
    // it is bookkeeping, not a declared variable.
    for (auto* variable : std::initializer_list<zek::Object*> { &automatic, &overridePlacementDistance, &distance, &focalRegion,
                                                                &nearTransition, &farTransition, &targetPlacement })
        variable->setParent (this);
}

FocusParameters::~FocusParameters()
{
    // Done in the destructor's body, while the members still exist.
    detachFromAll();
}

bool FocusParameters::getPlacementDistance (double& result) const
{
    // Without a designated placement pointer, the "placement" of the camera that holds the focus.
    auto* pointer = const_cast<zek::WeakPointer<zek::ObjectOwnedPointer>&> (targetPlacement).get();

    if (pointer == nullptr && getParent() != nullptr)
        pointer = dynamic_cast<zek::ObjectOwnedPointer*> (getParent()->findVariable ("placement"));

    auto* placement = pointer != nullptr ? pointer->get() : nullptr;

    if (placement == nullptr)
        return false;

    // A "distance" of its own goes before the two points. attachPlacement and objectChanged choose
    // in the same order and have to stay in step, or the value observed is not the value taken.
    if (readRealVariable (*placement, "distance", result))
        return true;

    graphics::Vector3d* position = nullptr;
    graphics::Vector3d* target = nullptr;

    if (! findPositionAndTarget (*placement, position, target))
        return false;

    // A position of (0, 0, 0) and a target of (3, 0, 4) give 5.
    result = (double) glm::distance (position->getVector(), target->getVector());
    return true;
}

bool FocusParameters::actsHere() const
{
    // Focus parameters outside an element, or in an element without an engine, have no rendering
    // service to derive the distance for them, so they do it themselves.
    auto* element = dynamic_cast<Element*> (findElement (*this));
    return isRunningInRenderingService() || element == nullptr || element->getEngine() == nullptr;
}

void FocusParameters::takeDistance (double value)
{
    // Limited before the comparison: a placement that keeps offering 0.02 writes 0.05 once and is
    // then seen as no change.
    const auto wanted = juce::jmax (minimumDistance, value);

    if (wanted == distance.getValue())
        return;

    // A derived change: neither an edit of its own nor refused as one while the distance is not editable.
    const zek::ScopedLoadingState loading (*this);
    const zek::VolatileTransactionScope scope (*this);
    distance.setValue (wanted);
}

void FocusParameters::followTargetPlacement()
{
    if (actsHere())
        observeTarget();
}

void FocusParameters::observeTarget()
{
    // Attachments to the former pointer and placement go first, or their changes would still
    // arrive here.
    detachPlacement();

    if (auto* pointer = targetPlacement.get())
    {
        // Attached without an immediate notification; the one that brings the distance in comes
        // from attachPlacement.
        View::attach (*pointer, false);
        attachPlacement (*pointer);
    }
}

void FocusParameters::attachPlacement (zek::ObjectOwnedPointer& pointer)
{
    auto* placement = pointer.get();
    // Has to precede the attachments: their immediate notification runs objectChanged, which drops
    // a change while no placement is recorded, and the first distance would be lost.
    observedPlacement.set (placement, true);

    if (placement == nullptr)
        return;

    if (auto* placementDistance = dynamic_cast<zek::Real*> (placement->findVariable ("distance")))
    {
        View::attach (*placementDistance, true);
        return;
    }

    graphics::Vector3d* position = nullptr;
    graphics::Vector3d* target = nullptr;

    if (findPositionAndTarget (*placement, position, target))
    {
        // One notification, sent once both points are attached, is enough, since the distance is
        // computed from the two together.
        View::attach (*position, false);
        View::attach (*target, true);
    }
}

void FocusParameters::detachPlacement()
{
    // This also drops the attachment to the pointer itself, which is why a swapped placement goes
    // through the whole of observeTarget again.
    detachFromAll();
    observedPlacement.set (nullptr, false);
}

void FocusParameters::followCurrentCamera()
{
    if (! automatic.getValue())
        return;

    // Ancestors without a "currentCamera", or with an empty one, are passed over; the first that
    // names a camera decides.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
    {
        auto* current = dynamic_cast<zek::ObjectWeakPointer*> (above->findVariable ("currentCamera"));
        auto* camera = current != nullptr ? current->get() : nullptr;

        if (camera == nullptr)
            continue;

        auto* source = dynamic_cast<FocusParameters*> (camera->findVariable ("focusParameters"));

        // A camera without focus parameters ends the search instead of sending it further up, and
        // the current camera's own focus has nothing to copy from itself.
        if (source == nullptr || source == this)
            return;

        // While automatic is on these four variables are not editable, so they are written as
        // loaded values. The placement pointer and the override are not copied: the source's
        // distance already reflects them.
        const zek::ScopedLoadingState loading (*this);
        const zek::VolatileTransactionScope scope (*this);
        distance.setValue (source->distance.getValue());
        focalRegion.setValue (source->focalRegion.getValue());
        nearTransition.setValue (source->nearTransition.getValue());
        farTransition.setValue (source->farTransition.getValue());
        return;
    }
}

void FocusParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // If the corrected write is reported here again, 0.05 no longer passes the test and the
    // correction ends.
    if (&variable == &distance && distance.getValue() < minimumDistance)
    {
        distance.setValue (minimumDistance);
    }
    else if (&variable == &targetPlacement)
    {
        // Switching the override off leads here too, because it reports targetPlacement as
        // changed. Observing afresh sends an immediate notification, from which objectChanged
        // takes the placement's distance.
        followTargetPlacement();
    }
    else if (&variable == &overridePlacementDistance && ! overridePlacementDistance.getValue())
    {
        // Back to the placement's distance.
        targetPlacement.changed();
    }

    zek::Object::variableChanged (variable, changedObject);
}

bool FocusParameters::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Left out of the rule below, or automatic could never be switched off again by an edit.
    if (&variable == &automatic)
        return zek::Object::isVariableEditable (variable, declarator);

    // Declared ahead of the return, so that the answer depends on the flag whether it is on or
    // off.
    declarator.declareDependency (const_cast<zek::Boolean&> (automatic));

    if (automatic.getValue())
        return false;

    double placementDistance = 0.0;
    // Without a distance on offer there is nothing to override, and the distance is then free to
    // edit whatever the override says.
    const auto provided = getPlacementDistance (placementDistance);

    if (&variable == &overridePlacementDistance && ! provided)
        return false;

    if (&variable == &distance)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (overridePlacementDistance));

        if (provided && ! overridePlacementDistance.getValue())
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

bool FocusParameters::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &targetPlacement)
        return false;

    // A camera's focus is never automatic.
    if (&variable == &automatic && getParent() != nullptr && getParent()->findVariable ("focusParameters") == this)
        return false;

    return zek::Object::isVariableVisible (variable, declarator);
}

void FocusParameters::objectChanged (zek::Object&, zek::Object& changedObject)
{
    if (! actsHere())
        return;

    auto* pointer = targetPlacement.get();

    // The camera got another placement.
    if (pointer != nullptr && &changedObject == pointer && pointer->get() != observedPlacement.get())
    {
        // The former placement's attachments are replaced, and the new one's immediate
        // notification comes back to this method and brings its distance.
        observeTarget();
        return;
    }

    auto* placement = observedPlacement.get();

    // The pointer must still hold the observed placement, so a late change from a replaced one
    // does not move the focus.
    if (placement == nullptr || pointer == nullptr || pointer->get() != placement || overridePlacementDistance.getValue())
        return;

    double value = 0.0;

    if (auto* placementDistance = dynamic_cast<zek::Real*> (placement->findVariable ("distance")))
    {
        // A placement with its own distance is followed through that alone; changes of its points
        // are ignored even if it has them.
        if (isWithin (changedObject, placementDistance))
            takeDistance (placementDistance->getValue());

        return;
    }

    // Either point may move, and the distance is measured again from both.
    if ((isWithin (changedObject, placement->findVariable ("position")) || isWithin (changedObject, placement->findVariable ("target")))
        && getPlacementDistance (value))
        takeDistance (value);
}

PALVO_DEFINE_STATIC_CLASS (FocusParameters)

FocusParametersClass::FocusParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FocusParameters, automatic, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (FocusParameters, overridePlacementDistance, "Boolean", false),
                      ZEK_VARIABLE (FocusParameters, distance, "PositiveMeters", false, { { "default", "3.0" }, { "minimum", "0.05" } }),
                      ZEK_VARIABLE (FocusParameters, focalRegion, "PositiveMeters", false, { { "default", "6.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, nearTransition, "PositiveMeters", false, { { "default", "3.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, farTransition, "PositiveMeters", false, { { "default", "3.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, targetPlacement, "WeakPointer(OwnedPointer(Placement3d))", true,
                                    { { "advanced", "true" } }) } })
{
}

} // namespace palvo
