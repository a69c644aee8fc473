/*
 * Builds the meta-classes of the four timeline action enumerations from static tables of names and
 * labels. Each meta-class constructor hands its table to one shared helper, which adds the
 * elements in table order with their index as value. The enumeration constructors pass their
 * meta-class instance and the initial value on to the Enumeration base.
 */
#include "PalvoSDK/Tool/Animation/TimelineActionEnumerations.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** An element name and its "us-en" label (null: none). */
    struct TimelineActionElement
    {
        const char* name;
        const char* label;
    };

    // A row's place is its value: "custom" stands seventh and so gets 6, which must equal
    // ContentAction::custom. Moving a row would give stored values another meaning.
    const TimelineActionElement contentActionElements[] = { { "preload", nullptr }, { "launch", nullptr }, { "pause", "Break" },
                                                            { "play", "Continue" }, { "stop", nullptr }, { "unload", nullptr },
                                                            { "custom", nullptr } };
    const TimelineActionElement endActionElements[] = { { "finalize", nullptr }, { "finalizeAndDeactivate", nullptr },
                                                        { "finalizeDeactivateAndUnload", nullptr } };
    const TimelineActionElement loopTerminationElements[] = { { "seek", nullptr }, { "finishLoopAndContinue", nullptr } };
    const TimelineActionElement transportActionElements[] = { { "rewind", nullptr }, { "rewindAndPlay", nullptr }, { "play", nullptr },
                                                              { "pause", nullptr }, { "finalize", nullptr }, { "previous", nullptr },
                                                              { "next", nullptr } };

    // These checks compare counts only, such as seven rows with numActions 7. Two swapped rows
    // would still compile, so the order must be kept in step with the enum by hand.
    static_assert (std::size (contentActionElements) == ContentAction::numActions);
    static_assert (std::size (endActionElements) == EndAction::numActions);
    static_assert (std::size (loopTerminationElements) == LoopTerminationBehavior::numBehaviors);
    static_assert (std::size (transportActionElements) == TransportAction::numActions);

    // The size is deduced from the array, so the loop cannot run past the table.
    template <size_t size>
    void addTimelineActionElements (zek::EnumerationClass& cls, const TimelineActionElement (&elements)[size])
    {
        cls.reserveElements ((int) size);

        for (size_t i = 0; i < size; ++i)
        {
            std::map<juce::String, juce::String> labels;

            // Without a label the map stays empty. Row 2 of the content actions is added as
            // "pause" with value 2 and the label "Break".
            if (elements[i].label != nullptr)
                labels["us-en"] = elements[i].label;

            cls.addElement (elements[i].name, {}, (juce::int32) i, labels);
        }
    }
}

ContentAction::ContentAction (juce::int64 initialValue) : Enumeration (ContentActionClass::getInstance(), initialValue) {}
EndAction::EndAction (juce::int64 initialValue) : Enumeration (EndActionClass::getInstance(), initialValue) {}
LoopTerminationBehavior::LoopTerminationBehavior (juce::int64 initialValue) : Enumeration (LoopTerminationBehaviorClass::getInstance(), initialValue) {}
TransportAction::TransportAction (juce::int64 initialValue) : Enumeration (TransportActionClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (ContentAction)
PALVO_DEFINE_STATIC_CLASS (EndAction)
PALVO_DEFINE_STATIC_CLASS (LoopTerminationBehavior)
PALVO_DEFINE_STATIC_CLASS (TransportAction)

ContentActionClass::ContentActionClass()                        { addTimelineActionElements (*this, contentActionElements); }
EndActionClass::EndActionClass()                                { addTimelineActionElements (*this, endActionElements); }
LoopTerminationBehaviorClass::LoopTerminationBehaviorClass()    { addTimelineActionElements (*this, loopTerminationElements); }
TransportActionClass::TransportActionClass()                    { addTimelineActionElements (*this, transportActionElements); }

} // namespace palvo
