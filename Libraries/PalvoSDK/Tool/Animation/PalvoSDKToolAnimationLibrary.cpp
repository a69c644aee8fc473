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
#include "PalvoSDK/Tool/Animation/SpeedFactor.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "PalvoSDK/Tool/Animation/TimelineActionEnumerations.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration animationRegistrations[] =
    {
        zek::registerClass<SpeedFactorClass>                      ("SpeedFactor"),
        zek::registerClass<AnimationStateClass>                   ("AnimationState"),
        zek::registerClass<AnimationLaunchModeClass>              ("AnimationLaunchMode"),
        zek::registerClass<ResetEventClass>                       ("ResetEvent"),
        zek::registerClass<ActivationActionClass>                 ("ActivationAction"),
        zek::registerClass<CuePlayModeClass>                      ("CuePlayMode"),
        zek::registerClass<AnimationTransportClass>               ("AnimationTransport"),
        zek::registerClass<AnimationPlayParametersClass>          ("AnimationPlayParameters"),
        zek::registerClass<CuePlayStateClass>                     ("CuePlayState"),
        zek::registerClass<CuePlayParametersClass>                ("CuePlayParameters"),
        zek::registerClass<CueTransportLookAheadClass>            ("CueTransportLookAhead"),
        zek::registerClass<SimpleCueTransportLookAheadClass>      ("SimpleCueTransportLookAhead"),
        zek::registerClass<DecoratorCueTransportLookAheadClass>   ("DecoratorCueTransportLookAhead"),
        zek::registerClass<ShiftAndClampCueTransportLookAheadClass> ("ShiftAndClampCueTransportLookAhead"),
        zek::registerClass<MasterCueTransportLookAheadClass>      ("MasterCueTransportLookAhead"),
        zek::registerClass<PositionTrackCueTransportLookAheadClass> ("PositionTrackCueTransportLookAhead"),
        zek::registerClass<CueTransportClass>                     ("CueTransport"),
        zek::registerClass<CueTransportSeekMessageClass>          ("CueTransportSeekMessage"),
        zek::registerClass<StandalonePlayableCueTransportClass>   ("StandalonePlayableCueTransport"),
        zek::registerClass<CueTransportDynamicVariableClass>      ("CueTransportDynamicVariable"),
        zek::registerClass<StandalonePlayerClass>                 ("StandalonePlayer"),
        zek::registerClass<AnimationClass>                        ("Animation"),
        zek::registerClass<CueClass>                              ("Cue"),
        zek::registerClass<CompositeCueClass>                     ("CompositeCue"),
        zek::registerClass<ContentActionClass>                    ("ContentAction"),
        zek::registerClass<EndActionClass>                        ("EndAction"),
        zek::registerClass<LoopTerminationBehaviorClass>          ("LoopTerminationBehavior"),
        zek::registerClass<TransportActionClass>                  ("TransportAction"),
        zek::registerClass<TimelineActionClass>                   ("TimelineAction"),
        zek::registerClass<TimelinePositionClass>                 ("TimelinePosition"),
        zek::registerClass<TimeTimelinePositionClass>             ("TimeTimelinePosition"),
        zek::registerClass<TimeMarkerClass>                       ("TimeMarker"),
        zek::registerClass<TimeMarkerVectorClass>                 ("TimeMarkerVector"),
        zek::registerClass<MarkerTimelinePositionClass>           ("MarkerTimelinePosition"),
        zek::registerClass<ContentTimelineActionClass>            ("ContentTimelineAction"),
        zek::registerClass<CueTimelineActionClass>                ("CueTimelineAction"),
        zek::registerClass<EndTimelineActionClass>                ("EndTimelineAction"),
        zek::registerClass<GotoTimelineActionClass>               ("GotoTimelineAction"),
        zek::registerClass<LoopTimelineActionClass>               ("LoopTimelineAction"),
        zek::registerClass<TriggerTimelineActionClass>            ("TriggerTimelineAction"),
        zek::registerClass<TimelineClockBindingClass>             ("TimelineClockBinding"),
        zek::registerClass<TimelineCueClass>                      ("TimelineCue"),
        zek::registerClass<ParameterTrackClass>                   ("ParameterTrack"),
        zek::registerGenerator<ParameterTrackClassGenerator>      ("ParameterTrack"),
        zek::registerClass<AnimationBankClass>                    ("AnimationBank"),
        zek::registerClass<MainAnimationOwnedPointerClass>        ("MainAnimationOwnedPointer"),
        zek::registerClass<ElementAutomationTargetClass>          ("ElementAutomationTarget"),
        zek::registerClass<OpacityEaseParametersClass>            ("OpacityEaseParameters"),
        zek::registerClass<FootageActivationClass>                ("FootageActivation"),
        zek::registerClass<FootageIntensityClass>                 ("FootageIntensity"),
        zek::registerClass<FootagePositionClass>                  ("FootagePosition"),
        zek::registerClass<FootageClass>                          ("Footage"),
        zek::registerClass<ElementTrackBlockClass>                ("ElementTrackBlock"),
        zek::registerClass<ElementTrackCueTransportLookAheadClass> ("ElementTrackCueTransportLookAhead"),
        zek::registerClass<ElementTrackClass>                     ("ElementTrack"),
        zek::registerClass<FootageCueTransportLookAheadClass>     ("FootageCueTransportLookAhead"),
        zek::registerClass<FootageCueClass>                       ("FootageCue"),
    };
}

PalvoSDKToolAnimationLibrary::PalvoSDKToolAnimationLibrary()
{
    addRegistrations (animationRegistrations);
    installParameterTrackKeyHooks();
    installElementTrackKeyHooks();
    installTimelineTrackHooks();
}

PalvoSDKToolAnimationLibrary::~PalvoSDKToolAnimationLibrary()
{
    removeTimelineTrackHooks();
    removeElementTrackKeyHooks();
    removeParameterTrackKeyHooks();
    removeRegistrations (animationRegistrations);
}

} // namespace palvo
