// The standard audio device driven from a thread that stands for a sound card's audio thread: gains,
// mute, clients, fixed-size blocks, the meters and waveforms of the device update, and clients that
// attach through the engine's audio configurations.

#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <condition_variable>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #include <sanitizer/allocator_interface.h>
  // The nested test keeps compilers without __has_feature from parsing the call. Without address
  // sanitizer the name stays undefined, which #if reads as 0, so the counting code drops out.
  #define PALVO_AUDIO_DEVICE_TEST_COUNTS_ALLOCATIONS 1
 #endif
#endif

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** A thread standing for the audio thread of a sound card: run executes a job on it and waits. */
class AudioDeviceTestThread
{
public:
    // The thread starts loop while this object is still being constructed. That works because
    // thread is the last member: mutex, wake, job and quitting are ready before it runs. Keep it
    // last.
    AudioDeviceTestThread() : thread ([this] { loop(); }) {}

    // Sets quitting under the mutex, so the change cannot fall between loop's check of its
    // condition and its sleep. The join then waits until loop has returned, before the mutex and
    // the condition variable are destroyed.
    ~AudioDeviceTestThread()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
    }

    // Hands newJob to loop and blocks until loop has set job back to null, so a job may capture
    // the caller's locals by reference. An empty function counts as already done and returns at
    // once. A job must not call run on the same object, since loop holds the mutex while the job
    // executes.
    void run (std::function<void()> newJob)
    {
        std::unique_lock<std::mutex> lock (mutex);
        job = std::move (newJob);
        wake.notify_all();
        // Waiting releases the mutex, which lets loop take the job. One condition variable serves
        // both directions; each side tells its own wake-up by its predicate.
        wake.wait (lock, [this] { return job == nullptr; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            // A job that is pending when quitting is set still runs: the loop ends only once job
            // is null.
            wake.wait (lock, [this] { return quitting || job != nullptr; });

            if (job == nullptr)
                return;

            // Runs with the mutex held, so the caller cannot go on before the job is finished and
            // then sees everything the job wrote. A job must not throw, because the exception
            // would leave the thread's function and end the process.
            job();
            job = nullptr;
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool quitting = false;
    std::thread thread;
};

/** Two input and two output channels of numSamples samples; inputs[c][i] = value (c). */
struct AudioDeviceTestBuffers
{
    // The outputs start at 7, a value that no expectation in these tests uses, so a sample that
    // the device leaves untouched stands out.
    AudioDeviceTestBuffers (size_t numSamples, float in0, float in1)
        : in { std::vector<float> (numSamples, in0), std::vector<float> (numSamples, in1) },
          out { std::vector<float> (numSamples, 7.0f), std::vector<float> (numSamples, 7.0f) }
    {
    }

    // Sends the same inputs through the device once, with the outputs reset first, so that the
    // result of an earlier pass cannot be taken for this one's. The caller decides which thread
    // this runs on.
    void pass (StandardAudioDevice& device)
    {
        for (auto& channel : out)
            std::fill (channel.begin(), channel.end(), 7.0f);     // the device must overwrite it

        const float* inputs[] = { in[0].data(), in[1].data() };
        float* outputs[] = { out[0].data(), out[1].data() };
        // 11, 22 and 3.5 are marks without further meaning here; AudioDeviceTestRecorder compares
        // them in sawPassThrough, so both places must change together.
        device.processAudio (inputs, 2, 11, outputs, 2, 22, in[0].size(), 3.5);
    }

    std::vector<float> in[2];
    std::vector<float> out[2];
};

/** Records what it saw and writes `written` into every output sample. */
class AudioDeviceTestRecorder : public AudioDeviceCallback
{
public:
    void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64 passA,
                       float* const* outputs, juce::uint64 numOutputChannels, juce::uint64 passB,
                       juce::uint64 numSamples, double passTime) override
    {
        ++calls;
        // clear keeps the vector's capacity, so after the first call with two channels the
        // push_back calls below need no memory. The allocation test counts on that, because this
        // code runs inside the passes it measures.
        firstInputs.clear();

        for (juce::uint64 c = 0; c < numInputChannels; ++c)
            firstInputs.push_back (inputs[c][0]);

        sawPassThrough = passA == 11 && passB == 22 && passTime == 3.5;
        sawClearOutputs = true;

        for (juce::uint64 c = 0; c < numOutputChannels; ++c)
            for (juce::uint64 i = 0; i < numSamples; ++i)
            {
                // The check comes before the write to the same sample. It describes only the
                // latest call: a client that runs twice in one pass finds its own first output the
                // second time.
                sawClearOutputs = sawClearOutputs && outputs[c][i] == 0.0f;
                // Adds instead of assigning, so the runs of several clients, or of one client
                // attached twice, can be told from the sum.
                outputs[c][i] += written;
            }
    }

    int calls = 0;
    float written = 0.25f;
    std::vector<float> firstInputs;
    bool sawPassThrough = false, sawClearOutputs = false;
};

/** A client that is also a device of the engine, so that it finds the engine's rendering context. */
class AudioDeviceTestClientDevice : public Device, public AudioDeviceClient
{
public:
    explicit AudioDeviceTestClientDevice (bool output) : AudioDeviceClient (output) {}

    // Assigns 0.5 instead of adding, so the output looks the same after one run or two; calls is
    // what tells a double attachment.
    void processAudio (const float* const*, juce::uint64, juce::uint64, float* const* outputs, juce::uint64 numOutputChannels,
                       juce::uint64, juce::uint64 numSamples, double) override
    {
        ++calls;

        for (juce::uint64 c = 0; c < numOutputChannels; ++c)
            std::fill (outputs[c], outputs[c] + numSamples, 0.5f);
    }

    int calls = 0;
};

/** Counts the blocks it is given and their lengths. */
class AudioDeviceTestBlockCounter : public FixedSizeAudioDeviceCallback
{
public:
    AudioDeviceTestBlockCounter() : FixedSizeAudioDeviceCallback (true) {}

    void processBlock (AudioChannelBuffer& block) override
    {
        lengths.push_back (block.getNumSamples());
        // The first sample of channel 0 shows where in the fed stream the block began. The block
        // must have at least one channel.
        firstSamples.push_back (block.getReadPointer (0)[0]);
    }

    std::vector<size_t> lengths;
    std::vector<float> firstSamples;
};

#if PALVO_AUDIO_DEVICE_TEST_COUNTS_ALLOCATIONS
// Thread-local, because the hook below is called for allocations on every thread: only a thread
// that has set its own pointer counts. The pointer refers to a local of the test and must be null
// again before that local goes away.
thread_local int* audioDeviceTestAllocationCounter = nullptr;

// Called from within the allocator, so it must not allocate itself; it only tests a pointer and
// increments an int.
void audioDeviceTestMallocHook (const volatile void*, size_t)
{
    if (audioDeviceTestAllocationCounter != nullptr)
        ++*audioDeviceTestAllocationCounter;
}

// Does nothing; the installer takes the hooks as a pair.
void audioDeviceTestFreeHook (const volatile void*) {}
#endif

// Gives each test a fresh device with two named channels per direction, matching the two inputs
// and outputs of AudioDeviceTestBuffers, and an audio thread to drive it.
class PalvoSDKAudioDeviceTest : public EngineModelTest
{
protected:
    PalvoSDKAudioDeviceTest()
    {
        for (auto* name : { "in 1", "in 2" })
            device.inputChannels.append (new AudioDeviceChannel (name), false);

        for (auto* name : { "out 1", "out 2" })
            device.outputChannels.append (new AudioDeviceChannel (name), false);
    }

    AudioDeviceChannel& inputChannel (int i)    { return *device.inputChannels.getTypedElement (i); }
    AudioDeviceChannel& outputChannel (int i)   { return *device.outputChannels.getTypedElement (i); }

    /** Runs passes of buffers through the device on the audio thread. */
    void runPasses (AudioDeviceTestBuffers& buffers, int count)
    {
        // All passes run in one job, so buffers.out holds the result of the last one only.
        audio.run ([&] { for (int i = 0; i < count; ++i) buffers.pass (device); });
    }

    StandardAudioDevice device;
    // Declared after device, so it is destroyed first: its thread has been joined before the
    // device goes.
    AudioDeviceTestThread audio;
};

//==============================================================================
TEST_F (PalvoSDKAudioDeviceTest, GainsScaleWhatClientsAndMetersSeeAndMuteSilencesEverything)
{
    // A block of 64 is exactly one buffer of this test, so every pass completes one block and the
    // meters show that very pass.
    device.samplesBlockSize.setValue (64);
    device.updateDevice();      // the block size reaches the callbacks
    AudioDeviceTestRecorder client;
    device.addClient (&client);

    // Expected values follow the gains: an input of 0.8 at gain 0.5 reaches client and meter as
    // 0.4, and the client's 0.25 at output gain 2 leaves as 0.5.
    struct Case { const char* what; double inputGain, outputGain; float clientInput, output, inputMeter, outputMeter; };
    const Case cases[] =
    {
        { "unity",            1.0, 1.0, 0.8f,  0.25f, 0.8f,  0.25f },
        { "input halved",     0.5, 1.0, 0.4f,  0.25f, 0.4f,  0.25f },
        { "input silenced",   0.0, 1.0, 0.0f,  0.25f, 0.0f,  0.25f },
        { "output doubled",   1.0, 2.0, 0.8f,  0.5f,  0.8f,  0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        device.inputGain.setValue (c.inputGain);
        device.outputGain.setValue (c.outputGain);
        AudioDeviceTestBuffers buffers (64, 0.8f, -0.4f);
        // Samples 0 and 1 of input 0 differ, so the meter's peak-to-peak is the input's level.
        buffers.in[0][1] = 0.0f;
        const auto before = client.calls;
        runPasses (buffers, 1);
        // Analysis happens here on the test's thread, not during the pass; without this call the
        // meters would still show the previous case.
        device.updateDevice();

        EXPECT_EQ (client.calls, before + 1);
        EXPECT_TRUE (client.sawPassThrough);
        EXPECT_TRUE (client.sawClearOutputs) << "clients write into zeroed outputs";
        ASSERT_EQ (client.firstInputs.size(), 2u);
        EXPECT_FLOAT_EQ (client.firstInputs[0], c.clientInput);
        // The last sample of the last channel, so a gain applied to only part of the buffers would
        // show.
        EXPECT_FLOAT_EQ (buffers.out[1][63], c.output);
        // With input 0 at 0.8 except for one zero sample, the swing at gain 0.5 is 0.4 - 0 = 0.4.
        EXPECT_NEAR (inputChannel (0).vuMeter.intensity.getValue(), c.inputMeter, 1e-6);
        // The outputs are constant: the output meter sees the final level through the waveform.
        ASSERT_EQ (outputChannel (1).waveform.values.getNumElements(), 64u);
        EXPECT_FLOAT_EQ (outputChannel (1).waveform.values.getElements()[0], c.outputMeter);
    }

    // Undoes the gains of the last case, so that mute alone explains the silence that follows.
    device.inputGain.setValue (1.0);
    device.outputGain.setValue (1.0);
    device.mute.setValue (true);
    // Constant channels have a swing of 0, so a meter that followed these blocks would fall from
    // 0.8 to 0.
    AudioDeviceTestBuffers loud (64, 0.9f, -0.9f);
    const auto callsBeforeMute = client.calls;
    // Still 0.5 from the case with the doubled output.
    const auto waveformBefore = outputChannel (1).waveform.values.getElements()[0];
    runPasses (loud, 3);
    device.updateDevice();

    EXPECT_EQ (client.calls, callsBeforeMute) << "no client runs while muted";
    EXPECT_EQ (loud.out[0], std::vector<float> (64, 0.0f));
    EXPECT_EQ (loud.out[1], std::vector<float> (64, 0.0f));
    EXPECT_NEAR (inputChannel (0).vuMeter.intensity.getValue(), 0.8, 1e-6) << "the meters keep the last block";
    EXPECT_EQ (outputChannel (1).waveform.values.getElements()[0], waveformBefore);

    // The client is a local and is destroyed before the fixture's device, so it is detached first.
    device.removeClient (&client);
}

TEST_F (PalvoSDKAudioDeviceTest, BlocksOfAFixedSizeCompleteAcrossBuffersAndANewSizeDropsThePartialBlock)
{
    // Driven directly on the test's thread, with no device in between, so the buffer lengths and
    // the block boundaries are fully under control.
    AudioDeviceTestBlockCounter counter;
    counter.setBlockSize (1024);

    // Feeds one input channel and no outputs. Only the first sample carries the mark `first`, so a
    // block that starts at a buffer's start can be traced to its call; numSamples must be at least
    // 1.
    auto feed = [&] (size_t numSamples, float first)
    {
        std::vector<float> samples (numSamples, 0.0f);
        samples[0] = first;
        const float* inputs[] = { samples.data() };
        counter.processAudio (inputs, 1, 0, nullptr, 0, 0, numSamples, 0.0);
    };

    for (int call = 1; call <= 8; ++call)
    {
        feed (256, (float) call);
        // Four buffers of 256 make 1024, and the integer division follows that: 0 blocks after
        // call 3, 1 after call 4, 2 after call 8.
        EXPECT_EQ (counter.lengths.size(), (size_t) (call / 4)) << "call " << call;
    }
    // The blocks begin with the buffers of calls 1 and 5.
    EXPECT_EQ (counter.firstSamples, (std::vector<float> { 1.0f, 5.0f }));

    AudioDeviceTestBlockCounter carried;
    carried.setBlockSize (1024);
    // Each sample holds its own index in the buffer, so the first sample of a block gives the
    // offset at which it was cut.
    std::vector<float> ramp (1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i;
    const float* rampInputs[] = { ramp.data() };

    carried.processAudio (rampInputs, 1, 0, nullptr, 0, 0, 1000, 0.0);
    EXPECT_TRUE (carried.lengths.empty());
    carried.processAudio (rampInputs, 1, 0, nullptr, 0, 0, 1000, 0.0);
    EXPECT_EQ (carried.lengths.size(), 1u);
    // 2000 samples fed less one block of 1024 leaves 976.
    EXPECT_EQ (carried.numBufferedSamples, 976) << "the rest waits for the next buffer";
    carried.processAudio (rampInputs, 1, 0, nullptr, 0, 0, 1000, 0.0);
    ASSERT_EQ (carried.lengths.size(), 2u);
    // The second block begins at sample 1024 of the stream, which is index 1024 - 1000 = 24 of the
    // second buffer.
    EXPECT_EQ (carried.firstSamples[1], 24.0f) << "the second block starts where the first ended";

    // A new size drops what was buffered: the next block is made of new samples only.
    counter.setBlockSize (1024);
    // Leaves a partial block marked 1. Were it kept through the change to 300, the next 200
    // samples would already complete a block, and that block would start with 1.
    feed (256, 1.0f);
    counter.setBlockSize (300);
    feed (200, 42.0f);
    feed (200, 43.0f);
    // Two blocks from the loop and one of 300 out of the 400 new samples; 100 samples stay behind.
    ASSERT_EQ (counter.lengths.size(), 3u);
    EXPECT_EQ (counter.lengths.back(), 300u);
    EXPECT_EQ (counter.firstSamples.back(), 42.0f);

    // One buffer can complete several blocks.
    counter.setBlockSize (100);
    feed (1000, 0.0f);
    // 1000 samples give ten blocks of 100 on top of the three. Had the 100 samples left from the
    // size of 300 survived the change, there would be eleven more.
    EXPECT_EQ (counter.lengths.size(), 13u);
}

TEST_F (PalvoSDKAudioDeviceTest, MetersShowThePeakToPeakOfTheLastBlockAndKeepClipping)
{
    // An update before any pass has nothing to analyse: the meter goes to full scale, the curves
    // are empty and clipping stays off.
    device.updateDevice();
    EXPECT_EQ (inputChannel (0).vuMeter.intensity.getValue(), 1.0) << "no block yet";
    EXPECT_EQ (inputChannel (0).waveform.values.getNumElements(), 0u);
    EXPECT_EQ (inputChannel (0).spectrum.values.getNumElements(), 0u);
    EXPECT_FALSE (inputChannel (0).vuMeter.clipping.getValue());

    device.samplesBlockSize.setValue (128);
    device.updateDevice();
    // Input 0 is silent apart from the two peaks set below, and input 1 is constant, so one block
    // covers both a wide swing and none.
    AudioDeviceTestBuffers wide (128, 0.0f, 0.1f);
    wide.in[0][5] = -0.6f;
    wide.in[0][90] = 0.5f;
    runPasses (wide, 1);
    device.updateDevice();

    // 0.5 - (-0.6) = 1.1; the tolerance covers float rounding.
    EXPECT_NEAR (inputChannel (0).vuMeter.intensity.getValue(), 1.1, 1e-6);
    EXPECT_TRUE (inputChannel (0).vuMeter.clipping.getValue());
    EXPECT_EQ (inputChannel (1).vuMeter.intensity.getValue(), 0.0) << "a constant channel has no swing";
    EXPECT_FALSE (inputChannel (1).vuMeter.clipping.getValue());
    ASSERT_EQ (inputChannel (0).waveform.values.getNumElements(), 128u);
    // The waveform holds the samples themselves in order, one value for each sample of the block.
    EXPECT_EQ (inputChannel (0).waveform.values.getElements()[5], -0.6f);
    ASSERT_EQ (inputChannel (1).spectrum.values.getNumElements(), 64u) << "half the block's length";
    // A constant block: all its energy in the constant term.
    EXPECT_NEAR (inputChannel (1).spectrum.values.getElements()[0], std::log10 (std::pow (128 * 0.1, 2) + 1) / 10, 1e-5);
    // Entry 0 is log10 (12.8 * 12.8 + 1) / 10, about 0.222. A constant signal has no energy in the
    // other terms, where the same formula gives log10 (0 + 1) / 10 = 0.
    EXPECT_NEAR (inputChannel (1).spectrum.values.getElements()[9], 0.0, 1e-5);
    // No client is attached, so the output block consists of the zeros the device wrote.
    EXPECT_EQ (outputChannel (0).spectrum.values.getElements()[3], 0.0f) << "silence";

    device.spectrumWindowing.setValue (AudioSpectrumWindow::hanning);
    // No pass comes between the change and this update: the block kept from the last pass is
    // analysed again with the new window.
    device.updateDevice();
    // One weight for each sample of the block.
    EXPECT_EQ (device.inputCallback->spectrumAnalyzer.windowTable.size(), 128u);
    // Hann weights lie between 0 and 1, so the weighted sum falls below 12.8 and the constant term
    // below 0.222. The margin of 0.01 keeps mere rounding from passing as an effect.
    EXPECT_LT (inputChannel (1).spectrum.values.getElements()[0], std::log10 (std::pow (128 * 0.1, 2) + 1) / 10 - 0.01)
        << "the window weighs the samples";

    AudioDeviceTestBuffers quiet (128, 0.0f, 0.0f);
    quiet.in[0][3] = 0.2f;
    runPasses (quiet, 1);
    device.updateDevice();
    // The meter follows the new block down from 1.1 to 0.2, while the clipping flag checked next
    // stays set.
    EXPECT_NEAR (inputChannel (0).vuMeter.intensity.getValue(), 0.2, 1e-6);
    EXPECT_TRUE (inputChannel (0).vuMeter.clipping.getValue()) << "the device never clears clipping";

    // Switching the curves off empties them at the next update, so no stale waveform stays on
    // show.
    device.computeWaveformAndSpectrum.setValue (false);
    quiet.in[0][3] = 0.3f;
    runPasses (quiet, 1);
    device.updateDevice();
    EXPECT_NEAR (inputChannel (0).vuMeter.intensity.getValue(), 0.3, 1e-6) << "the meters still follow";
    EXPECT_EQ (inputChannel (0).waveform.values.getNumElements(), 0u);
    EXPECT_EQ (inputChannel (0).spectrum.values.getNumElements(), 0u);

    // A channel the last block did not have reads as full scale with empty curves.
    device.inputChannels.append (new AudioDeviceChannel ("in 3"), false);
    device.updateDevice();
    // The block had two channels, so the third gets the same reading as a device before its first
    // block.
    EXPECT_EQ (inputChannel (2).vuMeter.intensity.getValue(), 1.0);
}

TEST_F (PalvoSDKAudioDeviceTest, TheFrameUpdateAnalysesOnlyAnOpenDeviceAndTheWaveformSignalsOnlyNewSamples)
{
    device.samplesBlockSize.setValue (32);
    // Besides passing on the block size, this update finds no block and sets the meters to 1.0,
    // the value the closed device is expected to keep below.
    device.updateDevice();
    AudioDeviceTestBuffers buffers (32, 0.0f, 0.0f);
    buffers.in[0][0] = 0.5f;
    runPasses (buffers, 1);

    FrameInformation frame;
    device.update (frame);
    // The finished block has a swing of 0.5, so a 1.0 here means that the frame update left it
    // alone.
    EXPECT_EQ (inputChannel (0).vuMeter.intensity.getValue(), 1.0) << "a closed device is not analysed";

    // initialized is what makes the device count as open for the frame update.
    device.initialized.setValue (true);
    device.update (frame);
    EXPECT_EQ (inputChannel (0).vuMeter.intensity.getValue(), 0.5);

    struct Spy : zek::View
    {
        void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
        int changes = 0;
    } spy;
    // Attached only after the first analysis, so the view counts nothing but the changes from
    // later updates.
    inputChannel (0).waveform.values.addView (&spy);
    device.update (frame);
    EXPECT_EQ (spy.changes, 0) << "the same block again changes nothing";

    // 0.25 lies between 0 and 0.5, so the swing stays 0.5 and only the samples differ: the signal
    // must come from the waveform's values.
    buffers.in[0][1] = 0.25f;
    runPasses (buffers, 1);
    device.update (frame);
    EXPECT_GT (spy.changes, 0);
    // The view is a local of the test and must leave the list before it is destroyed.
    inputChannel (0).waveform.values.removeView (&spy);
}

TEST_F (PalvoSDKAudioDeviceTest, AClientAddedTwiceRunsTwiceAndOneRemovalLeavesOne)
{
    AudioDeviceTestRecorder client;
    device.addClient (&client);
    device.addClient (&client);
    AudioDeviceTestBuffers buffers (16, 0.0f, 0.0f);
    runPasses (buffers, 1);
    EXPECT_EQ (client.calls, 2);
    // The recorder adds 0.25 on each run, and 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ (buffers.out[0][0], 0.5f) << "both runs wrote";

    // Takes off one of the two entries, so the next pass adds a single call: 2 + 1 = 3.
    device.removeClient (&client);
    runPasses (buffers, 1);
    EXPECT_EQ (client.calls, 3);

    device.removeClient (&client);
    device.removeClient (&client);      // not attached: nothing happens
    runPasses (buffers, 1);
    EXPECT_EQ (client.calls, 3);
}

TEST_F (PalvoSDKAudioDeviceTest, ClientsAttachToTheEngineOutputOnceOneIsSelectedAndForgetADestroyedDevice)
{
    auto engine = std::make_unique<Engine>();
    auto* client = new AudioDeviceTestClientDevice (true);
    engine->devices.append (client, false);

    EXPECT_FALSE (client->connect()) << "no audio output selected";
    EXPECT_EQ (client->device.get(), nullptr);

    auto output = std::make_unique<StandardAudioDevice>();
    // Selecting a device does not attach the client by itself; connect looks up the selection and
    // does that.
    engine->configuration.audioOutput.devicePointer.set (output.get(), false);
    EXPECT_TRUE (client->connect());
    EXPECT_EQ (client->device.get(), output.get());
    EXPECT_TRUE (client->connect()) << "connecting again keeps one attachment";

    AudioDeviceTestBuffers buffers (8, 0.0f, 0.0f);
    audio.run ([&] { buffers.pass (*output); });
    // The count proves the single attachment; the output would be 0.5 after two runs as well.
    EXPECT_EQ (client->calls, 1);
    EXPECT_EQ (buffers.out[0][7], 0.5f);

    // Another selected device takes the client over.
    StandardAudioDevice other;
    engine->configuration.audioOutput.devicePointer.set (&other, false);
    EXPECT_TRUE (client->connect());
    EXPECT_EQ (client->device.get(), &other);
    // connect moves the client: it leaves the old device's list when it joins the new one, so it
    // never runs on both.
    EXPECT_TRUE (output->clients.empty());
    EXPECT_EQ (other.clients.size(), 1u);
    engine->configuration.audioOutput.devicePointer.set (output.get(), false);
    EXPECT_TRUE (client->connect());
    EXPECT_TRUE (other.clients.empty());

    client->disconnect();
    EXPECT_EQ (client->device.get(), nullptr);
    audio.run ([&] { buffers.pass (*output); });
    // The pass after disconnect adds no call.
    EXPECT_EQ (client->calls, 1);

    // An input client goes to the input configuration's device, which is not selected.
    AudioDeviceTestClientDevice inputClient (false);
    // The parent is enough for the client to find the engine; it need not be in the engine's
    // device list.
    inputClient.setParent (engine.get());
    EXPECT_FALSE (inputClient.connect());

    // A client that goes away while attached leaves the device's list.
    {
        AudioDeviceTestClientDevice shortLived (true);
        shortLived.setParent (engine.get());
        EXPECT_TRUE (shortLived.connect());
        // The other client was disconnected above, so the single entry is the short-lived one.
        EXPECT_EQ (output->clients.size(), 1u);
    }
    EXPECT_TRUE (output->clients.empty());

    EXPECT_TRUE (client->connect());
    output.reset();     // destroyed with the client attached
    // Destroying the device clears the client's pointer, so none is left dangling, and the next
    // connect finds no output to use.
    EXPECT_EQ (client->device.get(), nullptr);
    EXPECT_FALSE (client->connect());
}

TEST_F (PalvoSDKAudioDeviceTest, ClientsComeAndGoWhileTheAudioThreadRuns)
{
    std::atomic<bool> running { true };
    // A thread of its own instead of the fixture's audio member, because run would block this test
    // until the job had ended, and the passes must overlap with the changes to the list.
    std::thread audioThread ([&]
    {
        AudioDeviceTestBuffers buffers (64, 0.1f, 0.2f);

        while (running.load())
            buffers.pass (device);
    });

    AudioDeviceTestRecorder clients[2];

    for (int i = 0; i < 10000; ++i)
    {
        // Each turn attaches and detaches the same client, so the list swings between empty and
        // one entry while passes go through the device.
        device.addClient (&clients[i % 2]);
        device.removeClient (&clients[i % 2]);
    }

    device.addClient (&clients[0]);
    while (clients[0].calls == 0)
        std::this_thread::yield();

    // Must come before the join, or the thread would never leave its loop.
    running = false;
    audioThread.join();
    // The audio thread has ended, so the list can be read here without a concurrent pass.
    EXPECT_TRUE (device.clients.size() == 1 && device.clients[0] == &clients[0]);
}

TEST_F (PalvoSDKAudioDeviceTest, ProcessingAllocatesNothingOnceTheShapesAreSteady)
{
    AudioDeviceTestRecorder client;
    device.addClient (&client);
    // Both gains differ from 1, so the measured passes do scale the samples on both sides.
    device.inputGain.setValue (0.5);
    device.outputGain.setValue (2.0);
    // 256 is no multiple of the buffer length 100, so blocks complete in the middle of a buffer
    // and leave a remainder to carry over.
    device.samplesBlockSize.setValue (256);
    device.updateDevice();
    AudioDeviceTestBuffers buffers (100, 0.3f, -0.3f);
    // 800 samples complete three blocks of 256 and leave 32, so the first-time allocations of
    // buffers, blocks and the recorder's vector fall before the counting starts.
    runPasses (buffers, 8);     // shapes settle, blocks complete

    // Comparing the storage addresses shows a reallocation of the gain buffers in builds without
    // the allocation hooks too.
    const auto* inputStorage = device.inputGainBuffer.getStorage();
    const auto* outputStorage = device.outputGainBuffer.getStorage();
    int allocations = 0;

   #if PALVO_AUDIO_DEVICE_TEST_COUNTS_ALLOCATIONS
    // Static, so the hooks are installed once in the process even if the test is repeated; the
    // installer returns 0 when it fails.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks (audioDeviceTestMallocHook, audioDeviceTestFreeHook) != 0;
    ASSERT_TRUE (hooked);
    // Has to run on the audio thread, because the counter pointer is thread-local. Allocations of
    // the test's own thread, such as those for handing over a job, are not counted.
    audio.run ([&] { audioDeviceTestAllocationCounter = &allocations; });
   #endif

    // 4000 samples and the 32 left over make 15 more blocks.
    runPasses (buffers, 40);       // several blocks complete and are stored

   #if PALVO_AUDIO_DEVICE_TEST_COUNTS_ALLOCATIONS
    audio.run ([&] { audioDeviceTestAllocationCounter = nullptr; });
   #endif

    // Says something only in builds with the hooks; elsewhere the count stays 0 and the storage
    // checks carry the test.
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (device.inputGainBuffer.getStorage(), inputStorage);
    EXPECT_EQ (device.outputGainBuffer.getStorage(), outputStorage);
    EXPECT_EQ (client.calls, 48);
    device.removeClient (&client);
}

TEST_F (PalvoSDKAudioDeviceTest, PeakToPeakIsTheSwingOfTheSamples)
{
    struct Case { std::vector<float> samples; double expected; };
    // Differences are taken in float and then widened, so they can be compared exactly. The
    // all-positive and all-negative cases catch a search that starts from 0: it would give 0.3
    // instead of 0.2, and 1.0 instead of 0.75.
    const Case cases[] =
    {
        { { 0.7f }, 0.0 },
        { { -0.6f, 0.5f }, (double) (0.5f - -0.6f) },
        { { 0.1f, 0.3f, 0.2f }, (double) (0.3f - 0.1f) },
        { { -1.0f, -0.25f, -0.5f }, 0.75 },
        { { 2.0f, -2.0f }, 4.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (computePeakToPeak (c.samples.data(), c.samples.size()), c.expected);
}

TEST_F (PalvoSDKAudioDeviceTest, TheAudioClassesDeclareTheirVariablesInOrder)
{
    auto* audioClass = zek::findClass ("AudioDevice");
    auto* standardClass = zek::findClass ("StandardAudioDevice");
    ASSERT_NE (audioClass, nullptr);
    ASSERT_NE (standardClass, nullptr);
    // The class is registered but cannot be instantiated by name.
    EXPECT_EQ (create ("AudioDevice"), nullptr);

    // Returns the names of the class's variables in declaration order, separated by blanks, and
    // adds those that are read-only to the given array.
    auto declaredNames = [] (zek::Class& cls, juce::StringArray& readOnly)
    {
        juce::StringArray names;

        for (int i = 0; i < cls.getNumVariables(); ++i)
            if (auto* declaration = cls.getVariableDeclarationAt (i))
            {
                names.add (declaration->getName());

                if (declaration->isReadOnly())
                    readOnly.add (declaration->getName());
            }

        return names.joinIntoString (" ");
    };
    juce::StringArray readOnly, standardReadOnly;
    // Compares the end only, so the variables that come before these, such as inherited ones, may
    // change without breaking the test.
    EXPECT_TRUE (declaredNames (*audioClass, readOnly).endsWith ("mute bufferSize availableBufferSizes sampleRate availableSampleRates computeWaveformAndSpectrum "
                                                                 "inputChannels outputChannels inputLatencyInSamples outputLatencyInSamples "
                                                                 "inputGain outputGain"));
    EXPECT_TRUE (readOnly.contains ("inputChannels") && readOnly.contains ("outputLatencyInSamples"));
    EXPECT_FALSE (readOnly.contains ("inputGain") || readOnly.contains ("computeWaveformAndSpectrum"));
    EXPECT_TRUE (declaredNames (*standardClass, standardReadOnly).endsWith ("outputGain samplesBlockSize spectrumWindowing"));
    EXPECT_FALSE (readOnly.contains ("bufferSize") || readOnly.contains ("sampleRate"));
    // Not creatable by name either, although C++ code can construct one, as `fresh` below does.
    EXPECT_EQ (create ("StandardAudioDevice"), nullptr);

    auto channel = createAs<AudioDeviceChannel> ("AudioDeviceChannel");
    ASSERT_NE (channel, nullptr);
    // A new channel reads 0; the 1.0 of a missing block comes only from a device update.
    EXPECT_EQ (channel->vuMeter.intensity.getValue(), 0.0);
    EXPECT_EQ (channel->waveform.getFixedVerticalRange()->begin, -1.0);
    EXPECT_EQ (channel->spectrum.getFixedVerticalRange()->end, 1.0);
    EXPECT_NE (createAs<PPMVuMeter> ("PPMVuMeter"), nullptr);

    StandardAudioDevice fresh;
    EXPECT_TRUE (fresh.computeWaveformAndSpectrum.getValue());
    EXPECT_EQ (fresh.inputGain.getValue(), 1.0);
    EXPECT_EQ (fresh.samplesBlockSize.getValue(), 1024);
    // The callbacks start with the device's default, so no update is needed for the two to agree.
    EXPECT_EQ (fresh.inputCallback->blockSize.getValue(), 1024);
    EXPECT_TRUE (fresh.inputCallback->isInput);
    EXPECT_FALSE (fresh.outputCallback->isInput);

    // The buffer size reads its choices from the device it belongs to.
    fresh.availableBufferSizes.append (new zek::PositiveInteger (256), false);
    fresh.availableBufferSizes.append (new zek::PositiveInteger (512), false);
    fresh.bufferSize.setValue ("500");
    // 500 is not among the choices 256 and 512 and resolves to 512.
    EXPECT_EQ (fresh.bufferSize.getBufferSize(), 512);

    // A block size beyond reason from a configuration is bounded before the audio thread allocates.
    fresh.samplesBlockSize.setValue (std::numeric_limits<juce::int32>::max());
    // The bound takes effect when the update hands the size to the callbacks.
    fresh.updateDevice();
    EXPECT_EQ (fresh.inputCallback->blockSize.getValue(), FixedSizeAudioDeviceCallback::maximumBlockSize);
}

} // namespace
} // namespace palvo::enginetest

#undef PALVO_AUDIO_DEVICE_TEST_COUNTS_ALLOCATIONS
