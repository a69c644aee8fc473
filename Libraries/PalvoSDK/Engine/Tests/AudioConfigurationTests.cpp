/*
 * Checks the audio configuration values: buffer sizes and sample rates that read as the nearest
 * available one, identifiers that compare without their channel counts, and channel choices taken
 * from an engine's audio input. The fixture registers a few test classes that play a device's
 * settings, a device, its factory and another kind of identifier. The size and rate tests fill the
 * holder's lists, set a text and read the number back; the choice test has a device made for the
 * engine and reads its channel names.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/AudioDeviceInformation.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/AudioInputChannelChoice.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** Stands for an audio device: a buffer size and a sample rate beside the values they may take. */
class AudioConfigurationsTestHolder : public zek::Object
{
public:
    AudioConfigurationsTestHolder()
    {
        // The values find their available lists through the object that holds them. Without this
        // parent they would offer nothing, as the loose values in the tests do.
        for (auto* variable : std::initializer_list<zek::Object*> { &bufferSize, &availableBufferSizes, &sampleRate, &availableSampleRates })
            variable->setParent (this);
    }

    // Empties the list first, so a second call replaces the sizes instead of adding to them.
    void setSizes (std::initializer_list<int> sizes)
    {
        availableBufferSizes.clear (false);

        for (auto size : sizes)
            availableBufferSizes.append (new zek::PositiveInteger (size), false);
    }

    void setRates (std::initializer_list<double> rates)
    {
        availableSampleRates.clear (false);

        for (auto rate : rates)
            availableSampleRates.append (new zek::Frequency (rate), false);
    }

    AudioDeviceBufferSize bufferSize;
    zek::OwnedVector<zek::PositiveInteger> availableBufferSizes;
    AudioDeviceSampleRate sampleRate;
    zek::OwnedVector<zek::Frequency> availableSampleRates;
};

/** A device that publishes named input channels the way audio devices do; its factory
    ("Audio Channels Test") makes it with the channels "Left" and "Right". */
class AudioConfigurationsTestInputDevice : public ControlDevice
{
public:
    AudioConfigurationsTestInputDevice()     { inputChannels.setParent (this); }

    zek::OwnedVector<zek::NameableObject> inputChannels;
};

class AudioConfigurationsTestFactory : public DeviceFactory
{
public:
    // The identifier in the last test must carry this same text, since that is what leads from the
    // identifier to this factory.
    juce::String getDeviceTypeName() const override    { return "Audio Channels Test"; }

    // Ignores the identifier and the graphics context: whatever the device is called, it has the
    // same two channels, in this order.
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override
    {
        auto* device = new AudioConfigurationsTestInputDevice();

        for (auto* channelName : { "Left", "Right" })
            device->inputChannels.append (new zek::NameableObject (channelName), false);

        return device;
    }
};

/** A kind of audio identifier with nothing of its own: the same variables, another class. */
class AudioConfigurationsTestCardIdentifier : public AudioDeviceIdentifier
{
public:
    // Takes the same arguments as the "stereo" identifier it is compared with, so that only the
    // class can tell the two apart.
    AudioConfigurationsTestCardIdentifier() : AudioDeviceIdentifier (nullptr, "Sound Card") {}
};

// Declares no variables of its own, which keeps the variable count equal to the base's; the
// identifier test asserts that before it compares.
class AudioConfigurationsTestCardIdentifierClass : public zek::CppClassOf<AudioConfigurationsTestCardIdentifier, AudioConfigurationsTestCardIdentifierClass>
{ public: AudioConfigurationsTestCardIdentifierClass() : CppClassOf ({ "AudioDeviceIdentifier", false, {}, {} }) {} };
class AudioConfigurationsTestHolderClass : public zek::CppClassOf<AudioConfigurationsTestHolder, AudioConfigurationsTestHolderClass>
{
public:
    // The names given here are the keys that loadHolder's texts use, such as bufferSize and
    // sampleRate, so renaming one means changing those texts too.
    AudioConfigurationsTestHolderClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (AudioConfigurationsTestHolder, bufferSize, "AudioDeviceBufferSize", false),
                          ZEK_VARIABLE (AudioConfigurationsTestHolder, availableBufferSizes, "OwnedVector(PositiveInteger)", true),
                          ZEK_VARIABLE (AudioConfigurationsTestHolder, sampleRate, "AudioDeviceSampleRate", false),
                          ZEK_VARIABLE (AudioConfigurationsTestHolder, availableSampleRates, "OwnedVector(Frequency)", true) } }) {}
};
class AudioConfigurationsTestInputDeviceClass : public zek::CppClassOf<AudioConfigurationsTestInputDevice, AudioConfigurationsTestInputDeviceClass>
{
public:
    AudioConfigurationsTestInputDeviceClass()
        : CppClassOf ({ "ControlDevice", false, {},
                        { ZEK_VARIABLE (AudioConfigurationsTestInputDevice, inputChannels, "OwnedVector(NameableObject)", true) } }) {}
};
class AudioConfigurationsTestFactoryClass : public zek::CppClassOf<AudioConfigurationsTestFactory, AudioConfigurationsTestFactoryClass>
{
public:
    // The deviceClass attribute has to match the name under which the fixture registers the
    // device's class.
    AudioConfigurationsTestFactoryClass()
        : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "AudioConfigurationsTestInputDevice" } }, {} }) {}
};

class PalvoSDKAudioConfigurationsTest : public EngineModelTest
{
protected:
    // A destructor's body runs before any member is destroyed, so the engine also goes before the
    // holder and the context, whatever the order of declaration.
    ~PalvoSDKAudioConfigurationsTest() override
    {
        // The devices and factories go before their classes.
        engine.reset();
    }

    // Declared first and so destroyed last: the holder below is an instance of one of these
    // classes and must be gone before they are.
    ScopedTestClasses classes { "AudioConfigurationsTestClasses",
                                { zek::registerClass<AudioConfigurationsTestHolderClass> ("AudioConfigurationsTestHolder"),
                                  zek::registerClass<AudioConfigurationsTestCardIdentifierClass> ("AudioConfigurationsTestCardIdentifier"),
                                  zek::registerClass<AudioConfigurationsTestInputDeviceClass> ("AudioConfigurationsTestInputDevice"),
                                  zek::registerClass<AudioConfigurationsTestFactoryClass> ("AudioConfigurationsTestFactory") } };
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    zek::ToStringExecutionContext context;
    // GoogleTest makes a new fixture for each test, so the lists start empty and nothing carries
    // over from one test to the next.
    AudioConfigurationsTestHolder holder;

    static juce::StringArray choicesOf (const zek::ConfigurableString& value)
    {
        // Starts with an entry that no value offers. A getChoices that only appended, or returned
        // early without clearing, would leave "stale" behind and fail the checks for an empty
        // list.
        juce::StringArray choices { "stale" };
        value.getChoices (choices);
        return choices;
    }

    bool loadHolder (const juce::String& text)
    {
        return zek::loadObjectFromState (holder, context, zek::State::readFromText (context, text, "holder"), false);
    }
};

//==============================================================================
TEST_F (PalvoSDKAudioConfigurationsTest, AudioConfigurationClassesDeclareTheirBasesAndVariables)
{
    using zek::declarationstest::ExpectedClass;

    // AudioInputConfiguration is expected to show the same five variables as its base,
    // AudioDeviceConfiguration, so a variable added to the base belongs in both rows.
    const ExpectedClass table[] =
    {
        { "AudioDeviceBufferSize",   "ConfigurableString", false, {} },
        { "AudioDeviceSampleRate",   "ConfigurableString", false, {} },
        { "AudioInputChannelChoice", "ConfigurableString", false, {} },
        { "AudioDeviceInformation",  "Object", false, { { "inputChannels", "StringVector" }, { "outputChannels", "StringVector" } } },
        { "AudioDeviceIdentifier",   "DeviceIdentifier", false,
          { { "factory", "String" }, { "numInputChannels", "PositiveInteger" }, { "numOutputChannels", "PositiveInteger" } } },
        { "AudioDeviceConfiguration", "DeviceConfiguration", true,
          { { "name", "String" }, { "deviceIdentifier", "OwnedPointer(DeviceIdentifier)" }, { "devicePointer", "WeakPointer(Device)" },
            { "networkSharing", "DeviceNetworkSharingMode" }, { "deviceVariables", "State" } } },
        { "AudioInputConfiguration", "AudioDeviceConfiguration", false,
          { { "name", "String" }, { "deviceIdentifier", "OwnedPointer(DeviceIdentifier)" }, { "devicePointer", "WeakPointer(Device)" },
            { "networkSharing", "DeviceNetworkSharingMode" }, { "deviceVariables", "State" } } },
    };

    for (auto& row : table)
        zek::declarationstest::expectDeclaration (row);

    auto* choiceClass = zek::findClass ("AudioInputChannelChoice");
    // An ASSERT ends the test here, so the next line cannot call through a null pointer; the
    // checks after each createAs do the same.
    ASSERT_NE (choiceClass, nullptr);
    EXPECT_EQ (choiceClass->getStringAttribute ("friendlyName", {}), "Audio-in Channel selector");

    // Made by name, the values start empty and the counts at 0, each variable owned by its object.
    auto information = createAs<AudioDeviceInformation> ("AudioDeviceInformation");
    ASSERT_NE (information, nullptr);
    EXPECT_EQ (information->inputChannels.getParent(), information.get());
    EXPECT_EQ (information->outputChannels.getNumElements(), 0);

    auto identifier = createAs<AudioDeviceIdentifier> ("AudioDeviceIdentifier");
    ASSERT_NE (identifier, nullptr);
    EXPECT_EQ (identifier->numInputChannels.getValue(), 0);
    EXPECT_EQ (identifier->numOutputChannels.getParent(), identifier.get());

    for (auto* name : { "AudioDeviceBufferSize", "AudioDeviceSampleRate", "AudioInputChannelChoice" })
    {
        auto value = createAs<zek::ConfigurableString> (name);
        ASSERT_NE (value, nullptr) << name;
        EXPECT_TRUE (value->get().isEmpty()) << name;
    }
}

TEST_F (PalvoSDKAudioConfigurationsTest, ABufferSizeReadsAsTheNearestAvailableSizeAndOffersThemAll)
{
    // The order of sizes matters, because it settles ties.
    struct Case { const char* text; std::vector<int> sizes; int expected; };
    // 500 is 244 away from 256, 12 from 512 and 524 from 1024, so it reads as 512. 384 is 128 away
    // from both 256 and 512, so whichever is listed first stays. A text without digits counts as
    // 0, which is nearest to 64. Leading spaces, a plus sign and trailing words do not hinder
    // reading, and numbers too large for 32 bits stop at the limit instead of wrapping.
    const Case cases[] =
    {
        { "500",        { 256, 512, 1024 }, 512 },
        { "384",        { 256, 512 },       256 },    // a tie: the first wins
        { "384",        { 512, 256 },       512 },
        { "777",        {},                 777 },    // nothing available: the text's own number
        { "no digits",  {},                 0 },
        { "no digits",  { 64, 128 },        64 },
        { "  +128 smp", { 64, 128 },        128 },
        { "-5",         {},                 -5 },
        { "100",        { 0, 512 },         100 },    // the nearest is 0: the text's own number
        { "99999999999999999999", {},       std::numeric_limits<juce::int32>::max() },
        { "-99999999999999999999", {},      std::numeric_limits<juce::int32>::min() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Fills the list by hand because setSizes takes an initializer_list, which cannot be made
        // from the case's vector.
        holder.availableBufferSizes.clear (false);

        for (auto size : c.sizes)
            holder.availableBufferSizes.append (new zek::PositiveInteger (size), false);

        // Nothing is notified, so getBufferSize has to give the right answer from the text and the
        // list as they stand.
        holder.bufferSize.set (c.text, zek::Notify::no);
        EXPECT_EQ (holder.bufferSize.getBufferSize(), c.expected);
    }

    holder.setSizes ({ 256, 512, 1024 });
    // The choices keep the order of the list.
    EXPECT_EQ (choicesOf (holder.bufferSize), juce::StringArray ({ "256", "512", "1024" }));

    // Held by anything that does not declare the sizes, the value offers nothing and reads as its number.
    AudioDeviceBufferSize loose;
    loose.set ("500", zek::Notify::no);
    EXPECT_TRUE (choicesOf (loose).isEmpty());
    EXPECT_EQ (loose.getBufferSize(), 500);
}

TEST_F (PalvoSDKAudioConfigurationsTest, ASampleRateReadsAsTheNearestAvailableRateAndOffersTheirTexts)
{
    struct Case { const char* text; std::vector<double> rates; double expected; };
    // 46000 is 1900 away from 44100 and 2000 from 48000, so the lower rate wins; 47000 is 2900 and
    // 1000 away, so the higher one does. 46050 is 1950 from both. As with sizes, a nearest rate of
    // 0 gives way to the text's own number, here 96000.
    const Case cases[] =
    {
        { "44100",   { 44100.0, 48000.0 }, 44100.0 },
        { "46000",   { 44100.0, 48000.0 }, 44100.0 },
        { "47000",   { 44100.0, 48000.0 }, 48000.0 },
        { "46050",   { 48000.0, 44100.0 }, 48000.0 },    // a tie: the first wins
        { "22050.5", {},                   22050.5 },
        { "fast",    {},                   0.0 },
        { "96000",   { 0.0 },              96000.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        holder.availableSampleRates.clear (false);

        for (auto rate : c.rates)
            holder.availableSampleRates.append (new zek::Frequency (rate), false);

        holder.sampleRate.set (c.text, zek::Notify::no);
        // Exact comparison of doubles works here: each result is either a listed rate or a number
        // read from the text, and 22050.5 has an exact binary form.
        EXPECT_EQ (holder.sampleRate.getSampleRate(), c.expected);
    }

    holder.setRates ({ 44100.0, 48000.0 });
    // The expected texts come from Frequency itself, so the test demands that the choices match a
    // rate's own text without fixing its format.
    juce::StringArray rateTexts;
    rateTexts.add (zek::Frequency (44100.0).toString());
    rateTexts.add (zek::Frequency (48000.0).toString());
    EXPECT_EQ (choicesOf (holder.sampleRate), rateTexts);

    AudioDeviceSampleRate loose;
    EXPECT_TRUE (choicesOf (loose).isEmpty());
}

TEST_F (PalvoSDKAudioConfigurationsTest, BufferSizesLoadFromIntegersAndRatesFromRealsAsWellAsFromTexts)
{
    // Only the sizes are filled. The list of rates stays empty, so the rates loaded below read as
    // their own numbers.
    holder.setSizes ({ 256, 512 });

    ASSERT_TRUE (loadHolder ("{bufferSize = 512, sampleRate = 48000.0}"));
    EXPECT_EQ (holder.bufferSize.get(), "512");
    EXPECT_EQ (holder.bufferSize.getBufferSize(), 512);
    // An unquoted real becomes the text JUCE makes of the double, while the quoted "44100" further
    // down is kept as written.
    EXPECT_EQ (holder.sampleRate.get(), juce::String (48000.0));
    EXPECT_EQ (holder.sampleRate.getSampleRate(), 48000.0);

    ASSERT_TRUE (loadHolder ("{bufferSize = \"256\", sampleRate = \"44100\"}"));
    EXPECT_EQ (holder.bufferSize.get(), "256");
    EXPECT_EQ (holder.sampleRate.get(), "44100");

    // The numeric forms are each value's own: a real buffer size or an integer rate is not a text.
    zek::ToStringExecutionContext quiet;
    // The failure is expected, so it gets a context of its own and leaves the fixture's untouched.
    // The refused load must also leave the former text, "256", in place.
    EXPECT_FALSE (zek::loadObjectFromState (holder.bufferSize, quiet, zek::State::readFromText (quiet, "12.5", "size"), false));
    EXPECT_EQ (holder.bufferSize.get(), "256");

    // Loading notifies like any other change of the text.
    const auto changesBefore = holder.bufferSize.getNumChanges();
    // 1024 is not among the available 256 and 512, yet it loads: the list affects how the text is
    // read as a size, not which texts are accepted.
    ASSERT_TRUE (zek::loadObjectFromState (holder.bufferSize, context, zek::State::readFromText (context, "1024", "size"), false));
    EXPECT_EQ (holder.bufferSize.get(), "1024");
    EXPECT_GT (holder.bufferSize.getNumChanges(), changesBefore);
}

TEST_F (PalvoSDKAudioConfigurationsTest, AudioIdentifiersIgnoreTheirChannelCountsButNotTheRest)
{
    AudioDeviceIdentifier stereo (nullptr, "Sound Card");
    AudioDeviceIdentifier octo (nullptr, "Sound Card");
    // The two now differ in both counts, 2 inputs against 8 and 0 outputs against 6, and in
    // nothing else.
    stereo.numInputChannels.setValue (2, zek::Notify::no);
    octo.numInputChannels.setValue (8, zek::Notify::no);
    octo.numOutputChannels.setValue (6, zek::Notify::no);

    EXPECT_TRUE (stereo.equals (octo));
    EXPECT_TRUE (octo.equals (stereo));
    EXPECT_TRUE (stereo.equals (stereo));

    AudioDeviceIdentifier otherCard (nullptr, "Other Card");
    EXPECT_FALSE (stereo.equals (otherCard));

    // Another class of identifier with the same factory is another device.
    StringDeviceIdentifier named ("Sound Card", {});
    // Asked in both directions, because each side answers with its own class's equals.
    EXPECT_FALSE (stereo.equals (named));
    EXPECT_FALSE (named.equals (stereo));

    AudioConfigurationsTestCardIdentifier card;
    // With equal variable counts, names and factories, a difference in class is all that is left
    // to make the comparison fail. The input counts differ too, but those are ignored.
    ASSERT_EQ (card.getNumVariables(), stereo.getNumVariables());
    EXPECT_FALSE (stereo.equals (card));
}

TEST_F (PalvoSDKAudioConfigurationsTest, InputChannelChoicesAreTheNamesOfTheEngineAudioInputChannels)
{
    // Outside an engine there is no audio input to take channel names from.
    AudioInputChannelChoice loose ("Left");
    EXPECT_TRUE (choicesOf (loose).isEmpty());

    auto choice = std::make_unique<AudioInputChannelChoice>();
    // The choice reaches the engine through its parent, so being placed under the configuration is
    // enough.
    choice->setParent (&engine->configuration);

    // Inside an engine whose audio input has no device yet: nothing to choose.
    EXPECT_TRUE (choicesOf (*choice).isEmpty());

    auto& input = engine->configuration.audioInput;
    // The identifier and the factory must both be in place before createDevice, which is handed
    // this identifier and needs the factory it names.
    input.deviceIdentifier.set (new StringDeviceIdentifier ("Audio Channels Test", "Desk"), false);
    engine->deviceFactories.append (new AudioConfigurationsTestFactory(), false);
    // Passing the input's configuration ties the new device to that input; the choice, made
    // earlier, then sees its channels without being told.
    ASSERT_NE (RenderingService::createDevice (context, *engine, nullptr, *input.deviceIdentifier.get(), &input), nullptr);

    EXPECT_EQ (choicesOf (*choice), juce::StringArray ({ "Left", "Right" }));
    // Detached while the configuration still lives, before the unique_ptr deletes the choice at
    // the end of the test.
    choice->setParent (nullptr);
}

} // namespace
} // namespace palvo::enginetest
