/*
 * Adds the animation classes and one template generator to the object system for as long as the
 * library object lives, and connects the hooks that lead from a key to its track and from a track
 * to its keys. One constant table serves both ends: the constructor hands it over and then
 * installs the hooks, and the destructor undoes these steps in the opposite order. A new class
 * needs its row in that table, placed with regard to the rows it builds on.
 */
#include "PalvoSDK/Tool/Animation/PalvoSDKToolAnimationLibrary.h"

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "PalvoSDK/Tool/Animation/CuePlayMode.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/Footage.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Type/SpeedFactor.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "PalvoSDK/Tool/Animation/TimelineActionEnumerations.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo
{

namespace
{
    /** The rows of the module's table in registration order; removal walks it backwards, so that a
        generator goes right before the plain class of its name. */
    const zek::LibraryRegistration animationRegistrations[] =
    {
        // Play state enumerations, transports, play parameters and the animation base with its bank.
        zek::registerClass<AnimationLaunchModeClass>                ("AnimationLaunchMode"),
        zek::registerClass<ResetEventClass>                         ("ResetEvent"),
        zek::registerClass<AnimationStateClass>                     ("AnimationState"),
        zek::registerClass<AnimationTransportClass>                 ("AnimationTransport"),
        zek::registerClass<AnimationPlayParametersClass>            ("AnimationPlayParameters"),
        zek::registerClass<AnimationClass>                          ("Animation"),
        zek::registerClass<AnimationBankClass>                      ("AnimationBank"),

        // Look-aheads.
        zek::registerClass<CueTransportLookAheadClass>              ("CueTransportLookAhead"),
        zek::registerClass<SimpleCueTransportLookAheadClass>        ("SimpleCueTransportLookAhead"),
        zek::registerClass<DecoratorCueTransportLookAheadClass>     ("DecoratorCueTransportLookAhead"),
        zek::registerClass<ShiftAndClampCueTransportLookAheadClass> ("ShiftAndClampCueTransportLookAhead"),
        zek::registerClass<MasterCueTransportLookAheadClass>        ("MasterCueTransportLookAhead"),

        // Cue transports, play parameters and cues.
        zek::registerClass<CueTransportClass>                       ("CueTransport"),
        zek::registerClass<CueTransportSeekMessageClass>            ("CueTransportSeekMessage"),
        zek::registerClass<CueTransportDynamicVariableClass>        ("CueTransportDynamicVariable"),
        zek::registerClass<SpeedFactorClass>                        ("SpeedFactor"),
        zek::registerClass<CuePlayStateClass>                       ("CuePlayState"),
        zek::registerClass<CuePlayParametersClass>                  ("CuePlayParameters"),
        zek::registerClass<CueClass>                                ("Cue"),
        zek::registerClass<CompositeCueClass>                       ("CompositeCue"),
        zek::registerClass<CuePlayModeClass>                        ("CuePlayMode"),

        // Footage and footage cues.
        zek::registerClass<FootagePositionClass>                    ("FootagePosition"),
        zek::registerClass<OpacityEaseParametersClass>              ("OpacityEaseParameters"),
        zek::registerClass<FootageIntensityClass>                   ("FootageIntensity"),
        zek::registerClass<FootageActivationClass>                  ("FootageActivation"),
        zek::registerClass<FootageClass>                            ("Footage"),
        zek::registerClass<ElementAutomationTargetClass>            ("ElementAutomationTarget"),
        zek::registerClass<FootageCueTransportLookAheadClass>       ("FootageCueTransportLookAhead"),
        zek::registerClass<FootageCueClass>                         ("FootageCue"),

        // Standalone players.
        zek::registerClass<StandalonePlayerClass>                   ("StandalonePlayer"),
        zek::registerClass<StandalonePlayableCueTransportClass>     ("StandalonePlayableCueTransport"),

        // Timeline positions, actions and markers.
        zek::registerClass<TimelinePositionClass>                   ("TimelinePosition"),
        zek::registerClass<MarkerTimelinePositionClass>             ("MarkerTimelinePosition"),
        zek::registerClass<TimeTimelinePositionClass>               ("TimeTimelinePosition"),
        zek::registerClass<TimelineActionClass>                     ("TimelineAction"),
        zek::registerClass<GotoTimelineActionClass>                 ("GotoTimelineAction"),
        zek::registerClass<LoopTerminationBehaviorClass>            ("LoopTerminationBehavior"),
        zek::registerClass<LoopTimelineActionClass>                 ("LoopTimelineAction"),
        zek::registerClass<EndActionClass>                          ("EndAction"),
        zek::registerClass<EndTimelineActionClass>                  ("EndTimelineAction"),
        zek::registerClass<TransportActionClass>                    ("TransportAction"),
        zek::registerClass<CueTimelineActionClass>                  ("CueTimelineAction"),
        zek::registerClass<TriggerTimelineActionClass>              ("TriggerTimelineAction"),
        zek::registerClass<ActivationActionClass>                   ("ActivationAction"),
        zek::registerClass<ContentActionClass>                      ("ContentAction"),
        zek::registerClass<ContentTimelineActionClass>              ("ContentTimelineAction"),
        zek::registerClass<TimeMarkerClass>                         ("TimeMarker"),
        zek::registerClass<TimeMarkerVectorClass>                   ("TimeMarkerVector"),

        // Tracks; the generator "ParameterTrack" right after the plain class of its name.
        zek::registerClass<PositionTrackCueTransportLookAheadClass> ("PositionTrackCueTransportLookAhead"),
        zek::registerClass<ParameterTrackClass>                     ("ParameterTrack"),
        zek::registerGenerator<ParameterTrackClassGenerator>        ("ParameterTrack"),
        zek::registerClass<ElementTrackBlockClass>                  ("ElementTrackBlock"),
        zek::registerClass<ElementTrackCueTransportLookAheadClass>  ("ElementTrackCueTransportLookAhead"),
        zek::registerClass<ElementTrackClass>                       ("ElementTrack"),

        // Timelines and the main animation of an element.
        zek::registerClass<TimelineClockBindingClass>               ("TimelineClockBinding"),
        zek::registerClass<TimelineCueClass>                        ("TimelineCue"),
        zek::registerClass<MainAnimationOwnedPointerClass>          ("MainAnimationOwnedPointer"),
    };
}

// The table is a namespace-scope constant of this source file, so it has to be initialised before
// this runs. A library object created inside main meets that; a global one in another source file
// would have no guaranteed order against it.
PalvoSDKToolAnimationLibrary::PalvoSDKToolAnimationLibrary()
{
    // Meta-classes name their base as text: MasterCueTransportLookAhead names
    // CueTransportLookAhead, and MainAnimationOwnedPointer names OwnedPointer(Animation). In the
    // table, CueTransportLookAhead and Animation stand in earlier rows than the classes built on
    // them, an order to keep when adding a row. Variable types do not follow it:
    // MasterCueTransportLookAhead has a WeakPointer(CueTransport), although CueTransport comes one
    // row later.
    addRegistrations (animationRegistrations);
    // Installs findParameterTrackOfKey, which climbs from a key to its track, and getKeysOfTrack,
    // which answers for element tracks as well as parameter tracks. Both test C++ types with
    // dynamic_cast and do not consult the meta-classes added above.
    installParameterTrackKeyHooks();
    // The blocks of an element track are already served by getKeysOfTrack from the call before, so
    // the two installations belong together. This one comes second and is taken back first.
    installElementTrackKeyHooks();
}

// Each step of the constructor has its counterpart here, so a hook or table added there needs a
// matching removal here. The hooks go before the classes, so that none installed here is left to
// answer for tracks whose classes are being removed.
PalvoSDKToolAnimationLibrary::~PalvoSDKToolAnimationLibrary()
{
    removeElementTrackKeyHooks();
    removeParameterTrackKeyHooks();
    // The generated ParameterTrack classes resolve the plain class by name as their base, which is
    // why the generator has to go before it. Once TimelineCue's static class is null,
    // MainAnimationOwnedPointer::loadOlderTimeline makes no cue and returns false; other code that
    // creates objects through a static class needs the same null test.
    removeRegistrations (animationRegistrations);
}

} // namespace palvo
