#pragma once

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Cue;
class Layer;

//==============================================================================
/**
    Drives a layer (a composition or a scene): its loading and activation (`activation`, an
    ActivationAction when enabled) and its cue transport (`transport`, a TransportAction when
    enabled). `action` is a preset of the two options: choosing it fills them in, and only "custom"
    leaves them editable. A new action launches (activate, rewind and play).
*/
class ContentTimelineAction : public TimelineAction
{
public:
    ContentTimelineAction();
    ~ContentTimelineAction() override;

    zek::WeakPointer<Layer> content;
    ContentAction action { ContentAction::launch };
    zek::Option<ActivationAction> activation;
    zek::Option<TransportAction> transport;

    /** Enables `activation` with activationValue when it is 0 or more, else disables it; likewise
        `transport` with transportValue (with notification). */
    void setOptions (int activationValue, int transportValue);

    /** Outside a silent update, a change of `action` fills in the options (see setOptions), as a
        silent update of this action. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `activation` and `transport` only while `action` is custom (declared). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override              { return true; }
    /** The layer's load or activation request, then the transport action on its cue transport (when
        it has one); nothing without a layer. */
    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Applies `transport` (a TransportAction, rewindAndPlay at first) to the transport of `cue`; the
    handed transport is not used. */
class CueTimelineAction : public TimelineAction
{
public:
    CueTimelineAction();
    ~CueTimelineAction() override;

    zek::WeakPointer<Cue> cue;
    TransportAction transport { TransportAction::rewindAndPlay };

    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Finalizes the transport; unless `action` is finalize, also deactivates (and for
    finalizeDeactivateAndUnload unloads) the element that holds the timeline, never the top content
    of a document. */
class EndTimelineAction : public TimelineAction
{
public:
    EndTimelineAction();
    ~EndTimelineAction() override;

    EndAction action { EndAction::finalizeAndDeactivate };

    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Moves a transport to `position`: the transport of `cue`, or the handed one when `cue` is empty
    ("< This Timeline >"). A new action goes to the time 0. */
class GotoTimelineAction : public TimelineAction
{
public:
    GotoTimelineAction();
    ~GotoTimelineAction() override;

    zek::WeakPointer<Cue> cue;
    zek::OwnedPointer<TimelinePosition> position;

    /** Whether `cue` resolves to a cue other than the timeline cue above this action. */
    bool targetsOtherCue();

    /** Outside a silent update, a change of `cue` clears the marker of a marker position (a marker
        belongs to one timeline), as a silent update of this action. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool areChangesAtomic() const override              { return true; }
    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Sends the play head back to the nearest active marker before the loop marker, or to 0. With
    `ignoreNextTime` set it lets the play head pass once and clears the flag; the transport sets the
    flag on "previous" or "next" when `terminationBehavior` is finishLoopAndContinue. */
class LoopTimelineAction : public TimelineAction
{
public:
    LoopTimelineAction();
    ~LoopTimelineAction() override;

    LoopTerminationBehavior terminationBehavior { LoopTerminationBehavior::seek };
    zek::Boolean ignoreNextTime;

    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Fires `trigger` when it resolves. */
class TriggerTimelineAction : public TimelineAction
{
public:
    TriggerTimelineAction();
    ~TriggerTimelineAction() override;

    zek::WeakPointer<zek::Trigger> trigger;

    void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ContentTimelineAction": content ("WeakPointer(Layer)", enabledClasses
    "{Compo,Scene}"), action ("ContentAction", "launch"), activation ("Option(ActivationAction)",
    activate), transport ("Option(TransportAction)", rewindAndPlay). */
class ContentTimelineActionClass : public zek::CppClassOf<ContentTimelineAction, ContentTimelineActionClass>
{ public: ContentTimelineActionClass(); };
/** The meta-class "CueTimelineAction": cue ("WeakPointer(Cue)"), transport ("TransportAction", rewindAndPlay). */
class CueTimelineActionClass : public zek::CppClassOf<CueTimelineAction, CueTimelineActionClass>
{ public: CueTimelineActionClass(); };
/** The meta-class "EndTimelineAction": action ("EndAction", finalizeAndDeactivate). */
class EndTimelineActionClass : public zek::CppClassOf<EndTimelineAction, EndTimelineActionClass>
{ public: EndTimelineActionClass(); };
/** The meta-class "GotoTimelineAction": cue ("WeakPointer(Cue)", "< This Timeline >" when empty),
    position ("OwnedPointer(TimelinePosition)", a TimeTimelinePosition by default). */
class GotoTimelineActionClass : public zek::CppClassOf<GotoTimelineAction, GotoTimelineActionClass>
{ public: GotoTimelineActionClass(); };
/** The meta-class "LoopTimelineAction": terminationBehavior ("LoopTerminationBehavior"), ignoreNextTime. */
class LoopTimelineActionClass : public zek::CppClassOf<LoopTimelineAction, LoopTimelineActionClass>
{ public: LoopTimelineActionClass(); };
/** The meta-class "TriggerTimelineAction": trigger ("WeakPointer(Trigger)"). */
class TriggerTimelineActionClass : public zek::CppClassOf<TriggerTimelineAction, TriggerTimelineActionClass>
{ public: TriggerTimelineActionClass(); };

} // namespace palvo
