/*
 * Turns the control events of a selected device into moving trackers. The updater observes the
 * device and passes each event to handleControlEvent, which finds or makes the tracker of that
 * name, applies the value and marks the tracker as having received data. The binding is refreshed
 * on activation and at each postUpdate, which also drops trackers that have been silent too long.
 * Drawing and collectTrackerPositions then read the active trackers, whose placements are relative
 * to this system.
 */
#include "PalvoSDK/Project/Stage/TrackingSystem.h"

#include "Graphics/Type/Vector4d.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/ObjectAndSpeed.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/VectorBuffer.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    // Works on a copy and replaces the fourth column only, so an event that carries just a
    // position keeps the current rotation.
    glm::mat4 withTranslation (glm::mat4 matrix, const graphics::Vector3d& position)
    {
        matrix[3] = glm::vec4 (position.getVector(), matrix[3][3]);
        return matrix;
    }

    // Replaces the three axis columns and keeps the translation. A scale held in those columns is
    // replaced too, and NaN entries of the rotation carry over into the result, where
    // applyControlValue detects them.
    glm::mat4 withRotation (glm::mat4 matrix, const glm::mat4& rotation)
    {
        for (int column = 0; column < 3; ++column)
            matrix[column] = glm::vec4 (glm::vec3 (rotation[column]), matrix[column][3]);

        return matrix;
    }

    Placement3d* makePositionOrientationPlacement()
    {
        return dynamic_cast<Placement3d*> (PositionOrientation3dPlacement::getStaticClass()->createObject());
    }
}

void TrackingSystem::TrackersUpdater::controlEventReceived (ControlEventMessage& message)
{
    owner.handleControlEvent (message);
}

TrackingSystem::TrackingSystem() : updater (std::make_unique<TrackersUpdater> (*this))
{
    for (auto* variable : std::initializer_list<zek::Object*> { &device, &trackers, &autoRemoveTimeout })
        variable->setParent (this);

    // The same 0.1 seconds as the default declared in the meta-class.
    if (auto* timeout = autoRemoveTimeout.getTypedValue())
        timeout->setValue (0.1, zek::Notify::no);
}

TrackingSystem::~TrackingSystem()
{
    // Detached first, so that no device calls an updater whose owner is being destroyed.
    updater->detachFromAll();
}

//==============================================================================
void TrackingSystem::updateDeviceBinding()
{
    // Null when nothing is selected or the selection is no ControlDevice; the old device is then
    // released and none attached.
    auto* selected = dynamic_cast<ControlDevice*> (device.getDevice());

    // The same device is not enough: the updater must still be observing it, otherwise it is
    // attached again.
    if (selected == boundDevice.get() && (selected == nullptr || updater->isObserving (*selected)))
        return;

    updater->detachFromAll();
    boundDevice.set (selected, false);

    if (selected != nullptr)
        updater->attach (*selected, false);
}

void TrackingSystem::handleControlEvent (ControlEventMessage& message)
{
    // Events of other kinds of controller are ignored, without making a tracker.
    auto* identifier = dynamic_cast<TrackerIdentifier*> (message.controllerIdentifier.get());

    if (identifier == nullptr)
        return;

    auto* tracker = findOrCreateTracker (identifier->name.get());

    if (tracker == nullptr)
        return;

    // A refused value ends here, before markReceived: it adds no sample and does not postpone the
    // removal by timeout. An event without a value still counts as received.
    if (auto* value = message.value.get())
        if (! applyControlValue (*tracker, *value))
            return;

    // The event's own time stamp is not used: samples are stamped with the frame.
    if (auto* frame = getFrameInformation())
        tracker->markReceived (frame->number.getValue(), frame->time.getValue());
    else
        tracker->markReceived (lastFrameNumber, lastFrameTime);
}

Tracker* TrackingSystem::findOrCreateTracker (const juce::String& name)
{
    // The first tracker with exactly this name wins if several share it.
    for (int i = 0; i < trackers.getNumElements(); ++i)
    {
        if (auto* tracker = trackers.getTypedElement (i); tracker != nullptr && tracker->identifier.get() == name)
        {
            // Without a placement applyTrackedTransform would do nothing, so a tracker that lacks
            // one gets it here.
            if (tracker->placement.get() == nullptr)
            {
                const zek::VolatileTransactionScope derived (*this);
                tracker->placement.set (makePositionOrientationPlacement(), true);
            }

            return tracker;
        }
    }

    // Every new name of a device on the network would make a tracker: their number is bounded.
    if (trackers.getNumElements() >= maxTrackers)
    {
        // Warns once, then stays quiet until postUpdate finds the number of trackers below the
        // limit again.
        if (! std::exchange (trackerLimitReported, true))
            zek::getCurrentExecutionContext().warning ("Too many trackers in " + getName() + ": the events of \""
                                                       + name + "\" and of any further new name are ignored (at most "
                                                       + juce::String (maxTrackers) + ")");
        return nullptr;
    }

    const zek::VolatileTransactionScope derived (*this);
    auto* tracker = dynamic_cast<Tracker*> (Tracker::getStaticClass()->createObject());

    if (tracker == nullptr)
        return nullptr;

    // Name and placement are set before the tracker joins the list, so it is never listed under an
    // empty name it did not receive.
    tracker->identifier.setValue (name, zek::Notify::no);
    tracker->placement.set (makePositionOrientationPlacement(), false);
    trackers.append (tracker, true);
    return tracker;
}

// Chooses by the type of value. A TrackerData replaces position and rotation, a position or a
// rotation alone is merged into the current matrix, and an ObjectAndSpeed holding a position gives
// that position, its speed unused. False means only that the resulting matrix was not finite.
bool TrackingSystem::applyControlValue (Tracker& tracker, const zek::Object& value)
{
    const auto current = tracker.getPlacementMatrix();
    glm::mat4 matrix (1.0f);

    if (auto* sample = dynamic_cast<const TrackerData*> (&value))
        matrix = Placement3d::makeTranslation (sample->position) * Placement3d::makeRotation (sample->orientation);
    else if (auto* position = dynamic_cast<const Position3d*> (&value))
        matrix = withTranslation (current, *position);
    else if (auto* quaternion = dynamic_cast<const graphics::Vector4d*> (&value))
    {
        // A zero quaternion is no rotation (glm would make it the identity): refused like NaN.
        const glm::dquat rotation (quaternion->w.getValue(), quaternion->x.getValue(), quaternion->y.getValue(), quaternion->z.getValue());
        // Dividing by the length accepts quaternions of any size: w = 2, z = 2 has length 2.83 and
        // becomes 0.71 and 0.71, a quarter turn about z. Zero, NaN or infinite lengths give a NaN
        // matrix, which the check below refuses.
        const auto length = glm::length (rotation);
        matrix = withRotation (current, length > 0.0 && std::isfinite (length)
                                            ? glm::mat4_cast (glm::quat (rotation / length))
                                            : glm::mat4 (std::numeric_limits<float>::quiet_NaN()));
    }
    else if (auto* angles = dynamic_cast<const EulerAngles*> (&value))
        matrix = withRotation (current, Placement3d::makeRotation (*angles));
    else if (auto* pair = dynamic_cast<const ObjectAndSpeed*> (&value);
             pair != nullptr && dynamic_cast<const Position3d*> (pair->value.get()) != nullptr)
        matrix = withTranslation (current, *dynamic_cast<const Position3d*> (pair->value.get()));
    else
    {
        // Values of other types do not move the tracker; they are kept as its `data` and count as
        // received.
        tracker.setData (&value);
        return true;
    }

    // Checked before anything is written, so refused data leave both the placement and `data` as
    // they were.
    if (! Placement3d::isFiniteMatrix (matrix))
    {
        reportInvalidData (tracker);
        return false;
    }

    tracker.applyTrackedTransform (matrix);

    // Only a TrackerData brings a further value along with its transform; when it holds none, the
    // tracker's `data` is cleared.
    if (auto* sample = dynamic_cast<const TrackerData*> (&value))
        tracker.setData (sample->data.get());

    return true;
}

void TrackingSystem::reportInvalidData (Tracker& tracker)
{
    // A device may send such data at every frame: once per tracker is enough.
    if (! tracker.noteInvalidData())
        zek::getCurrentExecutionContext().warning ("Tracking data with a NaN or infinite coordinate ignored (tracker \""
                                                   + tracker.getName() + "\" of " + getName() + ")");
}

// Writes three floats for each active tracker with a placement. Skipped trackers leave no gap, so
// two usable trackers out of three give 6 floats and an index in the buffer is not an index in the
// list.
void TrackingSystem::collectTrackerPositions (zek::Float32Buffer& buffer)
{
    buffer.setNumElements (0, true);
    const auto world = worldMatrix.getMatrix();

    for (int i = 0; i < trackers.getNumElements(); ++i)
    {
        auto* tracker = trackers.getTypedElement (i);

        if (tracker == nullptr || tracker->activation.getValue() != zek::ActivationState::active || tracker->placement.get() == nullptr)
            continue;

        // Transforming the origin yields the tracker's world position: its own placement applies
        // first, then the system's world matrix.
        const auto position = world * tracker->getPlacementMatrix() * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
        buffer.append (position.x);
        buffer.append (position.y);
        buffer.append (position.z);
    }

    // Signalled once, after all positions are written.
    buffer.changed();
}

//==============================================================================
void TrackingSystem::postUpdate (FrameInformation& frame)
{
    // Kept as the stamp for events handled while no frame information is available.
    lastFrameNumber = frame.number.getValue();
    lastFrameTime = frame.time.getValue();
    updateDeviceBinding();

    if (auto* timeout = autoRemoveTimeout.isEnabled() ? autoRemoveTimeout.getTypedValue() : nullptr)
    {
        // At time 10 with a timeout of 0.1 the limit is 9.9, so a tracker last heard at 9.85 goes.
        // One that has received nothing has time -1 and goes once the limit passes -1.
        const auto oldest = frame.time.getValue() - timeout->getValue();
        std::vector<zek::Object*> kept;
        kept.reserve ((size_t) trackers.getNumElements());

        for (int i = 0; i < trackers.getNumElements(); ++i)
            if (auto* tracker = trackers.getTypedElement (i); tracker == nullptr || ! (tracker->lastDataTime < oldest))
                kept.push_back (trackers.getElement (i));

        // The list is rewritten only when a tracker has to go, so ordinary frames do not change
        // it.
        if ((int) kept.size() != trackers.getNumElements())
        {
            const zek::VolatileTransactionScope derived (*this);
            trackers.setElements (kept, true);
        }
    }

    if (trackers.getNumElements() < maxTrackers)
        trackerLimitReported = false;

    // Called last, so the base class works with the trackers that remain.
    StageElement::postUpdate (frame);
}

bool TrackingSystem::checkStatus (zek::SuccessStatus& status)
{
    // The device selection is checked only while the system is loaded; its failure takes
    // precedence over the base class's status.
    if (isLoaded() && ! device.checkStatus (nullptr, status, false))
        return false;

    return StageElement::checkStatus (status);
}

bool TrackingSystem::activate()
{
    // Binds at once instead of waiting for the next postUpdate; activation succeeds even without a
    // device.
    updateDeviceBinding();
    return true;
}

void TrackingSystem::deactivate()
{
    updater->detachFromAll();
    // Forgetting the device makes the next updateDeviceBinding attach to it again.
    boundDevice.set (nullptr, false);
}

int TrackingSystem::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    const auto drawn = StageElement::renderOnStage (renderer, context);

    if (! renderer.areHelpersEnabled())
        return drawn;

    // Read once, so that the push and the pop of the matrix always match.
    const auto placed = placement.get() != nullptr;

    // Tracker placements are relative to the system, so its matrix must be in force while their
    // helpers are added.
    if (placed)
        renderer.pushModelMatrix (getPlacementMatrix());

    for (int i = 0; i < trackers.getNumElements(); ++i)
        if (auto* tracker = trackers.getTypedElement (i); tracker != nullptr && tracker->activation.getValue() == zek::ActivationState::active)
            renderer.addHelper (*tracker);

    if (placed)
        renderer.popModelMatrix();

    // The result is that of the base class; helpers do not count as drawn.
    return drawn;
}

// The timeout is disabled by default, so silent trackers stay until it is enabled.
PALVO_DEFINE_STATIC_CLASS (TrackingSystem)

TrackingSystemClass::TrackingSystemClass()
    : CppClassOf ({ "StageElement", false, {},
                    { ZEK_VARIABLE (TrackingSystem, device, "ControlDeviceSelector", false),
                      ZEK_VARIABLE (TrackingSystem, trackers, "OwnedVector(Tracker)", false),
                      ZEK_VARIABLE (TrackingSystem, autoRemoveTimeout, "Option(Seconds)", false,
                                    { { "default", "{enabled=false, value=0.1}" } }) } })
{
}

} // namespace palvo
