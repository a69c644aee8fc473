// 3D groups without a card: their draw (effects around the content, helpers of the group and of its
// fields, cameras, 3D modifiers and effects under its placement), what depth-only walks leave out,
// their older names and hidden texture-layer variables, and the meshes gathered from a layer tree.

#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** A field that only registers its helper. */
class Group3dTestField : public Field {};

// The base is given by its registered name, "Field", which is what lets furnishedGroup() ask for a
// Field by the name "Group3dTestField".
class Group3dTestFieldClass : public zek::CppClassOf<Group3dTestField, Group3dTestFieldClass>
{ public: Group3dTestFieldClass() : CppClassOf ({ "Field", false }) {} };

/** A 3D modifier that hands its input on. */
class Group3dTestModifier : public GeometryModifier
{
public:
    // Returns the very geometry it was given, so nothing new is made or owned, and an active
    // modifier in a furnished group leaves the content as it was.
    Geometry* apply (GraphicsRenderer&, Geometry& input) override     { return &input; }
};

class Group3dTestModifierClass : public zek::CppClassOf<Group3dTestModifier, Group3dTestModifierClass>
{ public: Group3dTestModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

/** The spy renderer collecting helpers: each helper with the model matrix and the camera flag it was
    registered under, and the fragment modifiers on the stack. */
class Group3dSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    // The matrix and the flag are held by value because both change again before the test looks at
    // them; the element is only pointed to and stays with its group.
    struct Helper { Element* element; glm::mat4 model; bool insideCamera; };

    // Read from a plain field, so a test can switch helper collection off before it renders.
    bool areHelpersEnabled() const override                 { return helpersEnabled; }
    // Matrix and flag are taken at the moment of the call. After the walk the matrix stack and the
    // flag are back at their outer state and could no longer tell where a helper was registered.
    void addHelper (Element& element) override              { recorded.push_back ({ &element, getModelMatrix(), inside }); }
    // The stack holds plain pointers to modifiers that the group keeps. Each pop needs an earlier
    // push, since pop_back() on an empty vector is undefined.
    void pushFragmentModifier (FragmentModifier& modifier) override   { fragmentModifiers.push_back (&modifier); }
    void popFragmentModifier() override                     { fragmentModifiers.pop_back(); }

    // Drops matrices and flags, so that one comparison checks which elements registered, how often
    // and in which order.
    std::vector<Element*> helperElements() const
    {
        std::vector<Element*> result;

        for (const auto& helper : recorded)
            result.push_back (helper.element);

        return result;
    }

    bool helpersEnabled = true;
    std::vector<Helper> recorded;
    std::vector<FragmentModifier*> fragmentModifiers;
};

/** A test layer that notes the fragment modifiers on the stack while it is drawn. */
class Group3dTestLayer : public layertest::TestLayer
{
public:
    // The stack is copied during the draw because the group has popped its effects by the time
    // render() returns to the test. With a renderer other than the spy, the noted list stays as it
    // was.
    void render (GraphicsRenderer& renderer, LayerInterpreter& interpreter) override
    {
        TestLayer::render (renderer, interpreter);

        if (auto* spy = dynamic_cast<Group3dSpyRenderer*> (&renderer))
            effectsWhileDrawn = spy->fragmentModifiers;
    }

    std::vector<FragmentModifier*> effectsWhileDrawn;
};

class Group3dTestLayerClass : public zek::CppClassOf<Group3dTestLayer, Group3dTestLayerClass>
{ public: Group3dTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

// Tests build a furnished group, render it into the spy with the walk from pass(), and then
// compare what the spy and the content noted.
class PalvoSDKGroup3dLayerTest : public layertest::LayerTest
{
protected:
    // A member rather than a local of each test: it outlives the objects a test body holds in its
    // unique_ptrs, so their classes are still registered while they are destroyed.
    const enginetest::ScopedTestClasses group3dClasses { "Group3dLayerTests",
        { zek::registerClass<Group3dTestFieldClass> ("Group3dTestField"),
          zek::registerClass<Group3dTestModifierClass> ("Group3dTestModifier"),
          zek::registerClass<Group3dTestLayerClass> ("Group3dTestLayer") } };

    /** A group holding one test layer, with an active and an inactive field, camera, 3D modifier
        and effect each. */
    struct Furnished
    {
        // The only owner here. The raw pointers below point into this group's lists and are valid
        // only as long as it lives.
        std::unique_ptr<Group3dLayer> group;
        Group3dTestLayer* content = nullptr;
        // Both arrays share one index: 0 is the field, 1 the camera, 2 the 3D modifier, 3 the
        // effect. This is also the order in which the helpers are expected.
        Element* active[4] {};
        Element* inactive[4] {};
    };

    // For each kind the active element is appended before the inactive one, so every list holds
    // two entries and a draw that ignored activation would show both.
    static Furnished furnishedGroup()
    {
        Furnished f;
        f.group.reset (make<Group3dLayer> ("Group3dLayer"));
        f.content = make<Group3dTestLayer> ("Group3dTestLayer");
        // Declares the content three-dimensional, to suit the pure 3D walk these tests render
        // with.
        f.content->threeDimensional = true;
        f.group->layers.append (f.content, true);

        for (int kind = 0; kind < 4; ++kind)
        {
            // Going through pointers to the two slots lets one switch make both elements of a
            // kind, the active one first.
            for (auto** slot : { &f.active[kind], &f.inactive[kind] })
            {
                // The cases make different types; each one appends through its own type and then
                // hands the element on as the common base.
                Element* made = nullptr;

                switch (kind)
                {
                    case 0:  { auto* e = make<Field> ("Group3dTestField");                       f.group->fields.append (e, true);      made = e; break; }
                    case 1:  { auto* e = make<Camera> ("AffineCamera");                          f.group->cameras.append (e, true);     made = e; break; }
                    case 2:  { auto* e = make<GeometryModifier> ("Group3dTestModifier");         f.group->modifiers3d.append (e, true); made = e; break; }
                    default: { auto* e = make<FragmentModifier> ("AlphaTestFragmentModifier");   f.group->effects.append (e, true);     made = e; break; }
                }

                *slot = made;
            }

            // Only the second element of the pair is switched off; the first keeps the state it
            // was made with, which the tests rely on being active.
            f.inactive[kind]->activation.setValue (zek::ActivationState::inactive);
        }

        return f;
    }

    // Fixes everything but the writes, so tests differ only in whether the walk draws colour or
    // depth alone.
    static Pure3dLayerInterpreter pass (Pure3dLayerInterpreter::Writes writes = Pure3dLayerInterpreter::Writes::colour)
    {
        return Pure3dLayerInterpreter (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter, writes);
    }
};

// Five helpers are expected: the group and its four active parts. With the inactive parts there
// would be nine, so comparing the whole list also shows that those are left out.
TEST_F (PalvoSDKGroup3dLayerTest, TheGroupsHelpersComeInsideTheCameraAndThoseOfItsActivePartsUnderItsPlacement)
{
    auto f = furnishedGroup();
    ASSERT_NE (f.group, nullptr);

    for (int kind = 0; kind < 4; ++kind)
        ASSERT_NE (f.active[kind], nullptr) << kind;

    auto* placed = make<layertest::TestPlacement> ("LayerTestPlacement");
    // A shift by 1 along x differs from the identity, so the matrix noted with each helper tells
    // whether it was registered inside or outside the placement.
    placed->matrix = glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 0.0f, 0.0f));
    f.group->placement.set (placed, true);

    Group3dSpyRenderer renderer;
    auto walk = pass();
    f.group->render (renderer, walk);

    EXPECT_EQ (f.content->draws, 1);
    EXPECT_EQ (f.content->modelWhileDrawn, placed->matrix) << "the content is drawn under the placement";
    // The order matters as well as the membership: vectors compare element by element.
    EXPECT_EQ (renderer.helperElements(), (std::vector<Element*> { f.group.get(), f.active[0], f.active[1], f.active[2], f.active[3] }))
        << "the group first, then its active fields, cameras, 3D modifiers and effects, in that order";
    // Stops the test here on a wrong count, as the lines below index into the list.
    ASSERT_EQ (renderer.recorded.size(), 5u);
    EXPECT_EQ (renderer.recorded[0].model, glm::mat4 (1.0f)) << "the group's own helper is outside its placement";

    // Starts at 1 because entry 0 is the group's own helper, checked above against the identity.
    for (size_t i = 1; i < renderer.recorded.size(); ++i)
        EXPECT_EQ (renderer.recorded[i].model, placed->matrix) << i;

    for (const auto& helper : renderer.recorded)
        EXPECT_TRUE (helper.insideCamera);

    EXPECT_FALSE (renderer.inside) << "the camera flag is off again";
    EXPECT_EQ (renderer.models.size(), 1u) << "every matrix pushed is popped";
    EXPECT_TRUE (renderer.fragmentModifiers.empty());
}

// The outer matrix is a scale by 2 instead of the identity. A group that pushed or set an identity
// of its own would then be noticed, where an identity start would hide it.
TEST_F (PalvoSDKGroup3dLayerTest, WithoutPlacementNeitherContentNorHelpersGetAMatrix)
{
    auto f = furnishedGroup();
    f.group->placement.set (nullptr, true);

    Group3dSpyRenderer renderer;
    // Replaces the spy's starting stack with a single entry, which is why the size must be 1 again
    // at the end.
    renderer.models = { glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)) };
    // A copy, not a reference: pushes during the draw may move the vector's storage.
    const auto outer = renderer.models.back();
    auto walk = pass();
    f.group->render (renderer, walk);

    EXPECT_EQ (f.content->draws, 1);
    EXPECT_EQ (f.content->modelWhileDrawn, outer);
    ASSERT_EQ (renderer.recorded.size(), 5u);

    for (const auto& helper : renderer.recorded)
        EXPECT_EQ (helper.model, outer);

    EXPECT_EQ (renderer.models.size(), 1u);
}

// The content must have seen exactly one modifier, the active effect. The inactive one would make
// the list two long, and effects pushed too late or popped too early would leave it empty.
TEST_F (PalvoSDKGroup3dLayerTest, ActiveEffectsFrameTheContentsDrawOnly)
{
    auto f = furnishedGroup();
    Group3dSpyRenderer renderer;
    auto walk = pass();
    f.group->render (renderer, walk);

    // The array holds Element pointers, so the effect at index 3 is cast back to the type the spy
    // stores.
    EXPECT_EQ (f.content->effectsWhileDrawn, std::vector<FragmentModifier*> { dynamic_cast<FragmentModifier*> (f.active[3]) });
    EXPECT_TRUE (renderer.fragmentModifiers.empty()) << "popped after the content";
}

TEST_F (PalvoSDKGroup3dLayerTest, WalksThatRegisterNoHelpersStillDrawTheContent)
{
    // Each case withholds one condition and grants the other: depth only with helpers enabled,
    // then colour with helpers disabled. Either one alone must be enough to keep helpers out.
    struct Case { const char* what; bool depthOnly, helpersEnabled; };
    const Case cases[] = {
        { "depth only", true, true },
        { "helpers not collected", false, false },
    };

    for (const auto& c : cases)
    {
        // A new group for each case starts the draw counter at 0, so one draw is expected every
        // time.
        auto f = furnishedGroup();
        Group3dSpyRenderer renderer;
        renderer.helpersEnabled = c.helpersEnabled;
        auto walk = pass (c.depthOnly ? Pure3dLayerInterpreter::Writes::depthOnly : Pure3dLayerInterpreter::Writes::colour);
        f.group->render (renderer, walk);

        EXPECT_EQ (f.content->draws, 1) << c.what;
        EXPECT_TRUE (renderer.recorded.empty()) << c.what;
        // Not even the camera is entered, so the whole helper part of the draw is skipped, not
        // just the registration.
        EXPECT_EQ (renderer.cameraEntries, 0) << c.what;
    }
}

// Names are compared by the address they lead to: "renderables" and "layers" must reach the same
// variable, not two with equal content.
TEST_F (PalvoSDKGroup3dLayerTest, OlderNamesHiddenVariablesAndColour)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group, nullptr);

    EXPECT_EQ (group->findVariable ("renderables"), &group->layers);
    EXPECT_EQ (group->findVariable ("layers"), &group->layers);
    EXPECT_EQ (group->findVariable ("timeline"), nullptr) << "no main animation";

    zek::IgnoreVariableDependenciesDeclarator declarator;

    // The list's type is spelled out because the addresses point to different types, from which
    // none could be deduced.
    for (const zek::Object* hidden : std::initializer_list<const zek::Object*> { &group->modifiers, &group->opacity, &group->blendingMode })
        EXPECT_FALSE (group->isVariableVisible (*hidden, declarator));

    for (const zek::Object* shown : std::initializer_list<const zek::Object*> { &group->layers, &group->cameras, &group->effects, &group->modifiers3d })
        EXPECT_TRUE (group->isVariableVisible (*shown, declarator));

    EXPECT_EQ (group->getDisplayColour(), juce::Colour (241, 195, 85));
}

// The group gets a main animation before loading. Its absence afterwards is therefore the work of
// the load and not the state the group was made in.
TEST_F (PalvoSDKGroup3dLayerTest, AnOlderTimelineThatAnimatesNothingLeavesTheMainAnimationEmpty)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    group->mainAnimation.set (make<TimelineCue> ("TimelineCue"), true);

    auto& context = zek::getCurrentExecutionContext();
    // The stored timeline has a label but nothing it animates, and the layer list goes by its
    // older name with one element in it.
    const auto stored = zek::State::readFromText (context, "{timeline = {label = \"Old\"}, renderables = {=> 'Group3dTestLayer void}}", "test");
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (zek::loadObjectFromState (*group, context, stored, false));

    EXPECT_FALSE (group->mainAnimation.isSet());
    EXPECT_EQ (group->layers.getNumElements(), 1) << "older \"renderables\" load as the layers";
    // Without a main animation the group offers no time base of its own.
    EXPECT_EQ (group->getTimeBase (*group), nullptr);
}

//==============================================================================
/** A geometry layer whose imported mesh is one vertex at the origin, at position. */
GeometryLayer* makeGroup3dMeshLayer (const glm::vec3& position)
{
    auto* layer = layertest::makeLayerTestObject<GeometryLayer> ("GeometryLayer");
    auto* generator = layertest::makeLayerTestObject<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    // With its one vertex at the origin, a mesh's collected position is exactly the translation of
    // all placements it was gathered under, so expected values can be added up by hand.
    generator->geometry.addVertex ({ 0.0f, 0.0f, 0.0f }, {}, {});
    layer->generator.set (generator, true);
    auto* placement = layertest::makeLayerTestObject<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
    placement->position.setComponents (position.x, position.y, position.z);
    layer->placement.set (placement, true);
    return layer;
}

// Placements here only translate, so nested ones simply add: a group at (1, 0, 0) around a mesh at
// (0, 2, 0) gives (1, 2, 0).
void placeGroup3d (Group3dLayer& group, const glm::vec3& position)
{
    auto* placement = layertest::makeLayerTestObject<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
    placement->position.setComponents (position.x, position.y, position.z);
    group.placement.set (placement, true);
}

// Copies the positions in stored order, which lets a test compare count, order and values at once;
// a mesh without vertices gives an empty list.
std::vector<glm::vec3> group3dMeshPositions (BufferArrayGeometry& mesh)
{
    std::vector<glm::vec3> result;

    for (juce::uint64 i = 0; i < (juce::uint64) mesh.getNumVertices(); ++i)
        result.push_back (mesh.getPositions().getElements()[i]);

    return result;
}

// The group holds four layers but three vertices are expected, in the order of the layers: the
// parametric plane adds none, while the inactive mesh counts like an active one.
TEST_F (PalvoSDKGroup3dLayerTest, MeshesAreCollectedUnderTheirPlacementsInactiveOnesTooButNotParametricOnes)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    placeGroup3d (*group, { 1.0f, 0.0f, 0.0f });
    group->layers.append (makeGroup3dMeshLayer ({ 0.0f, 2.0f, 0.0f }), true);

    // Its vertex must still turn up, at (1, 0, 3) once the group's own shift is added.
    auto* inactive = makeGroup3dMeshLayer ({ 0.0f, 0.0f, 3.0f });
    inactive->activation.setValue (zek::ActivationState::inactive);
    group->layers.append (inactive, true);

    auto* plane = make<GeometryLayer> ("GeometryLayer");
    // Its shape comes from a generator with parameters instead of a stored mesh, so it must leave
    // no vertex in any case below.
    plane->generator.set (make<PlaneGeometryGenerator> ("PlaneGeometryGenerator"), true);
    group->layers.append (plane, true);

    // A nested group composes its placement with the outer one.
    auto* nested = make<Group3dLayer> ("Group3dLayer");
    // The nested mesh ends up at (1, 5, 1): 1 along x from the outer group, 5 along y from this
    // one and 1 along z from the mesh's own placement.
    placeGroup3d (*nested, { 0.0f, 5.0f, 0.0f });
    nested->layers.append (makeGroup3dMeshLayer ({ 0.0f, 0.0f, 1.0f }), true);
    group->layers.append (nested, true);

    // asIs drops only the placement of the element the collection starts from. The nested mesh
    // then goes from (1, 5, 1) to (0, 5, 1), still keeping the nested group's shift.
    struct Case { const char* what; bool asIs; glm::mat4 matrix; std::vector<glm::vec3> expected; };
    // Applied on top of the placements: the inactive mesh at z = 3 is expected at z = 13.
    const auto lifted = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 10.0f));
    const Case cases[] = {
        { "placed", false, glm::mat4 (1.0f), { { 1.0f, 2.0f, 0.0f }, { 1.0f, 0.0f, 3.0f }, { 1.0f, 5.0f, 1.0f } } },
        { "the group's own placement left out", true, glm::mat4 (1.0f), { { 0.0f, 2.0f, 0.0f }, { 0.0f, 0.0f, 3.0f }, { 0.0f, 5.0f, 1.0f } } },
        { "under a matrix", false, lifted, { { 1.0f, 2.0f, 10.0f }, { 1.0f, 0.0f, 13.0f }, { 1.0f, 5.0f, 11.0f } } },
    };

    for (const auto& c : cases)
    {
        // A mesh for each case, so that vertices of one case cannot count towards the next.
        OwnedBufferArrayGeometry mesh;
        collectLayerMeshes (*group, mesh, c.asIs, c.matrix);
        EXPECT_EQ (group3dMeshPositions (mesh), c.expected) << c.what;
    }

    // A mesh layer on its own: its placement unless taken as is; other elements give nothing.
    std::unique_ptr<GeometryLayer> single (makeGroup3dMeshLayer ({ 4.0f, 0.0f, 0.0f }));
    OwnedBufferArrayGeometry alone, asIs, none;
    collectLayerMeshes (*single, alone, false, glm::mat4 (1.0f));
    collectLayerMeshes (*single, asIs, true, glm::mat4 (1.0f));
    // The plane's generator stands for an element that is neither a group nor a mesh layer. The
    // call must accept it and add nothing.
    collectLayerMeshes (*plane->generator.get(), none, false, glm::mat4 (1.0f));
    EXPECT_EQ (group3dMeshPositions (alone), std::vector<glm::vec3> { glm::vec3 (4.0f, 0.0f, 0.0f) });
    EXPECT_EQ (group3dMeshPositions (asIs), std::vector<glm::vec3> { glm::vec3 (0.0f, 0.0f, 0.0f) });
    EXPECT_EQ (none.getNumVertices(), 0);
}

// One mesh sits in the 11th nested group and one in the 80th, on either side of the limit of 64. A
// single collected vertex shows that the walk reached the first and stopped before the second.
TEST_F (PalvoSDKGroup3dLayerTest, GroupsNestedPast64LevelsAreLeftOut)
{
    std::unique_ptr<Group3dLayer> root (make<Group3dLayer> ("Group3dLayer"));
    auto* innermost = root.get();

    for (int i = 0; i < 80; ++i)
    {
        auto* next = make<Group3dLayer> ("Group3dLayer");
        // Every group is handed to the one around it, so the root's unique_ptr is the only one
        // needed for the whole chain.
        innermost->layers.append (next, true);
        innermost = next;

        // Runs after innermost has moved on, so the mesh goes into the group just made, not into
        // its parent.
        if (i == 10)
            innermost->layers.append (makeGroup3dMeshLayer ({ 0.0f, 0.0f, 0.0f }), true);
    }

    innermost->layers.append (makeGroup3dMeshLayer ({ 0.0f, 0.0f, 0.0f }), true);

    OwnedBufferArrayGeometry mesh;
    collectLayerMeshes (*root, mesh, true, glm::mat4 (1.0f));
    EXPECT_EQ (mesh.getNumVertices(), 1) << "the shallow mesh only";
}

} // namespace
} // namespace palvo
