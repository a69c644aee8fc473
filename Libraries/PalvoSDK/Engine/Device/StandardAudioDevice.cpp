/*
 * Drives an audio device's pass: it silences the outputs, applies the gains, calls the clients and
 * keeps the latest full block of inputs and of outputs for display. On the audio side,
 * processAudio feeds two callbacks that cut passes of varying length into fixed blocks and swap
 * each finished block into lastBlock. On the update side, updateChannels copies that block and
 * derives meters, waveforms and spectra from it. The two sides meet at lastBlockLock and the
 * atomic block size. AudioDeviceClient attaches an element or device to the audio device of its
 * rendering context.
 */
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/StaticClass.h"

#include <algorithm>
#include <cstring>

namespace palvo
{

//==============================================================================
void AudioChannelBuffer::setSize (size_t numChannels, size_t numSamples)
{
    // With an unchanged size the channel pointers stay valid and nothing is allocated.
    if (numChannels == channels.size() && numSamples == length)
        return;

    const auto needed = numChannels * numSamples;

    // Storage only grows here, and old samples stay in it, so a caller that needs silence must
    // call clear() afterwards.
    if (storage.size() < needed)
        storage.resize (needed);

    channels.resize (numChannels);
    length = numSamples;

    // Channels lie one after another: with 2 channels of 480 samples, channel 1 starts at offset
    // 480. The pointers are set after the resize because that may move the storage.
    for (size_t c = 0; c < numChannels; ++c)
        channels[c] = storage.data() + c * numSamples;
}

void AudioChannelBuffer::clear() noexcept
{
    for (auto* channel : channels)
        std::fill (channel, channel + length, 0.0f);
}

//==============================================================================
FixedSizeAudioDeviceCallback::FixedSizeAudioDeviceCallback (bool collectsInputs) : isInput (collectsInputs)
{
}

void FixedSizeAudioDeviceCallback::setBlockSize (int newBlockSize)
{
    // At least 1, because a block length of 0 would leave the loop in processAudio without
    // progress.
    newBlockSize = juce::jlimit (1, maximumBlockSize, newBlockSize);
    blockSize.setValue (newBlockSize);
    // processAudio reads this atomic copy once per call, so a new size takes effect between passes
    // and never in the middle of one.
    currentBlockSize.store (newBlockSize, std::memory_order_release);
}

void FixedSizeAudioDeviceCallback::processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64,
                                                 float* const* outputs, juce::uint64 numOutputChannels, juce::uint64,
                                                 juce::uint64 numSamples, double)
{
    // An output callback reads the output arrays as its source; it does not write to them.
    const auto* const* source = isInput ? inputs : const_cast<const float* const*> (outputs);
    const auto numChannels = (size_t) (isInput ? numInputChannels : numOutputChannels);
    const auto length = (size_t) currentBlockSize.load (std::memory_order_acquire);

    // A changed channel count or block size drops the partly filled block, whose samples were laid
    // out for the old shape.
    if (blockBuffer.getNumChannels() != numChannels || blockBuffer.getNumSamples() != length)
    {
        blockBuffer.setSize (numChannels, length);
        numBufferedSamples = 0;
    }

    for (juce::uint64 p = 0; p < numSamples;)
    {
        // Takes what is left of the pass or what still fits the block, whichever is less. With
        // blocks of 1024 and passes of 480, the third pass adds 64 samples to the 960 held,
        // completes the block and starts the next one with 416. The fill level is below the block
        // length here, so n is at least 1.
        const auto n = (size_t) juce::jmin (numSamples - p, (juce::uint64) (length - (size_t) numBufferedSamples));

        for (size_t c = 0; c < numChannels; ++c)
            std::memcpy (blockBuffer.getWritePointer (c) + numBufferedSamples, source[c] + p, n * sizeof (float));

        numBufferedSamples += (juce::int32) n;
        p += n;

        if ((size_t) numBufferedSamples == length)
        {
            processBlock (blockBuffer);
            numBufferedSamples = 0;
        }
    }
}

//==============================================================================
InternalStandardAudioDeviceCallback::InternalStandardAudioDeviceCallback (bool collectsInputs)
    : FixedSizeAudioDeviceCallback (collectsInputs)
{
    // Equals the default of samplesBlockSize, so blocks have that length even before the first
    // updateDevice.
    setBlockSize (1024);
}

void InternalStandardAudioDeviceCallback::processBlock (AudioChannelBuffer& block)
{
    const auto numChannels = block.getNumChannels(), numSamples = block.getNumSamples();

    {
        // Swapping hands the samples over without copying them, so the lock is held only briefly.
        const std::lock_guard<std::mutex> sl (lastBlockLock);
        std::swap (lastBlock, block);
    }

    // The swap brought back the previous lastBlock, which is empty the first time and may have an
    // older shape. Its stale samples do no harm: the whole block is refilled before the next
    // processBlock.
    block.setSize (numChannels, numSamples);
}

//==============================================================================
StandardAudioDevice::StandardAudioDevice()
    : inputCallback (std::make_unique<InternalStandardAudioDeviceCallback> (true)),
      outputCallback (std::make_unique<InternalStandardAudioDeviceCallback> (false))
{
    samplesBlockSize.setParent (this);
    spectrumWindowing.setParent (this);
}

StandardAudioDevice::~StandardAudioDevice() = default;

void StandardAudioDevice::processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64 passA,
                                        float* const* outputs, juce::uint64 numOutputChannels, juce::uint64 passB,
                                        juce::uint64 numSamples, double passTime)
{
    // Clients share these arrays, so they must start from silence; this also is all that a muted
    // pass delivers.
    for (juce::uint64 c = 0; c < numOutputChannels; ++c)
        std::fill (outputs[c], outputs[c] + numSamples, 0.0f);

    if (mute.getValue())
        return;

    const auto g = (float) inputGain.getValue();
    const auto h = (float) outputGain.getValue();
    const auto* const* clientInputs = inputs;
    auto* const* clientOutputs = outputs;

    // At a gain of 1 the clients read the device's inputs directly; otherwise they get a scaled
    // copy, as the inputs are const.
    if (g != 1.0f)
    {
        inputGainBuffer.setSize ((size_t) numInputChannels, (size_t) numSamples);

        for (juce::uint64 c = 0; c < numInputChannels; ++c)
        {
            auto* destination = inputGainBuffer.getWritePointer ((size_t) c);

            // Writing zeros avoids the product, which would turn an infinite or NaN sample into
            // NaN.
            if (g == 0.0f)
                std::fill (destination, destination + numSamples, 0.0f);
            else
                for (juce::uint64 i = 0; i < numSamples; ++i)
                    destination[i] = inputs[c][i] * g;
        }

        clientInputs = inputGainBuffer.getArrayOfReadPointers();
    }

    // Clients then write into a separate cleared buffer, scaled into outputs once they have all
    // finished: 0.5 at a gain of 0.5 leaves as 0.25.
    if (h != 1.0f)
    {
        outputGainBuffer.setSize ((size_t) numOutputChannels, (size_t) numSamples);
        outputGainBuffer.clear();
        clientOutputs = outputGainBuffer.getArrayOfWritePointers();
    }

    // Gets the inputs after input gain, so the input meters show what the clients hear.
    inputCallback->processAudio (clientInputs, numInputChannels, passA, clientOutputs, numOutputChannels, passB, numSamples, passTime);

    {
        // Held while the clients run, so removeClient returns only when no client call is under
        // way. The mutex is not recursive: a client must not add or remove clients from its own
        // processAudio.
        const std::lock_guard<std::mutex> sl (clientsLock);

        for (auto* client : clients)
            client->processAudio (clientInputs, numInputChannels, passA, clientOutputs, numOutputChannels, passB, numSamples, passTime);
    }

    if (h != 1.0f)
        for (juce::uint64 c = 0; c < numOutputChannels; ++c)
        {
            const auto* source = outputGainBuffer.getReadPointer ((size_t) c);

            for (juce::uint64 i = 0; i < numSamples; ++i)
                outputs[c][i] = source[i] * h;
        }

    // Reads outputs, not clientOutputs, so the output meters include the output gain.
    outputCallback->processAudio (clientInputs, numInputChannels, passA, outputs, numOutputChannels, passB, numSamples, passTime);
}

void StandardAudioDevice::addClient (AudioDeviceCallback* client)
{
    const std::lock_guard<std::mutex> sl (clientsLock);
    // Duplicates are not filtered: a client added twice is called twice per pass and needs two
    // removals.
    clients.push_back (client);
}

void StandardAudioDevice::removeClient (AudioDeviceCallback* client)
{
    const std::lock_guard<std::mutex> sl (clientsLock);
    const auto found = std::find (clients.begin(), clients.end(), client);

    if (found != clients.end())
        clients.erase (found);
}

void StandardAudioDevice::update (FrameInformation&)
{
    if (initialized.getValue())
        updateDevice();
}

void StandardAudioDevice::updateDevice()
{
    updateChannels (*inputCallback, inputChannels);
    updateChannels (*outputCallback, outputChannels);
}

namespace
{
    void emptyAudioChannelFunction (SampledRealFunction& function)
    {
        // An already empty function is left untouched, so repeated updates do not resize it again.
        if (function.values.getNumElements() != 0)
            function.values.setNumElements (0, true);
    }
}

void StandardAudioDevice::updateChannels (InternalStandardAudioDeviceCallback& callback, zek::OwnedVector<AudioDeviceChannel>& channels)
{
    callback.setBlockSize (samplesBlockSize.getValue());

    {
        // Only the copy is made under the lock; the slower analysis below works on analysedBlock
        // and does not hold up the audio side.
        const std::lock_guard<std::mutex> sl (callback.lastBlockLock);
        const auto& last = callback.lastBlock;
        analysedBlock.resize (last.getNumChannels());

        for (size_t c = 0; c < analysedBlock.size(); ++c)
            analysedBlock[c].assign (last.getReadPointer (c), last.getReadPointer (c) + last.getNumSamples());
    }

    for (int i = 0; i < channels.getNumElements(); ++i)
    {
        auto* channel = channels.getTypedElement (i);

        if (channel == nullptr)
            continue;

        auto& meter = channel->vuMeter;

        if ((size_t) i >= analysedBlock.size())
        {
            meter.intensity.setValue (1.0);
            emptyAudioChannelFunction (channel->waveform);
            emptyAudioChannelFunction (channel->spectrum);
            continue;
        }

        const auto& samples = analysedBlock[(size_t) i];

        if (samples.empty())
        {
            meter.intensity.setValue (0.0);
        }
        else
        {
            const auto range = computePeakToPeak (samples.data(), samples.size());
            meter.intensity.setValue (range);

            // Clipping is only ever set here, so one loud block stays marked until other code
            // clears it.
            if (range >= 1.0)
                meter.clipping.setValue (true);
        }

        if (computeWaveformAndSpectrum.getValue() && ! samples.empty())
        {
            auto& analyzer = callback.spectrumAnalyzer;
            analyzer.computeSpectrum (samples.data(), (int) samples.size(), spectrumWindowing.getValue());
            auto& spectrum = channel->spectrum.values;
            spectrum.setNumElements ((juce::uint64) analyzer.magnitudes.size(), false);

            // Copies only if the resize gave exactly the requested count, so the memcpy cannot run
            // past the end.
            if (spectrum.getNumElements() == (juce::uint64) analyzer.magnitudes.size())
            {
                if (! analyzer.magnitudes.empty())
                    std::memcpy (spectrum.getElements(), analyzer.magnitudes.data(), analyzer.magnitudes.size() * sizeof (float));

                // The memcpy writes straight into the elements, so the change has to be announced
                // by hand.
                spectrum.changed();
            }

            channel->waveform.setSamples (samples.data(), samples.size());
        }
        else
        {
            emptyAudioChannelFunction (channel->waveform);
            emptyAudioChannelFunction (channel->spectrum);
        }
    }
}

//==============================================================================
AudioDeviceClient::AudioDeviceClient (bool attachesToOutput) : isOutput (attachesToOutput)
{
}

AudioDeviceClient::~AudioDeviceClient()
{
    // Needs only the stored device; the casts in connect would no longer find Element or Device
    // from this destructor.
    disconnect();
}

// Can be called repeatedly: with the same target it changes nothing, with another it moves the
// client over, and with none it detaches it. Returns whether a device is attached afterwards.
bool AudioDeviceClient::connect()
{
    RenderingContext* context = nullptr;

    // AudioDeviceClient is mixed into other classes, so the context is reached by casting across
    // to the Element or Device that this object also is.
    if (auto* element = dynamic_cast<Element*> (this))
        context = element->getRenderingContext();
    else if (auto* owningDevice = dynamic_cast<Device*> (this))
        context = findRenderingContext (*owningDevice);

    AudioDevice* target = nullptr;

    if (context != nullptr)
        target = dynamic_cast<AudioDevice*> (isOutput ? context->getAudioOutputDevice() : context->getAudioInputDevice());

    auto* current = device.get();

    if (target != current)
    {
        if (current != nullptr)
        {
            // Leaves the old device before joining the new one, so the client is not registered
            // with both at once.
            current->removeClient (this);
            device.set (nullptr, true);
        }

        if (target != nullptr)
        {
            target->addClient (this);
            device.set (target, true);
        }
    }

    return device.get() != nullptr;
}

void AudioDeviceClient::disconnect()
{
    if (auto* current = device.get())
    {
        current->removeClient (this);
        device.set (nullptr, true);
    }
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (StandardAudioDevice)

StandardAudioDeviceClass::StandardAudioDeviceClass()
    : CppClassOf ({ "AudioDevice", true, {},
                    { ZEK_VARIABLE (StandardAudioDevice, samplesBlockSize, "StrictlyPositiveInteger", false,
                                    { { "default", "1024" }, { "minimum", "2" } }),
                      ZEK_VARIABLE (StandardAudioDevice, spectrumWindowing, "AudioSpectrumWindow", false) } })
{
}

} // namespace palvo
