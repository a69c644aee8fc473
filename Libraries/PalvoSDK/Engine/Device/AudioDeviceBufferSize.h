#pragma once

#include "Zek/Atomic/ConfigurableString.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    The buffer size of an audio device, in samples, as a text that offers the sizes its device can
    take. Its parent is the audio device whose `bufferSize` it is; the choices and the nearest-value
    read come from that parent's `availableBufferSizes` (a vector of integers). With any other parent,
    or none, there are no choices and getBufferSize yields the number the text holds.

    Loads an integer State as well as the text State of every configurable string, so a file that
    stores the size as a number keeps it. Used on the thread that owns its device.
*/
class AudioDeviceBufferSize : public zek::ConfigurableString
{
public:
    AudioDeviceBufferSize();

    /** The decimal form of every available size of the parent device, in order. */
    void getChoices (juce::StringArray& choices) const override;

    /** The available size nearest to the number the text starts with (the first one on a tie), or
        that number itself when no size is available or the nearest one is 0. Text without digits
        reads as 0; a number beyond the 32-bit range reads as the nearest end of the range. */
    juce::int32 getBufferSize() const;

    /** The sizes of the parent device's `availableBufferSizes`, in order; empty without such a parent. */
    std::vector<juce::int64> getAvailableBufferSizes() const;

    /** An integer State becomes its decimal text (notifying); any other State loads as a text. */
    bool load (zek::ObjectImporter& importer) override;

    /** The number the text starts with: optional leading white space, an optional sign and the
        decimal digits that follow; 0 without digits, clamped to the 32-bit range. */
    static juce::int32 readLeadingInteger (const juce::String& text);
    /** The entry of available nearest to value (the first on a tie), or value when available is
        empty or that entry is 0. */
    static juce::int32 findNearestSize (juce::int32 value, const std::vector<juce::int64>& available);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioDeviceBufferSize" (base "ConfigurableString"). */
class AudioDeviceBufferSizeClass : public zek::CppClassOf<AudioDeviceBufferSize, AudioDeviceBufferSizeClass>
{ public: AudioDeviceBufferSizeClass(); };

} // namespace palvo
