/*
 * Plays one footage from a cue by turning cue time into the footage's local time. Binding the
 * target comes first: the post-update and the preload both resolve it and hand its transport to
 * the footage before the base class runs. Applying the transport then takes the preload time off
 * the cue position, and the look-ahead makes the same shift for predicted positions. Changes flow
 * the other way too: edits to the footage's position or activation recompute the cue's length,
 * from which the span is later derived. The rest answers the editor's questions about names,
 * dependencies and targets, and copies the footage into a timeline's element track.
 */
#include "PalvoSDK/Tool/Animation/FootageCue.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo
{

namespace
{
    /** The value of an option of seconds (0 when it holds none). */
    double getOptionSeconds (const zek::Option<zek::Seconds>& option)
    {
        // The enabled flag is not asked for here, so getActionName tests it separately beside each
        // comparison with this value.
        auto* value = option.getTypedValue();
        return value != nullptr ? value->getValue() : 0.0;
    }

    // Creates a T through its meta-class. An object of another type is destroyed rather than
    // leaked, and null is returned, as it is without a class or an object. The caller must place
    // or destroy what it gets.
    template <class T>
    T* createOfClass()
    {
        auto* cls = T::getStaticClass();
        auto* created = cls != nullptr ? cls->createObject() : nullptr;
        auto* typed = dynamic_cast<T*> (created);

        if (typed == nullptr && created != nullptr)
            created->destroy();

        return typed;
    }
}

//==============================================================================
FootageCueTransportLookAhead::FootageCueTransportLookAhead() = default;
FootageCueTransportLookAhead::~FootageCueTransportLookAhead() = default;

// Example: for a cue length of 10, a preload of 2 and an unload of 1 the span is 7. A predicted
// cue position of 1 lies in the lead-in and is held at local time 0, 5 becomes 3, and 9.5 in the
// tail is held at 7.
double FootageCueTransportLookAhead::getPositionAt (double deltaTime)
{
    auto* played = footage.get();
    auto* length = transportLength.get();

    if (played == nullptr || length == nullptr)
        return 0.0;

    const auto y = DecoratorCueTransportLookAhead::getPositionAt (deltaTime);
    const auto preload = played->activation.getPreloadTime();
    const auto span = length->getValue() - preload - played->activation.getUnloadTime();

    return played->position.computeTransportPosition (CuePlayParameters::clamp (0.0, span, y - preload), span);
}

double FootageCueTransportLookAhead::getSpeed()
{
    const auto speed = DecoratorCueTransportLookAhead::getSpeed();
    auto* played = footage.get();
    auto* position = transportPosition.get();
    auto* length = transportLength.get();

    if (played == nullptr || position == nullptr || length == nullptr)
        return speed;

    // Both factors count, sign included: a source running at 2 over a footage going backward at
    // 0.5 gives -1.
    return speed * played->position.computeDirectedSpeed (position->getValue(), length->getValue());
}

PALVO_DEFINE_STATIC_CLASS (FootageCueTransportLookAhead)

FootageCueTransportLookAheadClass::FootageCueTransportLookAheadClass()
    : CppClassOf ({ "DecoratorCueTransportLookAhead", false })
{
}

//==============================================================================
FootageCue::FootageCue()
{
    target.setParent (this);
    footage.setParent (this);
    lookAhead.setParent (this);

    // The look-ahead reads these objects live, so later edits to the footage or the cue's length
    // need no rebinding. Nothing is signalled, since the cue is still being constructed.
    lookAhead.footage.set (&footage, false);
    lookAhead.transportPosition.set (&transport.position, false);
    lookAhead.transportLength.set (&transport.length, false);
}

FootageCue::~FootageCue()
{
    // Unbound before any member is destroyed. A look-ahead that is still asked from here on
    // answers position 0 and the source's speed alone instead of reading a dying footage or
    // transport.
    lookAhead.footage.set (nullptr, false);
    lookAhead.transportPosition.set (nullptr, false);
    lookAhead.transportLength.set (nullptr, false);
    lookAhead.setParent (nullptr);
}

double FootageCue::getPreloadTime() const   { return footage.activation.getPreloadTime(); }
double FootageCue::getUnloadTime() const    { return footage.activation.getUnloadTime(); }

//==============================================================================
void FootageCue::bindTarget()
{
    // Must precede the next line, which reads the transport that resolving finds. The pointer is
    // set with notification because the footage position observes the new transport's length in
    // response; without a transport it is set to null.
    target.resolve();
    footage.position.targetTransport.set (target.transport.get(), true);
}

void FootageCue::applyTransport (int state, double position, juce::int64 frameNumber)
{
    // Refreshed on each call, before the footage passes the look-ahead on, so predictions start
    // from the look-ahead the cue's transport has now.
    lookAhead.sourceLookAhead.set (transport.lookAhead.get(), true);

    const auto preload = getPreloadTime();
    const auto span = transport.length.getValue() - preload - getUnloadTime();

    // The local time is deliberately not clamped: with a preload of 2, cue position 0.5 gives
    // -1.5, and the footage's activation needs such times outside the span to load early and
    // unload late.
    footage.apply (position - preload, span, state, &lookAhead, target, frameNumber, zek::Notify::no);
}

// Binding comes first so that whatever the base update does with the footage meets this frame's
// target, not the previous one.
void FootageCue::postUpdate (FrameInformation& frame)
{
    bindTarget();
    Cue::postUpdate (frame);
}

// A preload may come before any post-update has run, so it cannot rely on the target being bound
// already.
bool FootageCue::preload()
{
    bindTarget();
    return Cue::preload();
}

//==============================================================================
void FootageCue::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    const auto& position = footage.position;

    if (! isInSilentUpdate() && ! hasFlag (dying)
         && target.transport.get() != nullptr
         && position.automateTransport.getValue() && ! position.looping.getValue())
    {
        // Intensity is left out because no fade enters the sum below. The cue's own length is not
        // followed either, so writing it does not lead back into this branch.
        const bool followed = &variable == &target
                               || changedObject.isDescendantOf (footage.position, false)
                               || changedObject.isDescendantOf (footage.activation, false);

        if (followed)
        {
            const zek::ScopedLoadingState silent (*this);
            // Inverse of the subtraction in applyTransport: a preload of 2, a play duration of 5
            // and an unload of 1 give a length of 8, and 8 - 2 - 1 returns the span 5.
            transport.length.setValue (getPreloadTime() + position.getDuration() + getUnloadTime());
        }
    }

    Cue::variableChanged (variable, changedObject);
}

bool FootageCue::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &parameters)
        return false;

    return Cue::isVariableVisible (variable, declarator);
}

// Dependencies are declared before the answer is worked out, so they are registered whichever way
// it falls.
bool FootageCue::isLengthEditable (zek::VariableDependenciesDeclarator& declarator) const
{
    footage.position.declareLengthDependencies (declarator);
    declarator.declareDependency (const_cast<zek::Seconds&> (transport.length));

    const bool hasTransport = const_cast<ElementAutomationTarget&> (target).transport.get() != nullptr;
    return footage.position.isLengthFree() || ! hasTransport;
}

//==============================================================================
bool FootageCue::checkStatus (zek::SuccessStatus& status)
{
    // Tested before the base check, so a missing target is the error reported and the base check
    // is skipped.
    if (target.target.get() == nullptr)
    {
        status.setError ("Missing target");
        return false;
    }

    return Cue::checkStatus (status);
}

juce::String FootageCue::getActionName() const
{
    const auto& activation = footage.activation;

    if (! activation.automateActivation.getValue())
        return "Play";

    const bool preload = activation.preload.isEnabled();
    const bool unload = activation.unload.isEnabled();
    const bool activate = activation.activate.getValue();
    const bool deactivate = activation.deactivate.getValue();
    const auto cueLength = transport.length.getValue();

    // With no length everything happens at one instant, and a specific verb is given only when
    // exactly one action is on. Each test is reached only with the earlier ones off, so it need
    // only rule out the later ones: activate together with deactivate yields "Play".
    if (cueLength == 0.0)
    {
        if (preload)
            return (! activate && ! deactivate && ! unload) ? "Preload" : "Play";

        if (activate)
            return (! deactivate && ! unload) ? "Activate" : "Play";

        if (deactivate)
            return ! unload ? "Deactivate" : "Play";

        return unload ? "Unload" : "Play";
    }

    // A cue exactly as long as its preload leaves the footage a span of 0. Preload 2, length 2 and
    // only activate on gives "Preload and Activate"; length 3 gives "Play". The exact comparison
    // holds for a computed length, since adding a duration and an unload of 0 leaves the preload
    // value unchanged.
    if (cueLength == getOptionSeconds (activation.preload) && preload && activate && ! deactivate && ! unload)
        return "Preload and Activate";

    if (cueLength == getOptionSeconds (activation.unload) && ! preload && ! activate && deactivate && unload)
        return "Deactivate and Unload";

    return "Play";
}

juce::String FootageCue::getDefaultName() const
{
    if (const_cast<ElementAutomationTarget&> (target).target.get() != nullptr)
        return getActionName() + " " + target.getDisplayName();

    return Cue::getDefaultName();
}

void FootageCue::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    auto& activation = const_cast<FootageActivation&> (footage.activation);
    auto& automationTarget = const_cast<ElementAutomationTarget&> (target);

    declarator.declareDependency (activation.preload.enabled);
    declarator.declareDependency (activation.unload.enabled);
    declarator.declareDependency (activation.activate);
    declarator.declareDependency (activation.deactivate);
    declarator.declareDependency (activation.automateActivation);
    declarator.declareDependency (automationTarget.target);

    if (auto* element = automationTarget.element.get())
        element->declareVariableDependencies (declarator);

    Cue::declareVariableDependencies (declarator);
}

// Each part counts only while its automation switch is on, so a footage with all three off passes
// no flags.
void FootageCue::collectReferencedElements (zek::ObjectSelection& selection) const
{
    auto which = AutomatedVariables::none;

    if (footage.activation.automateActivation.getValue())
        which = which | AutomatedVariables::activation;

    if (footage.intensity.automateIntensity.getValue())
        which = which | AutomatedVariables::intensity;

    if (footage.position.automateTransport.getValue())
        which = which | AutomatedVariables::transport;

    target.collectAutomatedVariables (selection, which);
}

bool FootageCue::animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const
{
    auto& pointer = const_cast<zek::ObjectWeakPointer&> (target.target);
    // Declared before the null test, so that an answer of false for an empty target still depends
    // on the pointer being set later.
    declarator.declareDependency (pointer);

    auto* targetObject = pointer.get();

    if (targetObject == nullptr)
        return false;

    if (! includeDescendants)
        return targetObject == &element;

    return targetObject == &element || targetObject->isDescendantOf (element, true);
}

Element* FootageCue::getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&)
{
    return nullptr;
}

//==============================================================================
bool FootageCue::mergeInto (zek::ExecutionContext&, TimelineCue& timeline)
{
    auto* element = target.element.get();

    if (element == nullptr)
        return true;

    auto* track = timeline.findElementTrack (*element);
    const bool newTrack = track == nullptr;

    if (newTrack)
        track = createOfClass<ElementTrack>();

    auto* block = createOfClass<ElementTrackBlock>();

    // Only what was created here is destroyed. A track found in the timeline belongs to it and
    // must survive a failed block.
    if (track == nullptr || block == nullptr)
    {
        if (newTrack && track != nullptr)
            track->destroy();

        if (block != nullptr)
            block->destroy();

        return false;
    }

    block->place (getPreloadTime(), transport.length.getValue());
    footage.copyClassTo (block->footage);
    footage.copyTo (block->footage);
    // The block goes in before a new track is handed over, so the timeline receives a track that
    // already has its content.
    track->blocks.append (block, true);

    // The timeline had no track for the element: the map takes the new one (it refuses only a
    // second track for one element, which would leave this one to us).
    if (newTrack && ! timeline.insertElementTrack (*element, *track))
    {
        track->destroy();
        return false;
    }

    return true;
}

PALVO_DEFINE_STATIC_CLASS (FootageCue)

FootageCueClass::FootageCueClass()
    : CppClassOf ({ "Cue", false, { { "friendlyName", "\"Footage Cue\"" } },
                    { ZEK_VARIABLE (FootageCue, target, "ElementAutomationTarget", false),
                      ZEK_VARIABLE (FootageCue, footage, "Footage", false) } })
{
}

} // namespace palvo
