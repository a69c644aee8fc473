/*
 * Checks a local element space: how a root is attached and started, where lookups fall back to,
 * and what the owner's rendering context answers. LocalSpaceOwner bundles such a space with a
 * context of its own and sits below the engine. An element in the space therefore finds the
 * owner's context before the engine's and stays out of the engine's update pass. The owner must
 * call update on the root itself, and the space has to be cleared before anything it refers to
 * goes away.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"

namespace palvo::elementtest
{
namespace
{

/** An owner that renders its local space on its own clock: it declares a local rendering context. */
class LocalSpaceOwner : public zek::Object
{
public:
    LocalSpaceOwner()
    {
        // Both members get the owner as their parent, which is the way from an element in the
        // space up to the owner and its context.
        context.setParent (this);
        space.setParent (this);
    }

    // Clearing in the destructor body stops the root while context and space both still exist;
    // members are destroyed only after the body has run.
    ~LocalSpaceOwner() override     { space.clearLocalSpace(); }

    LocalElementRenderingContext context;
    LocalElementObjectSpace space;
};

class LocalSpaceOwnerClass : public zek::CppClassOf<LocalSpaceOwner, LocalSpaceOwnerClass>
{
public:
    // Only context is declared as a variable of the class. The space is tied to its owner by its
    // parent alone.
    LocalSpaceOwnerClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (LocalSpaceOwner, context, "LocalElementRenderingContext", false) } })
    {
    }
};

class PalvoSDKLocalElementSpaceTest : public ElementTest
{
protected:
    /** An owner below the engine, as the engine's tasks are. */
    LocalSpaceOwner* makeOwner()
    {
        auto* owner = dynamic_cast<LocalSpaceOwner*> (zek::findClass ("LocalSpaceOwner")->createObject());
        owner->setParent (engine);
        // The fixture keeps ownership, so tests use the returned pointer freely and must not
        // delete it.
        owners.emplace_back (owner);
        return owner;
    }

    // Compares addresses over the selected entries of the engine's update list, so the answer
    // describes the list as it stands at the time of the call.
    bool isInEnginesPass (Element& element) const
    {
        auto& list = engine->renderingContext.updateList;

        for (int i = 0; i < list.getNumSelected(); ++i)
            if (list.get (i) == &element)
                return true;

        return false;
    }

    const enginetest::ScopedTestClasses ownerClasses { "LocalElementSpaceTests",
                                                       { zek::registerClass<LocalSpaceOwnerClass> ("LocalSpaceOwner") } };
    std::vector<std::unique_ptr<LocalSpaceOwner>> owners;

    // The owners hang below the engine, so they go first, before ElementTest takes down its own
    // parts.
    ~PalvoSDKLocalElementSpaceTest() override   { owners.clear(); }
};

TEST_F (PalvoSDKLocalElementSpaceTest, ARootIsAttachedWithoutRegistrationAndFindsItsOwnersContext)
{
    auto* owner = makeOwner();
    auto* idle = make<ElementTestLeaf> ("ElementTestLeaf", "idle");
    owner->space.setRootElement (idle, nullptr, LocalElementObjectSpace::Activation::inactive);

    EXPECT_EQ (owner->space.getRootElement(), idle);
    EXPECT_TRUE (owner->space.hasRootElement());
    EXPECT_EQ (idle->activation.getValue(), zek::ActivationState::inactive);
    EXPECT_TRUE (idle->isLoaded());
    EXPECT_FALSE (idle->isActive());
    EXPECT_FALSE (isInEnginesPass (*idle));
    // The engine is above the owner and has a rendering context too, but the nearer one is found
    // first.
    EXPECT_EQ (findRenderingContext (*idle), &owner->context);
    EXPECT_EQ (idle->getRenderingContext(), &owner->context);

    runFrame();
    EXPECT_FALSE (hookCalls().contains ("activate idle"));
    // -1 is the value of an element that has not been updated yet, so the engine's frame passed
    // this one by.
    EXPECT_EQ (idle->getLastUpdateFrame(), -1);

    // Started active, the root runs when its owner updates it, never through the engine's pass.
    auto* other = makeOwner();
    auto* running = make<ElementTestLeaf> ("ElementTestLeaf", "running");
    // Without the third argument the root is started at once, unlike idle above.
    other->space.setRootElement (running, nullptr);
    EXPECT_TRUE (running->isActive());
    EXPECT_TRUE (hookCalls().contains ("activate running"));
    EXPECT_FALSE (isInEnginesPass (*running));

    // The frame number is set by hand on the owner's own clock, so the 7 recorded by the element
    // must come from this context.
    other->context.frameInformation.number.setValue (7);
    running->update (other->context.frameInformation);
    EXPECT_EQ (running->getLastUpdateFrame(), 7);

    // Clearing detaches the root: it is stopped before it goes.
    hookCalls().clear();
    other->space.clearLocalSpace();
    EXPECT_FALSE (other->space.hasRootElement());
    EXPECT_TRUE (hookCalls().contains ("deactivate running"));

    other->space.clearLocalSpace();     // empty: only clears
    // Clearing drops the fallback space along with the root.
    EXPECT_EQ (other->space.getParentSpace(), nullptr);
}

TEST_F (PalvoSDKLocalElementSpaceTest, AGivenFallbackBeatsTheOwnersDataSpaceAndNeitherKeepsTheEarlierOne)
{
    auto* owner = makeOwner();
    // It has the same name as the service's space, so only the address can tell which of the two
    // was chosen.
    zek::ObjectSpace explicitSpace ("data");

    owner->space.setRootElement (make<ElementTestLeaf> ("ElementTestLeaf", "a"), &explicitSpace);
    EXPECT_EQ (owner->space.getParentSpace(), &explicitSpace);

    // Without one, the owner's "data" space (the rendering service's), never the local space itself.
    owner->space.setRootElement (make<ElementTestLeaf> ("ElementTestLeaf", "b"), nullptr);
    EXPECT_EQ (owner->space.getParentSpace(), &service.dataSpace);

    // A space with no owner keeps the fallback it had.
    LocalElementObjectSpace ownerless;
    ownerless.setRootElement (make<ElementTestLeaf> ("ElementTestLeaf", "c"), &explicitSpace);
    ownerless.setRootElement (make<ElementTestLeaf> ("ElementTestLeaf", "d"), nullptr);
    EXPECT_EQ (ownerless.getParentSpace(), &explicitSpace);
    // This space has no LocalSpaceOwner to clear it, so it is done by hand while explicitSpace
    // still exists.
    ownerless.clearLocalSpace();
}

TEST_F (PalvoSDKLocalElementSpaceTest, ALocalContextHasNoAudioInputAndAnswersWhatItsOwnerSet)
{
    StandardAudioDevice input, output;
    engine->configuration.audioInput.devicePointer.set (&input, false);
    // The engine is given an output device as well, so the null expected from the local context
    // below shows that it does not fall back to the engine's devices.
    engine->configuration.audioOutput.devicePointer.set (&input, false);

    auto* owner = makeOwner();
    EXPECT_EQ (engine->renderingContext.getAudioInputDevice(), &input);
    EXPECT_EQ (owner->context.getAudioInputDevice(), nullptr);
    EXPECT_EQ (owner->context.getAudioOutputDevice(), nullptr);

    auto* document = new zek::NameableObject ("document");
    auto* project = new zek::NameableObject ("project");
    owner->space.setRootObject (document, false);      // the space owns it
    owner->context.audioDevice.set (&output, false);
    owner->context.document.set (document, false);
    owner->context.project.set (project, false);
    EXPECT_EQ (owner->context.getAudioOutputDevice(), &output);
    EXPECT_EQ (owner->context.getDocument(), document);
    EXPECT_EQ (owner->context.getProject(), project);

    // The context's pointers are emptied before their targets go. The space owns document, but
    // nothing owns project, so it is deleted here by hand.
    owner->context.audioDevice.set (nullptr, false);
    owner->context.document.set (nullptr, false);
    owner->context.project.set (nullptr, false);
    delete project;
    // The engine outlives this test body while the devices are local variables, so its pointers
    // must be emptied before the test returns.
    engine->configuration.audioInput.devicePointer.set (nullptr, false);
    engine->configuration.audioOutput.devicePointer.set (nullptr, false);
}

} // namespace
} // namespace palvo::elementtest
