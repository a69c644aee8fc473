/*
 * Tests a variable that holds a cue transport of its own and can drive another one through a link.
 * A host element carrying both is installed on the engine and stepped through frames, so that the
 * frame number a push leaves in lastSyncFrame can be checked. Position, state and look-ahead
 * travel from the variable's value to the linked transport, while edits of the linked transport's
 * clock travel back without starting another push. The link is made after the host has run its
 * frames.
 */
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"

#include <memory>

namespace palvo::animationtest
{
namespace
{

/** An element with a cue transport and a custom parameter that may drive it. */
class CueDynamicTestHost : public Element
{
public:
    CueDynamicTestHost()
    {
        transport.setParent (this);
        custom.setParent (this);
    }

    CueTransport transport;
    // Declared after transport and so destroyed before it: the variable held here goes, with its
    // link, before the link's target does.
    zek::ObjectOwnedPointer custom;
};

class CueDynamicTestHostClass : public zek::CppClassOf<CueDynamicTestHost, CueDynamicTestHostClass>
{
public:
    CueDynamicTestHostClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (CueDynamicTestHost, transport, "CueTransport", false),
                          ZEK_VARIABLE (CueDynamicTestHost, custom, "OwnedPointer(CueTransportDynamicVariable)", false) } }) {}
};

class PalvoSDKCueDynamicVariableTest : public AnimationTest
{
protected:
    // The host goes before its class does.
    ~PalvoSDKCueDynamicVariableTest() override      { service.dataSpace.clear(); }

    // The registered name is the one makeHost asks for. As a member, the registration outlives the
    // destructor's body.
    const enginetest::ScopedTestClasses hostClasses { "CueDynamicVariableTests",
        { zek::registerClass<CueDynamicTestHostClass> ("CueDynamicTestHost") } };

    /** A host installed on the engine, its custom parameter made, after frames frames. */
    CueDynamicTestHost& makeHost (int frames)
    {
        auto* host = install (make<CueDynamicTestHost> ("CueDynamicTestHost", "Host"));
        host->custom.set (zek::findClass ("CueTransportDynamicVariable")->createObject(), true);

        // A push stamps its target with the current frame number, so a link made after makeHost
        // (3) leaves lastSyncFrame at 3.
        for (int i = 0; i < frames; ++i)
            runFrame();

        return *host;
    }

    static CueTransportDynamicVariable& variableOf (CueDynamicTestHost& host)
    {
        // The cast to a reference throws when the host holds another kind of object, so a wrong
        // setup fails the test here.
        return dynamic_cast<CueTransportDynamicVariable&> (*host.custom.get());
    }

    static CueTransport& valueOf (CueTransportDynamicVariable& variable)
    {
        return dynamic_cast<CueTransport&> (*variable.getValue());
    }
};

TEST_F (PalvoSDKCueDynamicVariableTest, ItHoldsAStandaloneTransportAndDrivesAnyCueTransport)
{
    auto* cls = zek::findClass ("CueTransportDynamicVariable");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("DynamicVariable(StandalonePlayableCueTransport)"));
    // The variable a cue transport's declaration makes is this one.
    EXPECT_EQ (CueTransport::getStaticClass()->findAssociatedClass ("DynamicVariable"), cls);

    CueTransportDynamicVariable constructed;
    std::unique_ptr<zek::Object> created (cls->createObject());

    // Direct construction and creation by class must give the same result. A created object of
    // another type becomes null in the cast and stops at the assertion.
    for (auto* variable : { &constructed, dynamic_cast<CueTransportDynamicVariable*> (created.get()) })
    {
        ASSERT_NE (variable, nullptr);
        EXPECT_EQ (variable->getClass(), cls);
        EXPECT_NE (dynamic_cast<StandalonePlayableCueTransport*> (variable->getValue()), nullptr);
        EXPECT_EQ (variable->getValueClass(), CueTransport::getStaticClass());
        EXPECT_EQ (variable->getLink().getTargetClass(), CueTransport::getStaticClass());
    }

    // Its defaults are standalone transports too, with the values given.
    CueTransport model;
    model.length.setValue (12.0);
    model.position.setValue (3.0);
    constructed.setDefaultValue (&model);
    auto* declared = dynamic_cast<StandalonePlayableCueTransport*> (constructed.getSignature().defaultValue.get());
    ASSERT_NE (declared, nullptr);
    EXPECT_EQ (declared->position.getValue(), 3.0);
    EXPECT_EQ (declared->length.getValue(), 12.0);
}

TEST_F (PalvoSDKCueDynamicVariableTest, AValueWithoutLookAheadPushesAStillPredictionAtItsPosition)
{
    auto& host = makeHost (3);
    auto& variable = variableOf (host);
    auto& value = valueOf (variable);
    value.length.setValue (30.0);
    value.position.setValue (6.0);
    value.setState (AnimationState::playing, false);

    // Linking pushes at once: no frame runs between this call and the checks below.
    variable.setLink (&host.transport, true);

    EXPECT_EQ (host.transport.position.getValue(), 6.0);
    EXPECT_TRUE (host.transport.isPlaying());
    EXPECT_EQ (host.transport.lastSyncFrame, 3);
    auto* pushed = host.transport.lookAhead.get();
    ASSERT_EQ (pushed, &variable.getStillLookAhead());
    EXPECT_FALSE (pushed->isRunning());
    EXPECT_EQ (pushed->getSpeed(), 1.0);
    // The variable's own prediction reports that it is not running, yet still computes 6 + 2 * 1 =
    // 8.
    EXPECT_EQ (pushed->getPositionAt (2.0), 8.0);

    // Every change of the value is pushed again, in the frame it happens in.
    runFrame();
    // The pushed pointer still names the same look-ahead, whose position follows the value from 6
    // to 9.
    value.position.setValue (9.0);
    EXPECT_EQ (host.transport.position.getValue(), 9.0);
    EXPECT_EQ (host.transport.lastSyncFrame, 4);
    EXPECT_EQ (pushed->getPositionAt (0.0), 9.0);

    // A value that has a look-ahead pushes that one.
    SimpleCueTransportLookAhead ownPrediction;
    value.lookAhead.set (&ownPrediction, true);
    value.position.setValue (10.0);
    EXPECT_EQ (host.transport.lookAhead.get(), &ownPrediction);
    EXPECT_EQ (host.transport.position.getValue(), 10.0);
}

TEST_F (PalvoSDKCueDynamicVariableTest, EditsOfTheDrivenTransportsClockComeBackIntoTheValue)
{
    auto& host = makeHost (2);
    auto& variable = variableOf (host);
    auto& value = valueOf (variable);
    host.transport.length.setValue (50.0);
    variable.setLink (&host.transport, true);
    // Kept as a baseline: the next frame is number 3, so a push caused by the edits below would
    // change it from 2.
    const auto syncFrame = host.transport.lastSyncFrame;
    EXPECT_EQ (syncFrame, 2);

    runFrame();
    host.transport.length.setValue (40.0);
    EXPECT_EQ (value.length.getValue(), 40.0);
    host.transport.position.setValue (7.0);
    EXPECT_EQ (value.position.getValue(), 7.0);
    EXPECT_EQ (value.getState(), (int) AnimationState::paused);   // the transport's own reaction
    // What came back is not pushed out again.
    EXPECT_EQ (host.transport.lastSyncFrame, syncFrame);

    // Other edits stay where they are made.
    value.length.setValue (45.0, zek::Notify::no);
    host.transport.next.trig();
    EXPECT_EQ (value.length.getValue(), 45.0);
    host.transport.setState (AnimationState::playing, true);
    EXPECT_EQ (value.getState(), (int) AnimationState::playing);
    EXPECT_EQ (value.length.getValue(), 40.0);
}

} // namespace
} // namespace palvo::animationtest
