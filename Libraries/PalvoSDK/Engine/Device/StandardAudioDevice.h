#pragma once

#include "PalvoSDK/Engine/Device/AudioSpectrumAnalyzer.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace palvo
{

//==============================================================================
/** Channels of samples in one storage, for the audio thread: the storage grows when a shape needs
    more than it holds and never shrinks, so a steady shape allocates nothing. */
class AudioChannelBuffer
{
public:
    /** Lays the buffer out as numChannels by numSamples (the samples are not cleared); nothing when
        it has that shape already. */
    void setSize (size_t numChannels, size_t numSamples);

    size_t getNumChannels() const noexcept                  { return channels.size(); }
    size_t getNumSamples() const noexcept                   { return length; }
    float* getWritePointer (size_t channel) noexcept        { return channels[channel]; }
    const float* getReadPointer (size_t channel) const noexcept { return channels[channel]; }
    float* const* getArrayOfWritePointers() noexcept        { return channels.data(); }
    const float* const* getArrayOfReadPointers() const noexcept { return channels.data(); }
    /** Sets every sample to 0. */
    void clear() noexcept;
    /** The first sample's address, for tests that check the storage stays put. */
    const float* getStorage() const noexcept                { return storage.data(); }

private:
    std::vector<float> storage;
    std::vector<float*> channels;
    size_t length = 0;
};

//==============================================================================
/**
    Cuts a stream of hardware buffers into blocks of `blockSize` samples: the inputs when `isInput`
    is true, else the outputs. processBlock receives each block as soon as it is complete; samples
    that do not fill a block wait for the next call. A change of the block size or of the channel
    count drops the partly filled block. processAudio runs on the audio thread; setBlockSize on any
    other thread, taking effect at the next buffer.
*/
class FixedSizeAudioDeviceCallback : public AudioDeviceCallback
{
public:
    explicit FixedSizeAudioDeviceCallback (bool collectsInputs);

    void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64 passA,
                       float* const* outputs, juce::uint64 numOutputChannels, juce::uint64 passB,
                       juce::uint64 numSamples, double passTime) override;

    /** Called with the block each time it is complete. Audio thread. */
    virtual void processBlock (AudioChannelBuffer& block) = 0;

    /** Sets `blockSize` (from 1 to maximumBlockSize) with change notification; the audio thread
        reads it through an atomic copy, so no buffer sees a half-written value. */
    void setBlockSize (int newBlockSize);

    /** The longest block: a size read from a configuration never makes the audio thread allocate
        more than this many samples per channel. */
    static constexpr int maximumBlockSize = 1 << 20;

    zek::StrictlyPositiveInteger blockSize;
    AudioChannelBuffer blockBuffer;
    juce::int32 numBufferedSamples = 0;
    const bool isInput;

private:
    std::atomic<int> currentBlockSize { 1 };
};

/** The callback a StandardAudioDevice owns twice (inputs and outputs): it keeps the last complete
    block of 1024 samples unless told otherwise, for the device's update to analyse. */
class InternalStandardAudioDeviceCallback : public palvo::FixedSizeAudioDeviceCallback
{
public:
    explicit InternalStandardAudioDeviceCallback (bool collectsInputs);

    /** Makes block the `lastBlock`, under `lastBlockLock`, by exchanging their storage (no copy),
        and gives block back its shape for the next samples. Allocates only until both storages
        have held the shape once. Audio thread. */
    void processBlock (AudioChannelBuffer& block) override;

    std::mutex lastBlockLock;
    /** The last complete block (empty before the first one). */
    AudioChannelBuffer lastBlock;
    /** Used by the device update only. */
    AudioSpectrumAnalyzer spectrumAnalyzer;
};

//==============================================================================
/**
    The audio device that does the common work; concrete devices derive from it, talk to the
    hardware and call processAudio once per hardware buffer. Declared variables after those of
    AudioDevice: `samplesBlockSize` (StrictlyPositiveInteger, 1024, at least 2), the length of the
    blocks that the device analyses, and `spectrumWindowing` (AudioSpectrumWindow, none), the window
    of their spectra.

    processAudio applies the gains, feeds `inputCallback`, the clients (under `clientsLock`) and
    `outputCallback`; the device's update turns the last complete block of every channel into its
    meter, waveform and spectrum, never on the audio thread. The device does not own its clients: a client
    removes itself before it goes away.
*/
class StandardAudioDevice : public AudioDevice
{
public:
    StandardAudioDevice();
    ~StandardAudioDevice() override;

    zek::StrictlyPositiveInteger samplesBlockSize { 1024 };
    AudioSpectrumWindow spectrumWindowing;

    /** One hardware buffer: every output sample is written (silence when muted). Audio thread;
        allocates only when a channel count, the buffer length or the block size changes. */
    void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64 passA,
                       float* const* outputs, juce::uint64 numOutputChannels, juce::uint64 passB,
                       juce::uint64 numSamples, double passTime);

    void addClient (AudioDeviceCallback* client) override;
    void removeClient (AudioDeviceCallback* client) override;

    /** Runs the device update while the device is open. */
    void update (FrameInformation& frame) override;
    /** Analyses the last blocks of both internal callbacks into the channels. The devices' thread. */
    virtual void updateDevice();
    /** Analyses the last block of callback into channels: meter, and while
        `computeWaveformAndSpectrum` is true, waveform and spectrum. */
    void updateChannels (InternalStandardAudioDeviceCallback& callback, zek::OwnedVector<AudioDeviceChannel>& channels);

    std::mutex clientsLock;
    std::vector<AudioDeviceCallback*> clients;
    std::unique_ptr<InternalStandardAudioDeviceCallback> inputCallback;
    std::unique_ptr<InternalStandardAudioDeviceCallback> outputCallback;
    AudioChannelBuffer inputGainBuffer;
    AudioChannelBuffer outputGainBuffer;

    static zek::Class* getStaticClass() noexcept;

private:
    std::vector<std::vector<float>> analysedBlock;
    std::vector<float*> outputChannelPointers;
};

//==============================================================================
/**
    The base of every object that takes the engine's audio: attached to the engine's audio input
    device (`isOutput` false) or audio output device (`isOutput` true), found through the rendering
    context of the element or device that the client also is. `device` is a weak pointer: a device
    destroyed while the client is attached leaves it cleared. Not reflected.
*/
class AudioDeviceClient : public AudioDeviceCallback
{
public:
    explicit AudioDeviceClient (bool attachesToOutput);
    /** Detaches the client, so that its device never calls a client that is gone. A subclass whose
        audio work uses its own members disconnects in its own destructor, before they go. */
    ~AudioDeviceClient() override;

    /** Attaches the client to its engine's audio device of its kind (detaching it from another);
        whether it is attached. */
    bool connect();
    /** Detaches the client from its device, when it has one. */
    void disconnect();

    const bool isOutput;
    zek::WeakPointer<AudioDevice> device;
};

//==============================================================================
/** The meta-class "StandardAudioDevice" (abstract). */
class StandardAudioDeviceClass : public zek::CppClassOf<StandardAudioDevice, StandardAudioDeviceClass>
{ public: StandardAudioDeviceClass(); };

} // namespace palvo
