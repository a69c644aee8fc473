// The control devices' outside input. The first byte chooses what the rest is:
// - 0, 1, 2: a typed universe in the Art-Net, sACN or no numbering. Whatever the text, the universe
//   read prints in that numbering as a text that reads back as the same universe (for "none", the
//   empty text of universe 0 reads as 0 too).
// - 3: a loopback universe datagram: refused unless it holds 1 to 512 channels; a datagram read
//   pushes exactly one event per channel, all merged within the frame.
// - anything else: a MIDI byte stream, cut into messages as a MIDI port or file reader does, each
//   handed to a MIDI device (and the whole input as one message); a frame then makes every recorded
//   message's events and leaves none waiting.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseSelector.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Tests/TestPlugin/LoopbackUniverseDatagram.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>

namespace
{
    /** A universe interface that only receives. */
    class FuzzUniverseDevice : public palvo::UniverseControlDevice
    {
    public:
        bool sendUniverse (juce::uint16, const juce::uint8*, int) override     { return false; }
        void refreshUniverses() override {}
    };

    void fuzzUniverseText (const uint8_t* data, size_t size, int numbering)
    {
        const auto text = zek::fuzz::inputAsText (data, size, 1u << 12);

        if (! text.has_value())
            return;

        const auto universe = palvo::UniverseSelector::parseText (*text, numbering);
        const auto printed = palvo::UniverseSelector::toText (universe, numbering);

        if (palvo::UniverseSelector::parseText (printed, numbering) != universe)
            std::abort();
    }

    void fuzzUniverseDatagram (const uint8_t* data, size_t size)
    {
        palvotestplugin::LoopbackUniverseDatagram datagram;
        const auto accepted = datagram.read (data, (int) juce::jmin (size, (size_t) 1 << 16));

        if (accepted != (size > 2 && size <= (size_t) palvotestplugin::LoopbackUniverseDatagram::maxSize))
            std::abort();

        if (! accepted)
            return;

        if (datagram.numChannels < 1 || datagram.numChannels > palvo::UniverseControlDevice::maxChannels)
            std::abort();

        FuzzUniverseDevice device;
        device.identifier.set (new palvo::StringDeviceIdentifier ("Fuzz", "Universe"), false);
        device.pushUniverse (datagram.universe, datagram.channels, datagram.numChannels);
        device.pushUniverse (datagram.universe, datagram.channels, datagram.numChannels);

        if (device.getNumPendingEvents() != datagram.numChannels)
            std::abort();
    }

    void fuzzMidiBytes (const uint8_t* data, size_t size)
    {
        palvo::MidiFilesControlDevice device;
        device.identifier.set (new palvo::StringDeviceIdentifier ("Midi Files Control", "Midi Files"), false);
        device.openIfClosed();

        const auto limit = (int) juce::jmin (size, (size_t) 1 << 12);
        int offset = 0;
        juce::uint8 lastStatus = 0;

        while (offset < limit)
        {
            int used = 0;
            const juce::MidiMessage message (data + offset, limit - offset, used, lastStatus, 0.0, false);

            if (used <= 0)
                break;

            if (message.getRawDataSize() > 0)
                device.injectMidiMessage (message);

            lastStatus = (juce::uint8) (message.getRawDataSize() > 0 ? message.getRawData()[0] : lastStatus);
            offset += used;
        }

        if (limit > 0)
            device.handleMidiMessage (juce::MidiMessage (data, limit));

        palvo::FrameInformation frame;
        device.processFrame (frame);

        if (device.getNumPendingMidiMessages() != 0)
            std::abort();

        device.closeIfOpen();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size == 0)
        return 0;

    const auto mode = data[0];

    if (mode <= 2)
        fuzzUniverseText (data + 1, size - 1, mode);
    else if (mode == 3)
        fuzzUniverseDatagram (data + 1, size - 1);
    else
        fuzzMidiBytes (data + 1, size - 1);

    return 0;
}
