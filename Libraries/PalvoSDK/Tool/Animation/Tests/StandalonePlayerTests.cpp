/*
 * Checks a playable cue transport together with the player it may own: how the player is bound,
 * how earlier stored forms are turned into a player with parameters, and how playing follows the
 * activation or intensity of the surrounding element. One holder has a transport as a direct
 * member and room for another in a custom parameter; a second holder reaches its transport through
 * dynamic variables. A player becomes bound when it is set on a transport, and its launch mode is
 * chosen before that when the launch itself is tested. Tests of running playback write the frame's
 * time, run the frame and then read the transport.
 */
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <memory>

namespace palvo::animationtest
{
namespace
{

/** An element that is no animation but has a clock of its own, as the noise parameters do. */
class StandalonePlayerTestHolder : public Element
{
public:
    // The members are linked to the element by hand, so that a player below one of them can climb
    // to this element, whose activation and intensity it follows.
    StandalonePlayerTestHolder()
    {
        transport.setParent (this);
        custom.setParent (this);
        intensity.setParent (this);
    }

    StandalonePlayableCueTransport transport;
    /** What the player's intensity launch modes follow. */
    zek::Percentage intensity;
    /** A custom parameter whose value is a playable transport of its own. */
    zek::ObjectOwnedPointer custom;
};

class StandalonePlayerTestHolderClass : public zek::CppClassOf<StandalonePlayerTestHolder, StandalonePlayerTestHolderClass>
{
public:
    // The declared names are those that stored text uses, such as "transport". The custom pointer
    // is a general object pointer in C++; its declared class narrows it to cue transport
    // variables.
    StandalonePlayerTestHolderClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (StandalonePlayerTestHolder, transport, "StandalonePlayableCueTransport", false),
                          ZEK_VARIABLE (StandalonePlayerTestHolder, custom, "OwnedPointer(CueTransportDynamicVariable)", false),
                          ZEK_VARIABLE (StandalonePlayerTestHolder, intensity, "Percentage", false) } }) {}
};

/** Custom parameters: one dynamic variable "Clock" whose value is a playable transport. */
class StandalonePlayerTestCustomParameters : public zek::DynamicVariableVector
{
public:
    void declareDynamicVariables (zek::DynamicVariableDeclarator& declarator) override
    {
        // The declared transport has no player. The test that uses it adds one later, once the
        // variable exists.
        const StandalonePlayableCueTransport clock;
        declarator.declare ("Clock", clock, nullptr, {});
    }

    juce::String getClassName() const override      { return "StandalonePlayerTestCustomParameters"; }
    // Looks the class up by the name the fixture registers, so that name and the one given at
    // registration have to stay the same.
    zek::Class* computeClass() override             { return zek::findClass (getClassName()); }
};

/** An element whose custom parameters hold a playable transport. */
class StandalonePlayerTestCustomHolder : public Element
{
public:
    // Connects the parameters to the element, so that the player inside them has a path up to it.
    StandalonePlayerTestCustomHolder()              { parameters.setParent (this); }

    StandalonePlayerTestCustomParameters parameters;
};

class StandalonePlayerTestCustomParametersClass : public zek::CppClassOf<StandalonePlayerTestCustomParameters, StandalonePlayerTestCustomParametersClass>
{ public: StandalonePlayerTestCustomParametersClass() : CppClassOf ({ "DynamicVariableVector", false }) {} };

class StandalonePlayerTestCustomHolderClass : public zek::CppClassOf<StandalonePlayerTestCustomHolder, StandalonePlayerTestCustomHolderClass>
{
public:
    // Declaring the parameters as a variable lets the element's walks over its variables come down
    // to the transport and its player.
    StandalonePlayerTestCustomHolderClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (StandalonePlayerTestCustomHolder, parameters, "StandalonePlayerTestCustomParameters", false) } }) {}
};

class PalvoSDKStandalonePlayerTest : public AnimationTest
{
protected:
    // The installed holder goes before its class does.
    ~PalvoSDKStandalonePlayerTest() override        { service.dataSpace.clear(); }

    /** Loads State text into object as a stored document gives it. */
    bool loadText (zek::Object& object, const juce::String& text)
    {
        auto& context = service.getExecutionContext();
        auto state = zek::State::readFromText (context, text, "test");
        // Text that cannot be read gives no state and counts as a failed load, the same result as
        // a state the object refuses.
        return state != nullptr && zek::loadObjectFromState (object, context, state, false);
    }

    static StandalonePlayer* makePlayer()
    {
        // The player starts without a target. Most tests give it to a transport, which then owns
        // it; a test that keeps it unbound has to own it itself.
        return make<StandalonePlayer> ("StandalonePlayer");
    }

    static bool isShown (const zek::Object& owner, const zek::Object& variable)
    {
        // Visibility checks report what they depend on to a declarator; only the answer matters
        // here, so those reports are dropped.
        zek::IgnoreVariableDependenciesDeclarator ignored;
        return owner.isVariableVisible (variable, ignored);
    }

    // The class of the custom parameters is listed ahead of the holder class whose variable names
    // it.
    const enginetest::ScopedTestClasses playerClasses { "StandalonePlayerTests",
        { zek::registerClass<StandalonePlayerTestHolderClass> ("StandalonePlayerTestHolder"),
          zek::registerClass<StandalonePlayerTestCustomParametersClass> ("StandalonePlayerTestCustomParameters"),
          zek::registerClass<StandalonePlayerTestCustomHolderClass> ("StandalonePlayerTestCustomHolder") } };
};

TEST_F (PalvoSDKStandalonePlayerTest, WithoutAPlayerTheTransportHidesPlayingAndHasNoParameters)
{
    std::unique_ptr<StandalonePlayerTestHolder> holder (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    auto& transport = holder->transport;

    // The members have different classes, so each is cast to the common base to fit in one list.
    for (auto* trigger : { (zek::Object*) &transport.play, (zek::Object*) &transport.pause, (zek::Object*) &transport.playing })
        EXPECT_FALSE (isShown (transport, *trigger));

    // Going back to the start makes sense without a player, so this trigger stays visible while
    // those for playing are hidden.
    EXPECT_TRUE (isShown (transport, transport.reset));
    EXPECT_EQ (transport.getPlayParameters(), nullptr);
    EXPECT_EQ (transport.getPlayState(), nullptr);

    // Set before the player exists, so the 12 found in its parameters must have been handed over
    // when it was bound.
    transport.length.setValue (12.0);
    auto* player = makePlayer();
    transport.player.set (player, true);

    // The new player is bound to the transport and serves its length.
    EXPECT_EQ (player->getTarget(), &transport);
    EXPECT_EQ (player->parameters.targetLength.getValue(), 12.0);
    EXPECT_EQ (transport.getPlayParameters(), &player->parameters);
    EXPECT_EQ (transport.getPlayState(), &player->playState);

    for (auto* trigger : { (zek::Object*) &transport.play, (zek::Object*) &transport.pause, (zek::Object*) &transport.playing })
        EXPECT_TRUE (isShown (transport, *trigger));

    transport.length.setValue (7.5);
    // The length is passed on again when it changes later, not just once at binding.
    EXPECT_EQ (player->parameters.targetLength.getValue(), 7.5);

    // Where playing starts and ends now comes from the player's parameters.
    player->parameters.in.enabled.setValue (true);
    // The in point holds its value as a general object. The cast to a reference throws if that is
    // no real number, so a wrong type cannot pass unnoticed.
    dynamic_cast<zek::Real&> (*player->parameters.in.getValue()).setValueFromDouble (2.0);
    double start = 0.0, end = 0.0;
    // The in point is enabled, so the start is 2. No out point has been enabled, so the end is the
    // transport's length, 7.5.
    transport.getStartAndEnd (start, end);
    EXPECT_EQ (start, 2.0);
    EXPECT_EQ (end, 7.5);

    // A replacing player is bound in its turn.
    auto* second = makePlayer();
    // The pointer owns its player, so the first one must not be used after this. The new one
    // receives the current length, 7.5, and not the 12 the first began with.
    transport.player.set (second, true);
    EXPECT_EQ (second->getTarget(), &transport);
    EXPECT_EQ (second->parameters.targetLength.getValue(), 7.5);
}

TEST_F (PalvoSDKStandalonePlayerTest, EarlierTransportsGetAPlayerWithTheirSpeedLoopingAndLaunchMode)
{
    struct Case
    {
        const char* text;
        bool converted;
        int launchMode;
        int state;
        double speed;
        bool looping;
    };

    using L = AnimationLaunchMode;
    using S = AnimationState;

    // In these texts speed, looping or pause mark the earlier form. Turning off the rewind or
    // storing "notLinked" leads to a manual launch; the other converted cases restart with
    // activation. A stored pause of false gives ready and not playing, so loading never sets one
    // of these transports in motion.
    const Case cases[] =
    {
        // Without "pause" the transport loads paused; "rewindOnActivation" defaults to true.
        { "{speed = 2.0, length = 8.0}",                                              true,  L::restartWithActivation, S::paused, 2.0, false },
        { "{looping = true, rewindOnActivation = false, length = 8.0}",               true,  L::manual,                S::paused, 1.0, true },
        { "{pause = false, speed = 1.5, length = 8.0}",                               true,  L::restartWithActivation, S::ready,  1.5, false },
        { "{pause = true, length = 8.0}",                                             true,  L::restartWithActivation, S::paused, 1.0, false },
        { "{speed = 1.0, linkWithActivation = \"linkedWithActivation\", length = 8.0}", true, L::restartWithActivation, S::paused, 1.0, false },
        { "{speed = 1.0, linkWithActivation = \"bidirectionalLinkedWithActivation\"}", true, L::restartWithActivation, S::paused, 1.0, false },
        { "{speed = 1.0, linkWithActivation = \"notLinked\", length = 8.0}",          true,  L::manual,                S::paused, 1.0, false },
        // The current form: loaded as it is, no player made.
        { "{length = 8.0, state = \"paused\"}",                                       false, L::manual,                S::paused, 1.0, false },
        { "{length = 8.0}",                                                           false, L::manual,                S::ready,  1.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        std::unique_ptr<StandalonePlayerTestHolder> holder (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
        auto& transport = holder->transport;
        // A length that differs from the stored 8 shows which one survived: the text without a
        // length must leave this 3 in place.
        transport.length.setValue (3.0);
        reports.clear();

        EXPECT_TRUE (loadText (transport, c.text));
        EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
        EXPECT_EQ (transport.getState(), c.state);
        // The flag must agree with the state. None of the cases ends up playing, so it is false
        // for each of them.
        EXPECT_EQ (transport.playing.getValue(), c.state == S::playing);

        auto* player = transport.getPlayer();
        ASSERT_EQ (player != nullptr, c.converted);

        // Without a player there are no parameters to compare, so for the current form the launch
        // mode, speed and looping of the case go unused.
        if (player == nullptr)
            continue;

        EXPECT_EQ (player->getTarget(), &transport);
        EXPECT_EQ ((int) player->parameters.launchMode.getValue(), c.launchMode);
        EXPECT_EQ (player->parameters.speed.getValue(), c.speed);
        EXPECT_EQ (player->parameters.looping.getValue(), c.looping);
        EXPECT_EQ (player->parameters.targetLength.getValue(), transport.length.getValue());
        // The player must have the length that holds after loading, whether that was stored or
        // kept from before.
        EXPECT_EQ (transport.length.getValue(), juce::String (c.text).contains ("length") ? 8.0 : 3.0);
    }
}

TEST_F (PalvoSDKStandalonePlayerTest, UnderADocumentOfVersion7Point3OrEarlierEveryStoredTransportIsEarlier)
{
    struct Case
    {
        int major, minor;
        bool converted;
    };

    // The limit lies between 7.3 and 7.4. Version 0.0 is not treated as an earlier one although
    // its numbers are lower, so a document without a version leaves the transport as it is.
    const Case cases[] = { { 1, 0, true }, { 6, 9, true }, { 7, 3, true }, { 7, 4, false }, { 8, 0, false }, { 0, 0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor));
        Document document;
        // The version has to be in place, and the holder inside the document, before the transport
        // is loaded, because the decision is made during the load.
        document.softwareVersion.set ("Palvo", "", c.major, c.minor, 0, "");
        auto* holder = make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder");
        document.content.set (holder, true);

        // The text holds no mark of the earlier form, so the version of the document alone decides
        // whether a player is made.
        EXPECT_TRUE (loadText (holder->transport, "{length = 6.0}"));
        ASSERT_EQ (holder->transport.getPlayer() != nullptr, c.converted);
        // A converted transport without a stored pause ends up paused, the same default as for
        // texts that are recognised by their variables.
        EXPECT_EQ (holder->transport.getState(), c.converted ? AnimationState::paused : AnimationState::ready);
        EXPECT_EQ (holder->transport.length.getValue(), 6.0);

        if (c.converted)
        {
            EXPECT_EQ (holder->transport.getPlayer()->parameters.targetLength.getValue(), 6.0);
        }
    }

    // Outside a document, and for a transport of the current form, the version plays no part.
    std::unique_ptr<StandalonePlayerTestHolder> loose (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    EXPECT_TRUE (loadText (loose->transport, "{length = 6.0}"));
    EXPECT_EQ (loose->transport.getPlayer(), nullptr);
}

TEST_F (PalvoSDKStandalonePlayerTest, AStoredPlayerOfAnEarlierVersionKeepsItsOptionsInItsParameters)
{
    std::unique_ptr<StandalonePlayerTestHolder> holder (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    auto& transport = holder->transport;
    reports.clear();

    // The text mixes options that live on in the parameters, such as shift, with some that have no
    // place there any more, such as shape. All must load without a report, and the label is dug
    // out of the nested footage position.
    EXPECT_TRUE (loadText (transport, "{length = 10.0, player = => 'StandalonePlayer {shift = 0.25, looping = true, "
                                      "playMode = \"pingPong\", launchMode = \"restartWithIntensity\", "
                                      "in = {enabled = true, value = 1.5}, out = {enabled = true, value = 4.0}, "
                                      "target = \"@12\", automateTransport = true, shape = 3, transport = {speed = 9.0}, "
                                      "footageLookAhead = {}, deactivateAtEnd = true, "
                                      "footage = {position = {label = \"Old footage\"}}}}"));
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    auto* player = transport.getPlayer();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->getTarget(), &transport);
    // The stored shift arrives under the name offset.
    EXPECT_DOUBLE_EQ (player->parameters.offset.getValue(), 0.25);
    EXPECT_TRUE (player->parameters.looping.getValue());
    EXPECT_EQ (player->parameters.playMode.getValue(), CuePlayMode::pingPong);
    EXPECT_EQ (player->parameters.launchMode.getValue(), AnimationLaunchMode::restartWithIntensity);
    EXPECT_EQ (player->parameters.getIn(), 1.5);
    EXPECT_EQ (player->parameters.getOut(), 4.0);
    // The speed of 9 belonged to the player's own nested transport and is not taken over, so the
    // parameter keeps 1.
    EXPECT_EQ (player->parameters.speed.getValue(), 1.0);
    EXPECT_EQ (player->label.getValue(), "Old footage");

    // A name the player does not know is reported as usual.
    EXPECT_TRUE (loadText (*player, "{unknownOption = 3}"));
    EXPECT_TRUE (reports.joinIntoString ("\n").contains ("unknownOption")) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKStandalonePlayerTest, APlayerWithoutTargetFailsItsPreloadAndDrivesNothing)
{
    // No transport takes this player at first, so the test owns it until the release further down.
    std::unique_ptr<StandalonePlayer> player (makePlayer());
    EXPECT_FALSE (player->preload());
    EXPECT_FALSE (player->activate());
    // Must be harmless after an activation that failed.
    player->deactivate();

    zek::SuccessStatus status;
    EXPECT_FALSE (player->checkStatus (status));
    EXPECT_EQ (status.getState(), (juce::int64) zek::SuccessState::error);
    EXPECT_EQ (status.getMessage(), "No target transport");

    FrameInformation frame;
    frame.number.setValue (4);
    // The update finds the same problem as the direct check and keeps it in the player's own
    // status, while its look-ahead stays unconnected.
    player->postUpdate (frame);
    EXPECT_EQ (player->status.getMessage(), "No target transport");
    EXPECT_EQ (player->lookAhead.transport.get(), nullptr);
    EXPECT_EQ (player->getTimeBase (*player), nullptr);

    // Bound, the same player is sound and gives its transport's time base.
    StandalonePlayableCueTransport transport;
    // Ownership moves from the test to the transport, and being set there is also what gives the
    // player its target.
    transport.player.set (player.release(), true);
    auto* bound = transport.getPlayer();
    EXPECT_TRUE (bound->checkStatus (status));
    EXPECT_EQ (bound->getTimeBase (*bound), transport.timeBase.getValue());
    // Preloading connects the look-ahead to the transport and to the parameters; without a target
    // it had stayed empty.
    EXPECT_TRUE (bound->preload());
    EXPECT_EQ (bound->lookAhead.transport.get(), &transport);
    EXPECT_EQ (bound->lookAhead.parameters.get(), &bound->parameters);
}

TEST_F (PalvoSDKStandalonePlayerTest, ThePlayerLaunchesWithItsElementAndAdvancesTheTransportEachFrame)
{
    auto* holder = install (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    auto& transport = holder->transport;
    transport.length.setValue (10.0);

    auto* player = makePlayer();
    // Chosen before the player is set and before any frame runs, so that the first activation
    // already counts as a launch.
    player->parameters.launchMode.setValue (AnimationLaunchMode::restartWithActivation);
    transport.player.set (player, true);

    auto& frame = engine->renderingContext.frameInformation;
    // The rate and the time step agree: 50 frames per second are 0.02 seconds each. Three frames
    // therefore cover 0.06 seconds, the upper bound for the position below.
    frame.rate.setValue (50.0);
    frame.deltaTime.setValue (0.02);

    for (int i = 1; i <= 3; ++i)
    {
        frame.time.setValue (0.02 * i);
        runFrame();
    }

    ASSERT_TRUE (player->isActive());
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_GT (transport.position.getValue(), 0.0);
    // The bounds leave open whether the first frame already moves the position or merely launches;
    // the small addition allows for rounding.
    EXPECT_LE (transport.position.getValue(), 0.06 + 1.0e-9);
    // The advance is handed to the transport in its own frame, with the player's prediction.
    EXPECT_EQ (transport.lastSyncFrame, (juce::int32) frame.number.getValue());
    EXPECT_EQ (transport.lookAhead.get(), &player->lookAhead);
    EXPECT_EQ (player->status.getState(), (juce::int64) zek::SuccessState::success);

    // Deactivated with a reset at activation, the transport goes back to its start.
    player->parameters.resetEvent.setValue (ResetEvent::atActivation);
    // No frame runs after this: stopping, going back to the ready state and returning to position
    // 0 all happen as part of the change.
    holder->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (player->isActive());
    EXPECT_EQ (transport.getState(), AnimationState::ready);
    EXPECT_EQ (transport.position.getValue(), 0.0);
}

TEST_F (PalvoSDKStandalonePlayerTest, APlayerAddedUnderARunningCustomParameterStartsAtOnce)
{
    // Creates the variable by its class name, puts it into the holder and returns the transport
    // inside it. The reference stays good only as long as the holder keeps that variable.
    auto makeCustomTransport = [] (StandalonePlayerTestHolder& holder) -> StandalonePlayableCueTransport&
    {
        holder.custom.set (zek::findClass ("CueTransportDynamicVariable")->createObject(), true);
        auto* variable = dynamic_cast<zek::DynamicVariable*> (holder.custom.get());
        return dynamic_cast<StandalonePlayableCueTransport&> (*variable->getValue());
    };

    auto* holder = install (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    // A frame has to pass first so that the element is running before the custom parameter and its
    // player appear.
    runFrame();
    auto& custom = makeCustomTransport (*holder);
    custom.length.setValue (5.0);
    auto* player = makePlayer();
    player->parameters.launchMode.setValue (AnimationLaunchMode::restartWithActivation);
    // This one call has to bind, preload, activate and launch the player, since the checks follow
    // without another frame. The launch mode must therefore be set beforehand.
    custom.player.set (player, true);

    EXPECT_TRUE (player->isPreloaded());
    EXPECT_TRUE (player->isActive());
    EXPECT_TRUE (custom.isPlaying());

    // Under an element that is not running, the player waits for its element's life cycle.
    std::unique_ptr<StandalonePlayerTestHolder> idle (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    auto& idleCustom = makeCustomTransport (*idle);
    auto* idlePlayer = makePlayer();
    idlePlayer->parameters.launchMode.setValue (AnimationLaunchMode::restartWithActivation);
    idleCustom.player.set (idlePlayer, true);
    // Binding does not wait for the element; only the preload and the launch do.
    EXPECT_EQ (idlePlayer->getTarget(), &idleCustom);
    EXPECT_FALSE (idlePlayer->isPreloaded());
    EXPECT_FALSE (idleCustom.isPlaying());

}

TEST_F (PalvoSDKStandalonePlayerTest, ThePlayerOfACustomParametersTransportAdvancesEachFrame)
{
    // The element's custom parameters hold the transport, and the transport its player, before the
    // element starts: its walks reach the player through the parameters.
    std::unique_ptr<StandalonePlayerTestCustomHolder> made (make<StandalonePlayerTestCustomHolder> ("StandalonePlayerTestCustomHolder"));
    // Makes the declared variables come into being; the vector has to hold "Clock" before its
    // transport can be fetched.
    made->parameters.updateDynamicVariables();
    ASSERT_EQ (made->parameters.getNumElements(), 1);
    // The reference outlives the hand-over below, because releasing the holder moves only its
    // ownership and not the object.
    auto& clock = dynamic_cast<StandalonePlayableCueTransport&> (*made->parameters.getTypedElement (0)->getValue());
    clock.length.setValue (10.0);
    auto* player = makePlayer();
    player->parameters.launchMode.setValue (AnimationLaunchMode::restartWithActivation);
    clock.player.set (player, true);

    install (made.release());
    auto& frame = engine->renderingContext.frameInformation;
    frame.rate.setValue (50.0);
    frame.deltaTime.setValue (0.02);
    // Starts below zero so that the first frame passes even if the position is still 0; after that
    // each frame must move strictly forward.
    double previous = -1.0;

    for (int i = 1; i <= 3; ++i)
    {
        frame.time.setValue (0.02 * i);
        runFrame();
        EXPECT_GT (clock.position.getValue(), previous) << "frame " << i;
        previous = clock.position.getValue();
    }

    EXPECT_TRUE (player->isActive());
    EXPECT_TRUE (clock.isPlaying());
    // The transport was advanced in the very frame that ran last, so it does not lag behind by
    // one.
    EXPECT_EQ (clock.lastSyncFrame, (juce::int32) frame.number.getValue());
}

TEST_F (PalvoSDKStandalonePlayerTest, AnElementsStoredPlayerBecomesThePlayerOfItsPlayableTransport)
{
    std::unique_ptr<StandalonePlayerTestHolder> holder (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    reports.clear();
    // The player is stored beside the transport, under a name that is no variable of the holder.
    // It must end up in the transport without being reported as unknown.
    EXPECT_TRUE (loadText (*holder, "{transport = {length = 4.0}, standalonePlayer = => 'StandalonePlayer {label = \"Stored\", shift = 0.5}}"));
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    auto* player = holder->transport.getPlayer();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->label.getValue(), "Stored");
    EXPECT_EQ (player->getTarget(), &holder->transport);
    EXPECT_DOUBLE_EQ (player->parameters.offset.getValue(), 0.5);
    // The length comes from the stored transport, so the player is bound to a transport that has
    // been loaded and not to one with its default length.
    EXPECT_EQ (player->parameters.targetLength.getValue(), 4.0);
}

TEST_F (PalvoSDKStandalonePlayerTest, AnActivePlayerFollowsTheIntensityOfItsElement)
{
    auto* holder = install (make<StandalonePlayerTestHolder> ("StandalonePlayerTestHolder"));
    auto& transport = holder->transport;
    transport.length.setValue (10.0);
    auto* player = makePlayer();
    transport.player.set (player, true);
    runFrame();
    ASSERT_TRUE (player->isActive());
    // An active player does not imply playing: with the launch mode left as it was, the transport
    // waits.
    EXPECT_FALSE (transport.isPlaying());

    // Switching to an intensity mode while active applies the intensity at once: here it is off.
    holder->intensity.setValue (1.0);
    // The intensity is already 1 and no frame runs in between, so the change of mode itself has to
    // look at the intensity and start playing.
    player->parameters.launchMode.setValue (AnimationLaunchMode::playWithIntensity);
    EXPECT_TRUE (transport.isPlaying());

    // From here on the changes of intensity act by themselves: 0 stops the transport, and 0.5 is
    // enough to start it again.
    holder->intensity.setValue (0.0);
    EXPECT_FALSE (transport.isPlaying());
    holder->intensity.setValue (0.5);
    EXPECT_TRUE (transport.isPlaying());
}

TEST_F (PalvoSDKStandalonePlayerTest, AssigningACueTransportCopiesItsVariablesButNotThePlayer)
{
    StandalonePlayableCueTransport transport;
    auto* player = makePlayer();
    transport.player.set (player, true);

    // The source is a plain cue transport, which has no player to offer; taking its variables must
    // not be read as a wish to remove the player.
    CueTransport source;
    source.length.setValue (9.0);
    source.position.setValue (3.0);
    source.setState (AnimationState::paused, false);

    EXPECT_TRUE (transport.assignFrom (source));
    EXPECT_EQ (transport.length.getValue(), 9.0);
    EXPECT_EQ (transport.position.getValue(), 3.0);
    EXPECT_EQ (transport.getState(), AnimationState::paused);
    EXPECT_EQ (transport.getPlayer(), player);

    zek::Real notATransport;
    // An object of another kind is refused before anything is changed, so the length keeps the 9
    // copied earlier.
    EXPECT_FALSE (transport.assignFrom (notATransport));
    EXPECT_EQ (transport.length.getValue(), 9.0);
}

} // namespace
} // namespace palvo::animationtest
