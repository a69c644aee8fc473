// Geometry layer users without a card: the geometry requirement (nothing drawn, the status shows
// why), the modifiers and effects around the draw, helper registration, the variables shown where a
// user stands, groups (requirement per user, end of group, assignment, built-in helpers),
// references (made for a target, the referenced class's requirement) and material banks.

#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Project/Stage/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace palvo
{
namespace
{

/** A generator of one spy geometry. */
class GeometryLayerUserTestGenerator : public GeometryGenerator
{
public:
    // Hands out the address of a member, so the geometry lives as long as the generator and tests
    // can change its properties between two draws.
    Geometry* generate (GraphicsRenderer&) override       { return &geometry; }

    layertest::SpyGeometry geometry;
};

// The description names the parent class only. The name this class is found under is given in the
// fixture's userClasses, where it is registered.
class GeometryLayerUserTestGeneratorClass : public zek::CppClassOf<GeometryLayerUserTestGenerator, GeometryLayerUserTestGeneratorClass>
{ public: GeometryLayerUserTestGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

/** A modifier that passes its geometry on, or gives its own, or leaves nothing when told. */
class GeometryLayerUserTestModifier : public GeometryModifier
{
public:
    Geometry* apply (GraphicsRenderer&, Geometry& input) override
    {
        // Counted before the outcome is chosen, so a call that leaves nothing counts too.
        ++applied;
        // leavesNothing wins over replaces: with both set the result is null. The modifiers test
        // relies on this, as it leaves replaces true when it sets leavesNothing.
        return leavesNothing ? nullptr : (replaces ? &output : &input);
    }

    // A separate object, so comparing addresses tells whether the generator's geometry or the
    // modified one reached the renderer.
    layertest::SpyGeometry output;
    bool leavesNothing = false, replaces = false;
    int applied = 0;
};

class GeometryLayerUserTestModifierClass : public zek::CppClassOf<GeometryLayerUserTestModifier, GeometryLayerUserTestModifierClass>
{ public: GeometryLayerUserTestModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

/** An effect that records the geometry it is prepared for and registers itself as its helper. */
class GeometryLayerUserTestEffect : public AlphaTestFragmentModifier
{
public:
    // Keeps the address only, and nothing resets it between draws. A null therefore means the
    // effect was never prepared.
    void prepareForGeometry (Geometry& geometry) override   { prepared = &geometry; }
    void addHelpers (HelpersHost& host) override            { host.addHelper (*this); }

    Geometry* prepared = nullptr;
};

class GeometryLayerUserTestEffectClass : public zek::CppClassOf<GeometryLayerUserTestEffect, GeometryLayerUserTestEffectClass>
{ public: GeometryLayerUserTestEffectClass() : CppClassOf ({ "AlphaTestFragmentModifier", false, {}, {} }) {} };

/** A test renderer made for points. */
class GeometryLayerUserTestPointsClass : public zek::CppClassOf<test::TestGeometryRenderer, GeometryLayerUserTestPointsClass>
{
public:
    // The requirement is a quoted string inside the C++ string, hence the escaped quotes. The C++
    // type stays TestGeometryRenderer, so casts to that type work for objects of this class and an
    // existing renderer can be switched to it.
    GeometryLayerUserTestPointsClass()
        : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"points\"" } }, {} }) {}
};

/** A test renderer that counts its built-in helper draws (1 when enabled, 100 when not). */
class GeometryLayerUserTestCounting : public test::TestGeometryRenderer
{
public:
    // The two weights let one number tell both kinds of call apart: 101 is one enabled and one
    // disabled call, 2 would be two enabled ones.
    void renderBuiltinHelpers (GraphicsRenderer&, bool enabled) override    { calls += enabled ? 1 : 100; }
    int calls = 0;
};

class GeometryLayerUserTestCountingClass : public zek::CppClassOf<GeometryLayerUserTestCounting, GeometryLayerUserTestCountingClass>
{ public: GeometryLayerUserTestCountingClass() : CppClassOf ({ "TestGeometryRenderer", false, {}, {} }) {} };

/** The spy renderer with helpers recorded when told, and the effects and ends of groups counted. */
class GeometryLayerUserSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    bool areHelpersEnabled() const override                 { return recordsHelpers; }
    // Counts only; the base class is not called. The group test reads the total as the number of
    // ended draw groups.
    void advanceDepthOffset() override                      { ++groupEnds; }
    // Toggles a flag that isFrontFaceClockwise gives back, so a caller sees its own inversion and
    // two inversions cancel out.
    void invertFrontFace() override                         { clockwise = ! clockwise; }
    bool isFrontFaceClockwise() const override              { return clockwise; }
    // Two lists with different lives: effects is the current stack and shrinks on a pop, while
    // pushedEffects is the history that pushesOf counts and is never shortened.
    void pushFragmentModifier (FragmentModifier& modifier) override     { effects.push_back (&modifier); pushedEffects.push_back (&modifier); }
    // Needs an earlier push that is still open, since pop_back on an empty vector is undefined.
    void popFragmentModifier() override                     { effects.pop_back(); }
    // Notes the camera state at the moment of registration, one entry per helper. Clearing helpers
    // does not clear helpersInsideCamera, so the indices of the two lists match only until then.
    void addHelper (Element& element) override              { SpyGraphicsRenderer::addHelper (element); helpersInsideCamera.push_back (inside); }

    /** How many times modifier was pushed. */
    long pushesOf (const FragmentModifier& modifier) const  { return std::count (pushedEffects.begin(), pushedEffects.end(), &modifier); }

    bool recordsHelpers = false, clockwise = false;
    int groupEnds = 0;
    std::vector<FragmentModifier*> effects, pushedEffects;
    std::vector<bool> helpersInsideCamera;
};

class PalvoSDKGeometryLayerUserTest : public layertest::LayerTest
{
protected:
    /** A new layer (kept for the test) of a test generator and a test renderer. */
    GeometryLayer& makeLayer()
    {
        // The vector holds owning pointers, so a layer reference returned earlier stays valid when
        // the vector grows.
        layers.emplace_back (make<GeometryLayer> ("GeometryLayer"));
        auto& layer = *layers.back();
        // The true hands the new object over to the layer, which is why nothing here deletes it.
        // The same flag is used wherever an object is set or appended below.
        layer.generator.set (make<GeometryLayerUserTestGenerator> ("GeometryLayerUserTestGenerator"), true);
        layer.renderer.set (make<test::TestGeometryRenderer> ("TestGeometryRenderer"), true);
        return layer;
    }

    static test::TestGeometryRenderer& rendererOf (GeometryLayer& layer)
    {
        // Needs a layer that has a renderer. A renderer of another type makes the reference cast
        // throw std::bad_cast, which fails the test instead of reading a wrong object.
        return dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
    }

    static GeometryLayerUserTestGenerator& generatorOf (GeometryLayer& layer)
    {
        return dynamic_cast<GeometryLayerUserTestGenerator&> (*layer.generator.get());
    }

    /** A new object of className appended to list, as a Result. */
    template <class Result, class T>
    Result& appendAs (zek::OwnedVector<T>& list, const char* className)
    {
        // The caller names both the C++ type and the registered class name, and the two must
        // agree. The returned reference is borrowed: the list owns the object.
        auto* object = make<Result> (className);
        list.append (object, true);
        return *object;
    }

    // For callers content with the element type of the list. Those that need the test type use
    // appendAs or cast the result.
    template <class T>
    T& append (zek::OwnedVector<T>& list, const char* className)    { return appendAs<T> (list, className); }

    static void draw (Layer& layer, GraphicsRenderer& renderer)
    {
        // A fresh interpreter for each draw, so no interpreter state is carried from one draw to
        // the next.
        Pure3dLayerInterpreter interpreter (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::skip);
        renderLayer (interpreter, renderer, layer);
    }

    static void drawThrough (GeometryLayerUser& user, GraphicsRenderer& renderer, Geometry& geometry, double opacity = 1.0)
    {
        // Goes straight to the user with a given geometry. No layer takes part, so no layer shows
        // up among the helpers and no generator is run by this call.
        Pure3dLayerInterpreter interpreter (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::skip);
        user.render (renderer, interpreter, geometry, opacity);
    }

    static bool isShown (const GeometryLayerUser& user, const zek::Object& variable)
    {
        // The visibility query also reports what its answer depends on. Only the answer matters
        // here, so the dependencies go to a declarator that ignores them.
        zek::IgnoreVariableDependenciesDeclarator ignored;
        return user.isVariableVisible (variable, ignored);
    }

    // Declared before layers, and members are destroyed in reverse order, so the layers and the
    // objects they own are gone before this member is.
    const enginetest::ScopedTestClasses userClasses { "GeometryLayerUserTests",
        { test::testGeometryRendererRegistration(),
          zek::registerClass<GeometryLayerUserTestGeneratorClass> ("GeometryLayerUserTestGenerator"),
          zek::registerClass<GeometryLayerUserTestModifierClass> ("GeometryLayerUserTestModifier"),
          zek::registerClass<GeometryLayerUserTestEffectClass> ("GeometryLayerUserTestEffect"),
          zek::registerClass<GeometryLayerUserTestPointsClass> ("GeometryLayerUserTestPoints"),
          zek::registerClass<GeometryLayerUserTestCountingClass> ("GeometryLayerUserTestCounting") } };

    std::vector<std::unique_ptr<GeometryLayer>> layers;
};

//==============================================================================
TEST_F (PalvoSDKGeometryLayerUserTest, AGeometryWithoutTheRequiredPropertyIsNotDrawnAndTheStatusSaysWhy)
{
    auto& layer = makeLayer();
    auto& renderer = rendererOf (layer);
    auto& geometry = generatorOf (layer).geometry;
    // Points only, while the test renderer asks for triangles, as the message checked below shows.
    geometry.properties = { GeometryProperty::points };

    GeometryLayerUserSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 0);
    EXPECT_EQ (geometry.renders, 0);
    // One entry is what the model stack holds outside a draw, so a size of 1 shows that the
    // refused draw left no placement behind.
    EXPECT_EQ (graphics.models.size(), (size_t) 1) << "nothing pushed";

    zek::SuccessStatus status;
    EXPECT_FALSE (renderer.checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "No Triangles information in geometry");
    // The status takes its text from the requirement itself, so a change to the requirement's
    // message must keep both checks in step.
    EXPECT_EQ (status.getMessage(), renderer.getGeometryRequirement().getMessage());

    // With the property the geometry is drawn and the status clears at its next check.
    geometry.properties = { GeometryProperty::triangles };
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 1);
    // A new status object, so the error found above cannot leak into this check.
    zek::SuccessStatus cleared;
    EXPECT_TRUE (renderer.checkStatus (cleared)) << cleared.getMessage();

    // Setting another class reads that class's requirement.
    renderer.setClass (zek::findClass ("GeometryLayerUserTestPoints"));
    // The count goes on from the earlier draw because setClass changes the class of the same
    // renderer object: 1 stays 1 here and becomes 2 once points are added.
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 1) << "a points renderer is given triangles only";
    // Triangles stay in the list. The requirement asks that points be present and does not mind
    // further properties.
    geometry.properties.push_back (GeometryProperty::points);
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 2);
}

TEST_F (PalvoSDKGeometryLayerUserTest, TheModifiersChangeTheGeometryTheEffectsAreGivenAndDrawn)
{
    auto& layer = makeLayer();
    auto& renderer = rendererOf (layer);
    auto& first = appendAs<GeometryLayerUserTestModifier> (renderer.modifiers, "GeometryLayerUserTestModifier");
    auto& skipped = appendAs<GeometryLayerUserTestModifier> (renderer.modifiers, "GeometryLayerUserTestModifier");
    // Comes after the replacing modifier in the list, so the result shows that an inactive
    // modifier is stepped over without breaking the chain.
    skipped.activation.setValue (zek::ActivationState::inactive);
    auto& effect = appendAs<GeometryLayerUserTestEffect> (renderer.effects, "GeometryLayerUserTestEffect");
    auto& inactiveEffect = appendAs<GeometryLayerUserTestEffect> (renderer.effects, "GeometryLayerUserTestEffect");
    inactiveEffect.activation.setValue (zek::ActivationState::inactive);

    first.replaces = true;

    GeometryLayerUserSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (first.applied, 1);
    EXPECT_EQ (skipped.applied, 0);
    EXPECT_EQ (renderer.draws, 1);
    EXPECT_EQ (renderer.lastGeometry, &first.output) << "the modified geometry is drawn";
    EXPECT_EQ (effect.prepared, &first.output) << "the effects are prepared for the modified geometry";
    // An inactive effect is left out twice: it is neither prepared for the geometry nor pushed.
    EXPECT_EQ (inactiveEffect.prepared, nullptr);
    EXPECT_EQ (graphics.pushesOf (effect), 1);
    EXPECT_EQ (graphics.pushesOf (inactiveEffect), 0);
    EXPECT_TRUE (graphics.effects.empty()) << "popped after the draw";

    // A modifier that leaves nothing: nothing drawn, no effect pushed, no placement pushed.
    first.leavesNothing = true;
    // The counts add up over both draws, so unchanged values of 1 mean this draw added nothing: a
    // push here would make pushesOf give 2.
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 1);
    EXPECT_EQ (graphics.pushesOf (effect), 1);
    EXPECT_EQ (graphics.models.size(), (size_t) 1);
}

TEST_F (PalvoSDKGeometryLayerUserTest, HelpersOfTheGeneratorAndTheUserAreRegisteredInsideTheCamera)
{
    auto& layer = makeLayer();
    auto& generator = generatorOf (layer);
    auto& generatorModifier = appendAs<GeometryLayerUserTestModifier> (generator.modifiers, "GeometryLayerUserTestModifier");
    // An inactive modifier beside the active one, for the generator here and for the renderer
    // below. Neither may appear in the expected helper list.
    appendAs<GeometryLayerUserTestModifier> (generator.modifiers, "GeometryLayerUserTestModifier").activation.setValue (zek::ActivationState::inactive);
    auto& renderer = rendererOf (layer);
    auto& modifier = appendAs<GeometryLayerUserTestModifier> (renderer.modifiers, "GeometryLayerUserTestModifier");
    appendAs<GeometryLayerUserTestModifier> (renderer.modifiers, "GeometryLayerUserTestModifier").activation.setValue (zek::ActivationState::inactive);
    auto& effect = appendAs<GeometryLayerUserTestEffect> (renderer.effects, "GeometryLayerUserTestEffect");

    GeometryLayerUserSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_TRUE (graphics.helpers.empty()) << "helpers are not recorded";

    graphics.recordsHelpers = true;
    draw (layer, graphics);
    // The layer registers itself first, then its user hands on the generator's and its own.
    EXPECT_EQ (graphics.helpers, (std::vector<Element*> { &layer, &generator, &generatorModifier, &renderer, &modifier, &effect }));
    // The first draw registered nothing, so there are six entries, one for each helper of the
    // second draw, and each was made inside the camera.
    EXPECT_EQ (graphics.helpersInsideCamera, std::vector<bool> (6, true));
    // The camera is left again after the helpers are registered.
    EXPECT_FALSE (graphics.inside);

    // Already inside the camera: nothing registered, the camera state left alone.
    graphics.helpers.clear();
    graphics.inside = true;
    // The third draw, after two through the layer, so draws is 3. The geometry is still drawn
    // inside the camera; only the registration is skipped.
    drawThrough (renderer, graphics, generator.geometry);
    EXPECT_EQ (renderer.draws, 3);
    EXPECT_TRUE (graphics.helpers.empty());
    EXPECT_TRUE (graphics.inside);

    // The user's modifiers give no geometry: nothing drawn, and no helper of the user's (the layer
    // has registered itself before handing the geometry on).
    graphics.inside = false;
    modifier.leavesNothing = true;
    // Even the generator is missing from the list now, because the user registers it together with
    // its own helpers, and only once its modifiers have given a geometry.
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 3);
    EXPECT_EQ (graphics.helpers, std::vector<Element*> { &layer });
}

TEST_F (PalvoSDKGeometryLayerUserTest, AUserOfASurfaceRegistersTheSurfacesGenerator)
{
    std::unique_ptr<Surface> surface (make<Surface> ("Surface"));
    ASSERT_NE (surface, nullptr);
    auto* generator = make<GeometryLayerUserTestGenerator> ("GeometryLayerUserTestGenerator");
    // The surface owns both the generator and the user, so the raw pointers kept here are borrowed
    // from it.
    surface->geometry.set (generator, true);
    auto* user = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    surface->renderer.set (user, true);

    GeometryLayerUserSpyRenderer graphics;
    graphics.recordsHelpers = true;
    // The generator is found through the surface that holds the user, not through the geometry
    // argument, which carries no link to it in this call.
    drawThrough (*user, graphics, generator->geometry);
    EXPECT_EQ (user->draws, 1);
    EXPECT_EQ (graphics.helpers, (std::vector<Element*> { generator, user }));

    // Without a generator only the user registers.
    graphics.helpers.clear();
    // The generator was owned by the surface and must not be used from here on, nor the geometry
    // inside it. That is why the next draw brings a geometry of its own.
    surface->geometry.set (nullptr, true);
    layertest::SpyGeometry geometry;
    drawThrough (*user, graphics, geometry);
    EXPECT_EQ (graphics.helpers, (std::vector<Element*> { user }));
}

TEST_F (PalvoSDKGeometryLayerUserTest, PlacementAndModifiersAreShownUnderAGroupOrABankOnly)
{
    auto& layer = makeLayer();
    auto& direct = rendererOf (layer);

    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    auto& grouped = append (group->renderers, "TestGeometryRenderer");
    std::unique_ptr<MaterialBank> bank (make<MaterialBank> ("MaterialBank"));
    auto& material = append (bank->materials, "TestGeometryRenderer");

    // Holds a reference to the user, so the layer, group and bank must outlive the table.
    struct Case { const char* where; GeometryLayerUser& user; bool shown; };
    const Case cases[] = { { "in a layer", direct, false }, { "in a group", grouped, true }, { "in a bank", material, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        EXPECT_EQ (isShown (c.user, c.user.placement), c.shown);
        EXPECT_EQ (isShown (c.user, c.user.modifiers), c.shown);
        // Opacity and effects are shown in all three places, so the rule covers placement and
        // modifiers alone.
        EXPECT_TRUE (isShown (c.user, c.user.opacity));
        EXPECT_TRUE (isShown (c.user, c.user.effects));
    }

    // Holding one modifier makes the modifiers visible even directly in a layer, while placement
    // stays hidden, so the two variables follow separate rules.
    append (direct.modifiers, "GeometryLayerUserTestModifier");
    EXPECT_TRUE (isShown (direct, direct.modifiers)) << "modifiers it holds are shown";
    EXPECT_FALSE (isShown (direct, direct.placement));
}

TEST_F (PalvoSDKGeometryLayerUserTest, AGroupDrawsTheUsersTheGeometrySuitsThenEndsItsDrawGroup)
{
    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    auto& triangles = dynamic_cast<test::TestGeometryRenderer&> (append (group->renderers, "TestGeometryRenderer"));
    auto& points = dynamic_cast<test::TestGeometryRenderer&> (append (group->renderers, "GeometryLayerUserTestPoints"));

    layertest::SpyGeometry geometry;
    GeometryLayerUserSpyRenderer graphics;
    // The opacity of 0.5 given to the group must arrive at the user as 0.5.
    drawThrough (*group, graphics, geometry, 0.5);
    EXPECT_EQ (triangles.draws, 1);
    EXPECT_DOUBLE_EQ (triangles.lastOpacity, 0.5);
    EXPECT_EQ (points.draws, 0) << "the geometry has no points";
    EXPECT_EQ (graphics.groupEnds, 1);

    // Nothing drawn: the group still ends once.
    geometry.properties.clear();
    drawThrough (*group, graphics, geometry);
    // The sum still holds the single triangle draw from before, so 1 means that neither user drew
    // this time.
    EXPECT_EQ (triangles.draws + points.draws, 1);
    EXPECT_EQ (graphics.groupEnds, 2);
}

TEST_F (PalvoSDKGeometryLayerUserTest, AUserAssignedToAGroupJoinsItsRenderersAndAGroupIsRefused)
{
    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    std::unique_ptr<test::TestGeometryRenderer> renderer (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
    renderer->opacity.setValue (0.25);

    ASSERT_TRUE (group->canAssignFrom (*renderer));
    // Starts from the user, while the calls below start from the group with assignFrom. Both ways
    // must end in the group's renderers.
    EXPECT_TRUE (renderer->assignTo (*group));
    ASSERT_EQ (group->renderers.getNumElements(), 1);
    auto* joined = dynamic_cast<test::TestGeometryRenderer*> (group->renderers.getElement (0));
    ASSERT_NE (joined, nullptr);
    EXPECT_NE (joined, renderer.get()) << "a copy joins";
    EXPECT_EQ (joined->opacity.getValue(), 0.25);

    std::unique_ptr<GroupGeometryLayerUser> other (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    std::unique_ptr<ReferenceGeometryLayerUser> reference (make<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser"));
    std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
    EXPECT_FALSE (group->canAssignFrom (*other));
    EXPECT_FALSE (group->assignFrom (*other));
    EXPECT_FALSE (group->canAssignFrom (*layer)) << "only users can be drawn";
    EXPECT_TRUE (group->assignFrom (*reference));
    // The copied renderer and the reference make two. The refused group and the refused layer
    // added nothing.
    EXPECT_EQ (group->renderers.getNumElements(), 2);
}

TEST_F (PalvoSDKGeometryLayerUserTest, AGroupDrawsTheBuiltinHelpersOfItsActiveUsers)
{
    GroupGeometryLayerUser group;
    auto& first = dynamic_cast<GeometryLayerUserTestCounting&> (append (group.renderers, "GeometryLayerUserTestCounting"));
    auto& inactive = dynamic_cast<GeometryLayerUserTestCounting&> (append (group.renderers, "GeometryLayerUserTestCounting"));
    inactive.activation.setValue (zek::ActivationState::inactive);

    GeometryLayerUserSpyRenderer graphics;
    group.renderBuiltinHelpers (graphics, true);
    group.renderBuiltinHelpers (graphics, false);
    // One enabled and one disabled call give 1 + 100 = 101, so the flag reaches the user as it was
    // passed and each call arrives once.
    EXPECT_EQ (first.calls, 101);
    EXPECT_EQ (inactive.calls, 0);
}

TEST_F (PalvoSDKGeometryLayerUserTest, AReferenceIsMadeForItsTargetAndTakesTheTargetsRequirement)
{
    std::unique_ptr<MaterialBank> bank (make<MaterialBank> ("MaterialBank"));
    auto& points = append (bank->materials, "GeometryLayerUserTestPoints");

    // The flag must end up in the referencer as given, and in both cases the address must point at
    // the original in the bank.
    for (auto shared : { true, false })
    {
        SCOPED_TRACE (shared ? "shared" : "copied");
        std::unique_ptr<ReferenceGeometryLayerUser> reference (createReferenceGeometryLayerUser (points, shared));
        ASSERT_NE (reference, nullptr);
        // The new reference has no parent, so the caller owns it until it is given to a list.
        EXPECT_EQ (reference->getParent(), nullptr);
        EXPECT_EQ (reference->getClassName(), "ReferenceGeometryLayerUser");
        EXPECT_EQ (reference->referencer.address.getTarget(), &points);
        EXPECT_EQ (reference->referencer.shared.getValue(), shared);
    }

    std::unique_ptr<ReferenceGeometryLayerUser> reference (createReferenceGeometryLayerUser (points, true));

    // It depends on its address, its shared flag, the referenced user and the bank that holds it.
    struct Declared : zek::VariableDependenciesDeclarator
    {
        std::vector<zek::Object*> objects;
        void declareDependency (zek::Object& object) override  { objects.push_back (&object); }
    } declared;

    reference->declareVariableDependencies (declared);
    // Compares addresses and looks only for presence, so further dependencies or another order
    // would not fail the test.
    const auto declares = [&] (zek::Object& object) { return std::find (declared.objects.begin(), declared.objects.end(), &object) != declared.objects.end(); };
    EXPECT_TRUE (declares (*bank));
    EXPECT_TRUE (declares (points));
    EXPECT_TRUE (declares (reference->referencer.address));
    EXPECT_TRUE (declares (reference->referencer.shared));

    reference->preload();
    // The class compared is that of the referenced user, not that of the reference, so the points
    // requirement applies to whatever draws through it.
    EXPECT_EQ (reference->getGeometryRequirement().getClass(), points.getClass());

    // In a group, a triangle geometry passes the reference to a points renderer by.
    GroupGeometryLayerUser group;
    // The group takes over ownership and the local pointer is null afterwards, so the checks below
    // look at the user in the bank.
    group.renderers.append (reference.release(), true);
    layertest::SpyGeometry geometry;
    GeometryLayerUserSpyRenderer graphics;
    drawThrough (group, graphics, geometry);
    EXPECT_EQ (dynamic_cast<test::TestGeometryRenderer&> (points).draws, 0);
    geometry.properties.push_back (GeometryProperty::points);
    drawThrough (group, graphics, geometry);
    // The reference is shared, so the draw is counted by the banked renderer itself.
    EXPECT_EQ (dynamic_cast<test::TestGeometryRenderer&> (points).draws, 1);
}

TEST_F (PalvoSDKGeometryLayerUserTest, MaterialBanksAreCollectedFromTheNearestElementUpActiveOnly)
{
    Scene scene;
    auto& sceneBank = append (scene.tools, "MaterialBank");
    auto* layer = make<GeometryLayer> ("GeometryLayer");
    scene.layers.append (layer, true);
    auto& layerBank = append (layer->tools, "MaterialBank");
    // Sits between two active banks of the same layer, so the expected list shows that it is
    // skipped and that the order of the others is kept.
    append (layer->tools, "MaterialBank").activation.setValue (zek::ActivationState::inactive);
    auto& secondLayerBank = append (layer->tools, "MaterialBank");
    auto* renderer = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    layer->renderer.set (renderer, true);
    auto& rendererBank = append (renderer->tools, "MaterialBank");

    std::vector<MaterialBank*> banks;
    collectMaterialBanks (*renderer, banks);
    // Nearest first: the renderer's own bank, then the layer's two in list order, then the
    // scene's.
    EXPECT_EQ (banks, (std::vector<MaterialBank*> { &dynamic_cast<MaterialBank&> (rendererBank), &dynamic_cast<MaterialBank&> (layerBank),
                                                    &dynamic_cast<MaterialBank&> (secondLayerBank), &dynamic_cast<MaterialBank&> (sceneBank) }));

    // Appended after what the list held.
    collectMaterialBanks (scene, banks);
    // The scene's bank is already in the list and is appended once more, giving 4 + 1 = 5. The
    // list is neither cleared nor searched for duplicates, so callers wanting a fresh result must
    // pass an empty one.
    EXPECT_EQ (banks.size(), (size_t) 5);
    EXPECT_EQ (banks.back(), &dynamic_cast<MaterialBank&> (sceneBank));
}

} // namespace
} // namespace palvo
