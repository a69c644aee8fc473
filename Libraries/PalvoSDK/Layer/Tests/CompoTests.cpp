// Compositions without drawing: a new compo, the camera it chooses and counts itself on, the
// resolution it adopts (neither an undo step), the aspect-ratio warning and the resolution no frame
// buffer holds, the lights in its change count, the baker's proxy, its older States and what it
// lends the engine.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/Matrix3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Tests/UndoHistoryService.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/StoreMessageProcessor.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** A generator of a fixed resolution that produces nothing. */
class CompoTestGenerator : public TextureGenerator
{
public:
    // The zero size sets it apart from the resolution below: a compo that ends up at 320 x 200 can
    // have taken it from getResolution() alone.
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { 320.0f, 200.0f }; }
    // Returning false leaves the result untouched, so no test depends on a texture.
    bool produceTexture (TextureGenerationResult&) override         { return false; }
};

// "TextureGenerator" names the parent class, which is why an instance can be made as a
// TextureGenerator and set on a texture layer. The name it is made by, "CompoTestGenerator", is
// given where the fixture registers the class.
class CompoTestGeneratorClass : public zek::CppClassOf<CompoTestGenerator, CompoTestGeneratorClass>
{ public: CompoTestGeneratorClass() : CppClassOf ({ "TextureGenerator", false }) {} };

/** A baker that bakes nothing, counting the proxy steps it is asked for. */
class CompoTestBaker : public CompoBaker
{
public:
    // With neither a task nor a local element, what the tests see of this baker comes from its
    // CompoBaker base: the useProxy switch and the proxy steps.
    zek::Task* createBakingTask (juce::String&) override    { return nullptr; }
    Element* createLocalElement() override                  { return nullptr; }
};

class CompoTestBakerClass : public zek::CppClassOf<CompoTestBaker, CompoTestBakerClass>
{ public: CompoTestBakerClass() : CppClassOf ({ "CompoBaker", false }) {} };

/** A frustum known by the name of the frustum that follows the resolution itself. */
class CompoTestAutoResolutionFrustum : public FieldOfViewPerspectiveFrustum {};

// The C++ type adds nothing to FieldOfViewPerspectiveFrustum, so an instance differs from its
// parent by its class alone. The name is given at registration, in the fixture.
class CompoTestAutoResolutionFrustumClass : public zek::CppClassOf<CompoTestAutoResolutionFrustum, CompoTestAutoResolutionFrustumClass>
{ public: CompoTestAutoResolutionFrustumClass() : CppClassOf ({ "FieldOfViewPerspectiveFrustum", false }) {} };

class PalvoSDKCompoTest : public layertest::LayerTest
{
protected:
    // The pointer comes back unowned. The caller either wraps it in a unique_ptr or hands it to an
    // object, such as a layer's generator or the root of a space, and must not do both.
    static Compo* makeCompo()                                       { return make<Compo> ("Compo"); }

    // The camera joins the compo's list without becoming the current one; a test that wants that
    // also sets currentCamera. The returned pointer is borrowed, and is not to be deleted by the
    // caller.
    static AffineCamera* addCamera (Compo& compo)
    {
        auto* camera = make<AffineCamera> ("AffineCamera");
        compo.cameras.append (camera, true);
        return camera;
    }

    /** A compo loaded from text; what the load reported goes to reportedText when given. */
    static std::unique_ptr<Compo> load (const juce::String& text, juce::String* reportedText = nullptr)
    {
        // Without a reportedText the report still needs somewhere to go, since the expectations
        // below print it when they fail. It has to stay alive for as long as the context that
        // writes to it.
        juce::String ownText;
        auto& reported = reportedText != nullptr ? *reportedText : ownText;
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "CompoTests");
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns a pointer. A failure is recorded here and the function carries on; the returned
        // compo is never null because of a bad text alone.
        EXPECT_NE (state, nullptr) << reported;
        std::unique_ptr<Compo> compo (makeCompo());
        // The state is read into a compo that already exists, made the same way as in the other
        // tests, instead of creating an object from the state.
        zek::ObjectImporter importer (context, state, false);
        EXPECT_TRUE (importer.importObject (*compo)) << reported;
        return compo;
    }

    static bool isEditable (const zek::Object& object, const zek::Object& variable)
    {
        // isVariableEditable wants someone to tell about the variables its answer depends on. The
        // helper needs the answer alone, so this declarator drops them.
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableEditable (variable, ignore);
    }

    // As a member it is built before the test body runs and destroyed after the body's locals, so
    // the compos a test owns are gone before the class names are. A class made by name in a test
    // has to be listed here or by the base fixture.
    const enginetest::ScopedTestClasses compoClasses { "CompoTests",
        { zek::registerClass<CompoTestGeneratorClass> ("CompoTestGenerator"),
          zek::registerClass<CompoTestBakerClass> ("CompoTestBaker"),
          zek::registerClass<CompoTestAutoResolutionFrustumClass> ("AutoResolutionFrustum") } };
    // Passed to postUpdateContent as it stands; the tests set nothing in it.
    FrameInformation frame;
};

TEST_F (PalvoSDKCompoTest, ANewCompoSeesTheOriginFromItsDefaultCamera)
{
    std::unique_ptr<Compo> compo (makeCompo());
    ASSERT_NE (compo, nullptr);
    EXPECT_TRUE (compo->layers.isEmpty());
    EXPECT_TRUE (compo->cameras.isEmpty());
    EXPECT_EQ (compo->background.alpha.getValue(), 0.0);
    // One sum covers the three components, which holds as long as none of them can be negative.
    EXPECT_EQ (compo->background.red.getValue() + compo->background.green.getValue() + compo->background.blue.getValue(), 0.0);
    EXPECT_EQ (compo->currentCamera.get(), nullptr);
    // The position counts from the end: with 20 variables it would be index 14. Declaring a
    // variable after currentCamera, or removing one there, breaks this line and the next.
    EXPECT_EQ (compo->getClass()->getVariableDeclarationAt (compo->getClass()->getNumVariables() - 6)->getName(), "currentCamera");
    EXPECT_EQ (compo->getClass()->getVariableDeclarationAt (compo->getClass()->getNumVariables() - 6)
                   ->getStringAttribute ("textWhenEmpty", {}), "< Inherited >");

    // Addresses are compared, so the camera must be the compo's own member and not an equal copy
    // of it.
    EXPECT_EQ (&compo->getCurrentCamera(), &compo->defaultCamera);
    auto* placement = dynamic_cast<TargetOrientationDistance3dPlacement*> (compo->defaultCamera.placement.get());
    ASSERT_NE (placement, nullptr);
    EXPECT_DOUBLE_EQ (placement->distance.getValue(), 3.5);
    EXPECT_EQ (placement->target.getVector(), glm::vec3 (0.0f));
    // A tenth of pi is 18 degrees, about 0.314 radians: the camera is turned by -18 degrees on x
    // and +18 on y. The tolerance allows for an angle that went through single precision.
    EXPECT_NEAR (placement->orientation.x.getValue(), -juce::MathConstants<double>::pi / 10.0, 1.0e-6);
    EXPECT_NEAR (placement->orientation.y.getValue(), juce::MathConstants<double>::pi / 10.0, 1.0e-6);
    EXPECT_NE (dynamic_cast<FieldOfViewPerspectiveFrustum*> (compo->defaultCamera.frustum.get()), nullptr);

    // The camera stands 3.5 metres from the origin.
    const auto eye = compo->getCurrentCamera().getWorldMatrix() * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    // The eye is the camera's own origin carried into the world. Turning around a target at the
    // origin does not change the distance to it, so the length is 3.5 whatever the two angles are.
    EXPECT_NEAR (glm::length (glm::vec3 (eye)), 3.5f, 1.0e-5f);
}

TEST_F (PalvoSDKCompoTest, TheCameraIsTheCurrentOneTheInheritedOneOrTheDefault)
{
    std::unique_ptr<Compo> outer (makeCompo());
    auto* outerCamera = addCamera (*outer);
    outer->currentCamera.set (outerCamera, true);

    // A compo nested in the outer one (the generator of one of its texture layers) inherits its camera.
    auto* layer = make<TextureLayer> ("TextureLayer");
    auto* inner = makeCompo();
    layer->generator.set (inner, true);
    outer->layers.append (layer, true);
    // The inner compo has no camera of its own, so the answer has to come through the texture
    // layer that holds it.
    EXPECT_EQ (&inner->getCurrentCamera(), outerCamera);

    // Alone, a compo uses its default camera.
    std::unique_ptr<Compo> alone (makeCompo());
    EXPECT_EQ (&alone->getCurrentCamera(), &alone->defaultCamera);

    // An inactive current camera counts as none: the outer compo falls back on its default camera,
    // which the nested one inherits.
    outerCamera->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (&outer->getCurrentCamera(), &outer->defaultCamera);
    // Nothing was changed on the inner compo: the inherited camera is looked up at each call, so
    // it follows the outer compo's fallback at once.
    EXPECT_EQ (&inner->getCurrentCamera(), &outer->defaultCamera);

    // The inner compo's own camera comes first.
    auto* innerCamera = addCamera (*inner);
    inner->currentCamera.set (innerCamera, true);
    // Just before, the same call gave the outer compo's default camera, so a camera of its own
    // takes over from an inherited one.
    EXPECT_EQ (&inner->getCurrentCamera(), innerCamera);
}

TEST_F (PalvoSDKCompoTest, ACompoLooksThroughAVideoProjectorWithItsWorldMatrixAndACopyOfItsOptics)
{
    std::unique_ptr<Compo> compo (makeCompo());
    std::unique_ptr<VideoProjector> projector (make<VideoProjector> ("VideoProjector"));
    ASSERT_NE (projector, nullptr);
    // glm multiplies on the right, so the matrix is the translation times the rotation: a point is
    // first turned by 0.5 radians around y, then moved by (1, 2, 3).
    const auto world = glm::rotate (glm::translate (glm::mat4 (1.0f), { 1.0f, 2.0f, 3.0f }), 0.5f, glm::vec3 (0.0f, 1.0f, 0.0f));
    projector->worldMatrix.setMatrix (world);
    projector->optics.vertical.setValue (0.25);
    // The projector is not one of the compo's cameras and stays owned by the test; the compo
    // merely refers to it.
    compo->currentCamera.set (projector.get(), true);

    auto& camera = compo->getCurrentCamera();
    // A projector is not returned as a camera itself. The compo hands out its mapping camera
    // instead, set up to match the projector.
    EXPECT_EQ (&camera, &compo->getMappingCamera());
    auto* placement = dynamic_cast<Matrix3dPlacement*> (compo->getMappingCamera().placement.get());
    ASSERT_NE (placement, nullptr);
    // The cast above would also accept a derived class, so the class name is checked as well.
    EXPECT_EQ (placement->getClass()->getClassExpressionText(), "Matrix3dPlacement");
    // The comparison is exact: the matrix must be passed on as it is, since a detour through
    // angles would bring rounding differences.
    EXPECT_EQ (placement->matrix.getMatrix(), world);
    EXPECT_EQ (camera.getWorldMatrix(), world);

    auto* copy = dynamic_cast<VideoProjectorFrustum*> (compo->getMappingCamera().frustum.get());
    ASSERT_NE (copy, nullptr);
    // The frustum must be a separate object, so that the mapping camera does not share the
    // projector's own optics.
    EXPECT_NE (copy, &projector->optics);
    EXPECT_DOUBLE_EQ (copy->vertical.getValue(), 0.25);

    // Looked through again, the same copy takes the optics' new values.
    projector->optics.vertical.setValue (0.5);
    // The result is dropped because the call is made for its effect: it brings the mapping camera
    // up to date with the projector. A change to the optics has to be followed by such a call
    // before the copy is read.
    compo->getCurrentCamera();
    // The same address shows the frustum was updated in place, so a pointer kept from an earlier
    // call stays good here.
    EXPECT_EQ (compo->getMappingCamera().frustum.get(), copy);
    EXPECT_DOUBLE_EQ (copy->vertical.getValue(), 0.5);
}

TEST_F (PalvoSDKCompoTest, TheCompoCountsItselfOnTheCameraItUses)
{
    std::unique_ptr<Compo> compo (makeCompo());
    auto* first = addCamera (*compo);
    auto* second = addCamera (*compo);

    compo->currentCamera.set (first, true);
    compo->updateCameraUsage();
    EXPECT_EQ (first->numComposReferencingThisAsCurrentCamera.getValue(), 1);

    compo->currentCamera.set (second, true);
    compo->updateCameraUsage();
    // The repeated call must change nothing: the second camera stays at 1 instead of reaching 2,
    // and the first stays at 0 instead of going below it.
    compo->updateCameraUsage();
    EXPECT_EQ (first->numComposReferencingThisAsCurrentCamera.getValue(), 0);
    EXPECT_EQ (second->numComposReferencingThisAsCurrentCamera.getValue(), 1);

    // currentCamera still refers to the second camera, so the count is withdrawn because of the
    // unloading and not because the camera changed.
    compo->unloadContent();
    EXPECT_EQ (second->numComposReferencingThisAsCurrentCamera.getValue(), 0);
}

/** What the mirroring messages a receiver got carry ("address value"); the receiver forgets them. */
juce::StringArray takeMirrored (zek::StoreMessageProcessor& receiver)
{
    juce::StringArray texts;
    juce::String reported;
    zek::ToStringExecutionContext context (reported);

    // Taking the states empties the receiver, so each call returns what arrived since the call
    // before. The undo test relies on this to tie messages to one step.
    for (auto& state : receiver.takeStates())
    {
        // The object made from the state belongs to this loop, which destroys it below. It may be
        // null, in which case the cast gives null too and the entry becomes "?".
        auto* created = zek::createObjectFromState (context, state, false, nullptr);

        if (auto* message = dynamic_cast<zek::MirroringMessage*> (created))
            texts.add (message->pointer.toString() + " " + message->state.getState()->toShortString (2));
        else
            texts.add ("?");

        if (created != nullptr)
            created->destroy();
    }

    return texts;
}

TEST_F (PalvoSDKCompoTest, CountingOnCamerasAndAdoptingAResolutionLeaveNoUndoStep)
{
    // Two documents whose changes are recorded in one undo history; the camera of the second one
    // can be the first one's current camera.
    test::UndoHistoryService owner { "compo undo" };
    // Locals are destroyed in reverse order, so the history owner and the receivers, declared
    // first, outlive the spaces that are given their addresses.
    zek::StoreMessageProcessor receiver, otherReceiver;
    zek::ObjectSpace space { "recorded" }, otherSpace { "other" };
    space.setOwnerService (&owner);
    otherSpace.setOwnerService (&owner);

    auto* compo = makeCompo();
    // A size of zero is what lets the compo adopt its generator's 320 x 200 further down.
    compo->rasterizer.resolution.setSize (0, 0);
    auto* layer = make<TextureLayer> ("TextureLayer");
    layer->generator.set (make<TextureGenerator> ("CompoTestGenerator"), true);
    compo->layers.append (layer, true);
    auto* first = addCamera (*compo);
    compo->currentCamera.set (first, true);
    space.setRootObject (compo, true);

    auto* otherCompo = makeCompo();
    auto* foreign = addCamera (*otherCompo);
    otherSpace.setRootObject (otherCompo, true);

    // Both documents are complete by now and neither records yet, so building them leaves no
    // trace. The cleared history counts one transaction, which is the 1 that the checks below
    // compare with.
    owner.history.clear ("Open");
    space.enableTransactions (&receiver);
    otherSpace.enableTransactions (&otherReceiver);

    // Each automatic change reaches the peer of the space it happened in, and the history stays put.
    const auto sent = [] (zek::ObjectSpace& where, zek::Object& variable, const juce::String& value)
    {
        // The text has the form that takeMirrored builds, an address, a space and a value, so the
        // two can be compared directly.
        return where.describeAddress (variable) + " " + value;
    };

    // Preloading is enough for the compo to count itself on its camera, before any frame update.
    compo->preloadContent();
    EXPECT_EQ (first->numComposReferencingThisAsCurrentCamera.getValue(), 1);
    auto mirrored = takeMirrored (receiver);
    EXPECT_TRUE (mirrored.contains (sent (space, first->numComposReferencingThisAsCurrentCamera, "1"))) << mirrored.joinIntoString ("\n");
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    compo->postUpdateContent (frame);
    EXPECT_EQ (compo->getResolution(), glm::vec2 (320.0f, 200.0f));
    mirrored = takeMirrored (receiver);
    EXPECT_TRUE (mirrored.contains (sent (space, compo->rasterizer.resolution.width, "320"))) << mirrored.joinIntoString ("\n");
    EXPECT_TRUE (mirrored.contains (sent (space, compo->rasterizer.resolution.height, "200"))) << mirrored.joinIntoString ("\n");
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    // A second camera made by code, outside any recorded change, becomes the current one.
    auto* second = addCamera (*compo);
    compo->currentCamera.set (second, true);
    // The frame update moves the count by itself, from 1 to 0 on the first camera and from 0 to 1
    // on the second, with no call to updateCameraUsage from here.
    compo->postUpdateContent (frame);
    EXPECT_EQ (first->numComposReferencingThisAsCurrentCamera.getValue(), 0);
    EXPECT_EQ (second->numComposReferencingThisAsCurrentCamera.getValue(), 1);
    mirrored = takeMirrored (receiver);
    EXPECT_TRUE (mirrored.contains (sent (space, first->numComposReferencingThisAsCurrentCamera, "0"))) << mirrored.joinIntoString ("\n");
    EXPECT_TRUE (mirrored.contains (sent (space, second->numComposReferencingThisAsCurrentCamera, "1"))) << mirrored.joinIntoString ("\n");
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    // The camera of the other document is counted in its own space, then withdrawn at unload.
    compo->currentCamera.set (foreign, true);
    compo->postUpdateContent (frame);
    EXPECT_EQ (second->numComposReferencingThisAsCurrentCamera.getValue(), 0);
    EXPECT_EQ (foreign->numComposReferencingThisAsCurrentCamera.getValue(), 1);
    mirrored = takeMirrored (otherReceiver);
    // The whole list is compared, not just searched. The other receiver has not been read before,
    // so this also shows that nothing else reached it since recording began.
    EXPECT_EQ (mirrored, juce::StringArray (sent (otherSpace, foreign->numComposReferencingThisAsCurrentCamera, "1")))
        << mirrored.joinIntoString ("\n");
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    compo->unloadContent();
    EXPECT_EQ (foreign->numComposReferencingThisAsCurrentCamera.getValue(), 0);
    mirrored = takeMirrored (otherReceiver);
    EXPECT_EQ (mirrored, juce::StringArray (sent (otherSpace, foreign->numComposReferencingThisAsCurrentCamera, "0")))
        << mirrored.joinIntoString ("\n");
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    // The history does record an edit.
    {
        // The inner block ends the scope before the history is counted. Without this edit, a count
        // that stays at 1 could just as well mean that nothing is ever recorded.
        const zek::TransactionScope scope ("Rename", compo->label);
        compo->label.set ("Renamed");
    }

    EXPECT_EQ (owner.history.getNumTransactions(), 2);
    // Recording stops first, so emptying the spaces is not taken for an edit. The compo's space is
    // cleared before the other one, which holds the camera the compo still refers to.
    space.disableTransactions();
    otherSpace.disableTransactions();
    space.clear();
    otherSpace.clear();
}

TEST_F (PalvoSDKCompoTest, ACompoOfNoSizeAdoptsTheResolutionOfItsOnlyGenerator)
{
    struct Case { int layers; bool adopts; };
    // Both generators of the second case have the same 320 x 200, so it is their number and not a
    // disagreement that keeps the compo at zero.
    const Case cases[] = { { 1, true }, { 2, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layers);
        std::unique_ptr<Compo> compo (makeCompo());
        compo->rasterizer.resolution.setSize (0, 0);

        for (int i = 0; i < c.layers; ++i)
        {
            auto* layer = make<TextureLayer> ("TextureLayer");
            layer->generator.set (make<TextureGenerator> ("CompoTestGenerator"), true);
            compo->layers.append (layer, true);
        }

        compo->postUpdateContent (frame);
        EXPECT_EQ (compo->getResolution(), c.adopts ? glm::vec2 (320.0f, 200.0f) : glm::vec2 (0.0f));
    }
}

TEST_F (PalvoSDKCompoTest, ACameraOfAnotherAspectRatioIsWarnedOfWhenTheCompoHas3dContent)
{
    struct Case { const char* frustumClass; bool threeDimensional; bool warns; };
    // The first case meets every condition for the warning. The second takes away the 3D content
    // and the third changes the frustum's class, so each shows that one condition is needed.
    const Case cases[] =
    {
        { "FieldOfViewPerspectiveFrustum", true, true },
        { "FieldOfViewPerspectiveFrustum", false, false },
        { "AutoResolutionFrustum", true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frustumClass) + (c.threeDimensional ? " 3D" : " 2D"));
        std::unique_ptr<Compo> compo (makeCompo());
        compo->rasterizer.resolution.setSize (1920, 1080);
        auto* layer = make<layertest::TestLayer> ("LayerTestLayer");
        layer->threeDimensional = c.threeDimensional;
        layer->twoDimensional = ! c.threeDimensional;
        compo->layers.append (layer, true);

        auto* camera = addCamera (*compo);
        camera->label.set ("Side");
        camera->frustum.set (make<Frustum> (c.frustumClass), true);
        // The ratio belongs to the frustum, so it can be set only after the frustum is in place.
        // 4/3 is about 1.33, against 1.78 for 1920 x 1080.
        auto* ratio = camera->frustum->customAspectRatio.getTypedValue();
        ratio->p.setValue (4);
        ratio->q.setValue (3);
        compo->currentCamera.set (camera, true);

        zek::SuccessStatus status;
        // checkStatus returns false for a warning as well, so the state has to be read to tell it
        // from an error.
        EXPECT_EQ (compo->checkStatus (status), ! c.warns);

        if (c.warns)
        {
            EXPECT_EQ (status.getState(), zek::SuccessState::warning);
            // The compo's ratio is given in lowest terms: 1920 and 1080 divided by 120 make 16/9.
            // The camera is named by its label.
            EXPECT_EQ (status.getMessage(), "The compo is using a camera (Side) with a different aspect ratio "
                                            "(aspect ratio of this compo 16/9 camera aspect ratio 4/3)");
        }
    }

    // The default camera follows the canvas: no warning once the compo has been updated.
    std::unique_ptr<Compo> compo (makeCompo());
    compo->rasterizer.resolution.setSize (1920, 1080);
    auto* layer = make<layertest::TestLayer> ("LayerTestLayer");
    layer->threeDimensional = true;
    compo->layers.append (layer, true);
    compo->postUpdateContent (frame);
    zek::SuccessStatus status;
    EXPECT_TRUE (compo->checkStatus (status)) << status.getMessage();
}

TEST_F (PalvoSDKCompoTest, AResolutionNoFrameBufferHoldsIsAnError)
{
    auto compo = load ("{rasterizer = {resolution = {width = 70000, height = 70000}}}");
    ASSERT_NE (compo, nullptr);
    // The size comes through the load unreduced; it is checkStatus that objects to it. A float
    // holds 70000 exactly, so the comparison is sound.
    EXPECT_EQ (compo->getResolution(), glm::vec2 (70000.0f));
    zek::SuccessStatus status;
    EXPECT_FALSE (compo->checkStatus (status));
    EXPECT_EQ (status.getState(), zek::SuccessState::error);
    // The beginning of the message is fixed here, and what follows it is left open.
    EXPECT_TRUE (status.getMessage().startsWith ("The resolution of the compo (70000 x 70000) is beyond the largest frame buffer"))
        << status.getMessage();

    std::unique_ptr<Compo> fitting (makeCompo());
    fitting->rasterizer.resolution.setSize (64, 64);
    juce::String message;
    EXPECT_TRUE (fitting->fitsFrameBuffer (message));
}

TEST_F (PalvoSDKCompoTest, LightsInScopeMoveTheChangeCount)
{
    std::unique_ptr<Compo> outer (makeCompo());
    auto* layer = make<TextureLayer> ("TextureLayer");
    auto* inner = makeCompo();
    layer->generator.set (inner, true);
    outer->layers.append (layer, true);

    auto* outerLight = make<layertest::TestLight> ("LayerTestLight");
    outer->layers.append (outerLight, true);

    // A light of the enclosing compo that shines into nested compos adds its count and a step to the
    // nested one's; kept to its own compo, it adds nothing there.
    const auto without = inner->computeChangeCount();
    // The list is filled by hand, pairing the light with its shader, because nothing is drawn or
    // updated here that could gather it.
    outer->getLightList() = { { outerLight, &outerLight->shader } };
    // The fixed step comes on top of the light's own count, so the sum moves even for a light
    // whose count is 0. Changing the step in the compo means changing it here.
    EXPECT_EQ (inner->computeChangeCount(), without + outerLight->getChangeCount() + 166451);

    outerLight->visibilityScope.setValue (LightVisibilityScope::compo);
    // The sum returns exactly to its earlier value, so a light that does not reach the nested
    // compo leaves nothing behind in it.
    EXPECT_EQ (inner->computeChangeCount(), without);

    // The lights the nested compo draws with: its own, then those of the outer one that reach it.
    layertest::SpyGraphicsRenderer renderer;
    // The result is the number of lights applied. The inner compo has none of its own, and the
    // outer light is still kept to its compo, hence 0.
    EXPECT_EQ (inner->applyLights (renderer), 0);
    outerLight->visibilityScope.setValue (LightVisibilityScope::compoAndSubCompos);
    EXPECT_EQ (inner->applyLights (renderer), 1);
    EXPECT_EQ (renderer.lights, (std::vector<LightShader*> { &outerLight->shader }));
}

TEST_F (PalvoSDKCompoTest, WhileTheProxyIsInUseTheLiveContentStops)
{
    std::unique_ptr<Compo> compo (makeCompo());
    auto* layer = make<layertest::TestLayer> ("LayerTestLayer");
    compo->layers.append (layer, true);
    auto* baker = make<CompoBaker> ("CompoTestBaker");
    ASSERT_NE (baker, nullptr);
    compo->baker.set (baker, true);
    // A baker alone changes nothing; these two lines fix the starting point before its proxy is
    // switched on.
    EXPECT_TRUE (isEditable (*compo, compo->background));
    EXPECT_FALSE (compo->isSubElementDisabled (*layer));

    baker->useProxy.setValue (true);
    EXPECT_FALSE (isEditable (*compo, compo->background));
    EXPECT_FALSE (isEditable (*compo, compo->rasterizer));
    EXPECT_TRUE (compo->isSubElementDisabled (*layer));
    // The layer is held back without being switched off: it goes from active to
    // activationRequested, which lets it return to active below without the test touching it.
    EXPECT_EQ (layer->editable.getValue(), zek::ActivationState::activationRequested);

    baker->useProxy.setValue (false);
    EXPECT_TRUE (isEditable (*compo, compo->background));
    EXPECT_FALSE (compo->isSubElementDisabled (*layer));
    EXPECT_EQ (layer->editable.getValue(), zek::ActivationState::active);
}

TEST_F (PalvoSDKCompoTest, OlderStatesGiveTheirLightsCamerasSoundTracksAndRasterizer)
{
    // An environment's two lights go first, then the former layers; its camera joins the cameras.
    auto environment = load ("{tools = {=> 'Environment3d {lights = {=> 'LayerTestLight {label = \"a\"}, => 'LayerTestLight {label = \"b\"}}, "
                             "cameras = {=> 'AffineCamera void}}}, renderables = {=> 'LayerTestLayer {label = \"c\"}}}");
    // Two lights and one former layer make three. The check is an ASSERT because the lines below
    // read elements 0 to 2.
    ASSERT_EQ (environment->layers.getNumElements(), 3);
    EXPECT_EQ (environment->layers.getTypedElement (0)->label.get(), "a");
    EXPECT_EQ (environment->layers.getTypedElement (1)->label.get(), "b");
    EXPECT_EQ (environment->layers.getTypedElement (2)->label.get(), "c");
    EXPECT_NE (dynamic_cast<Light*> (environment->layers.getElement (0)), nullptr);
    ASSERT_EQ (environment->cameras.getNumElements(), 1);
    EXPECT_TRUE (environment->tools.isEmpty());

    // Sound tracks join the layers, and the list they leave is no unknown variable. Without layers
    // to join they are not moved, and the load says it left them.
    juce::String reported;
    auto tracks = load ("{renderables = {=> 'LayerTestLayer void}, soundTracks = {=> 'LayerTestLayer void, "
                        "=> 'LayerTestLayer void, => 'LayerTestLayer void}}", &reported);
    // One former renderable and three sound tracks make four.
    EXPECT_EQ (tracks->layers.getNumElements(), 4);
    EXPECT_TRUE (reported.isEmpty()) << reported;

    // The string is used for a second load, so it is emptied to leave that load's report alone in
    // it.
    reported.clear();
    auto alone = load ("{soundTracks = {=> 'LayerTestLayer void}}", &reported);
    EXPECT_TRUE (alone->layers.isEmpty());
    EXPECT_TRUE (reported.contains ("Unknown variable soundTracks in Compo")) << reported;

    // The rasterizer was also named "processor" and "target".
    for (auto* name : { "processor", "target", "rasterizer" })
    {
        // "rasterizer" is the present name and serves as the reference for the two older ones. The
        // check tells something as long as a new compo starts with alphaLayer on.
        auto named = load (juce::String ("{") + name + " = {alphaLayer = false}}");
        EXPECT_FALSE (named->rasterizer.alphaLayer.getValue()) << name;
    }
}

TEST_F (PalvoSDKCompoTest, TheLayerModuleLendsCameraMatricesOpaqueOutputsAndProxySteps)
{
    std::unique_ptr<Compo> compo (makeCompo());
    glm::mat4 projection (0.0f), view (0.0f);
    // The first argument of callOr is the answer given when no service is there, so a true here
    // has to come from the service. The matrices start at zero, so values left unwritten would not
    // pass for a camera's.
    ASSERT_TRUE (layerservices::getCameraMatrices.callOr (false, *compo, projection, view));
    EXPECT_EQ (projection, compo->defaultCamera.getProjectionMatrix());
    EXPECT_EQ (view, compo->defaultCamera.getViewMatrix());
    EXPECT_FALSE (layerservices::getCameraMatrices.callOr (false, compo->rasterizer, projection, view));

    // Alpha is kept while the rasterizer keeps it and the background is not opaque.
    struct Case { bool alphaLayer; double alpha; bool opaque; };
    // In the last case the background is fully transparent, yet the output is opaque: without an
    // alpha layer the background's alpha no longer counts. With one, 0.5 is not enough and 1.0 is.
    const Case cases[] = { { true, 0.0, false }, { true, 0.5, false }, { true, 1.0, true }, { false, 0.0, true } };

    for (const auto& c : cases)
    {
        compo->rasterizer.alphaLayer.setValue (c.alphaLayer);
        compo->background.alpha.setValue (c.alpha);
        EXPECT_EQ (layerservices::isOpaqueOutput.callOr (false, *compo), c.opaque) << c.alphaLayer << " " << c.alpha;
        // This service also accepts the compo's rasterizer and answers as for the compo, whereas
        // getCameraMatrices refuses it above.
        EXPECT_EQ (layerservices::isOpaqueOutput.callOr (false, compo->rasterizer), c.opaque);
    }

    // The fallback is true here, so the false comes from the service itself: a compo without a
    // baker has no proxy step to run. Below, the fallback is false for the same reason.
    EXPECT_FALSE (layerservices::runBakerProxyStep.callOr (true, *compo, layerservices::ProxyStep::preload));
    compo->baker.set (make<CompoBaker> ("CompoTestBaker"), true);
    EXPECT_TRUE (layerservices::runBakerProxyStep.callOr (false, *compo, layerservices::ProxyStep::activate));
}

} // namespace
} // namespace palvo
