#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

// The enumerations of the timeline actions. Element names are stored in State texts and values in
// documents: never rename or renumber them. A new value holds element 0.

//==============================================================================
/** What a content action does to its layer, a preset of its two options: "preload" 0, "launch",
    "pause" (shown "Break"), "play" (shown "Continue"), "stop", "unload", "custom" 6 (the options
    are the user's). */
class ContentAction : public zek::Enumeration
{
public:
    enum : int { preload = 0, launch, pause, play, stop, unload, custom, numActions };
    explicit ContentAction (juce::int64 initialValue = preload);

    static zek::Class* getStaticClass() noexcept;
};

/** How an end marker ends its timeline: "finalize" 0, "finalizeAndDeactivate",
    "finalizeDeactivateAndUnload" 2. */
class EndAction : public zek::Enumeration
{
public:
    enum : int { finalize = 0, finalizeAndDeactivate, finalizeDeactivateAndUnload, numActions };
    explicit EndAction (juce::int64 initialValue = finalize);

    static zek::Class* getStaticClass() noexcept;
};

/** What a "previous" or "next" jump does to a loop marker on its way: "seek" 0 (jump onto it),
    "finishLoopAndContinue" 1 (let the current pass finish, then pass the loop once). */
class LoopTerminationBehavior : public zek::Enumeration
{
public:
    enum : int { seek = 0, finishLoopAndContinue, numBehaviors };
    explicit LoopTerminationBehavior (juce::int64 initialValue = seek);

    static zek::Class* getStaticClass() noexcept;
};

/** What an action does to a cue transport (see applyTransportAction): "rewind" 0, "rewindAndPlay",
    "play", "pause", "finalize", "previous", "next" 6. */
class TransportAction : public zek::Enumeration
{
public:
    enum : int { rewind = 0, rewindAndPlay, play, pause, finalize, previous, next, numActions };
    explicit TransportAction (juce::int64 initialValue = rewind);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ContentAction": its seven elements in value order; "pause" and "play" carry the
    "us-en" labels "Break" and "Continue". */
class ContentActionClass : public zek::EnumerationClassOf<ContentAction, ContentActionClass>
{ public: ContentActionClass(); };
/** The meta-class "EndAction": its three elements in value order. */
class EndActionClass : public zek::EnumerationClassOf<EndAction, EndActionClass>
{ public: EndActionClass(); };
/** The meta-class "LoopTerminationBehavior": its two elements in value order. */
class LoopTerminationBehaviorClass : public zek::EnumerationClassOf<LoopTerminationBehavior, LoopTerminationBehaviorClass>
{ public: LoopTerminationBehaviorClass(); };
/** The meta-class "TransportAction": its seven elements in value order. */
class TransportActionClass : public zek::EnumerationClassOf<TransportAction, TransportActionClass>
{ public: TransportActionClass(); };

} // namespace palvo
