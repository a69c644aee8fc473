// Geometry layers and groups of users read from older documents: node users give way to their
// renderers or become groups, the modifiers, tools and placement move to where they live now, old
// colliders are dropped with their error, what cannot be a user is left out with a warning, and a
// layer of today's form, like the stored State itself, stays as it was.

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// Checks how geometry layers and groups take in State text written with older names and structure.
// Two small builder functions compose the text, and the fixture's loadLayer parses it, loads it
// into a new layer and returns that layer for the test to examine. Warnings of a load gather in a
// fixture member, while errors sent to the current execution context need a guard object that must
// exist before the load starts. The modifier and effect classes declared here do no work of their
// own: the tests count them to see where a stored list ended up. The last test goes the other way
// and compares an exported layer with its reloaded copy.
class LegacyStateTestModifier : public GeometryModifier
{
public:
    Geometry* apply (GraphicsRenderer&, Geometry& input) override     { return &input; }
};

// Class record for the modifier; the fixture registers it so that stored text can create the
// modifier by its quoted name.
class LegacyStateTestModifierClass : public zek::CppClassOf<LegacyStateTestModifier, LegacyStateTestModifierClass>
{ public: LegacyStateTestModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

// Empty on purpose: tests count it in an effects list to see which object received the stored
// postModifiers.
class LegacyStateTestEffect : public FragmentModifier {};

class LegacyStateTestEffectClass : public zek::CppClassOf<LegacyStateTestEffect, LegacyStateTestEffectClass>
{ public: LegacyStateTestEffectClass() : CppClassOf ({ "FragmentModifier", false, {}, {} }) {} };

/** A stored node user without modifiers around a test renderer, with the settings given. */
juce::String legacyNodeUser (const juce::String& settings, const juce::String& className = "RendererNodeUser")
{
    // The separator is added when there are settings, so the renderer can follow directly
    // otherwise. Settings of "opacity = 0.5" give {opacity = 0.5, renderer = ...}, and empty
    // settings give {renderer = ...}. The renderer is stored as void, so a value a test later
    // finds on it must have come from the node user.
    return "=> '" + className + " {" + settings + (settings.isEmpty() ? "" : ", ") + "renderer = => 'TestGeometryRenderer void}";
}

/** An old layer State: a plane generator and the given variables. */
juce::String legacyLayer (const juce::String& variables)
{
    // A comma is written before the variables whatever they are, so callers pass at least one.
    // Tests that need settings on the generator, or no generator, write their text themselves.
    return "{generator = => 'PlaneGeometryGenerator void, " + variables + "}";
}

// Fixture that registers the test classes, loads layers from text and collects what the load warns
// about.
class PalvoSDKGeometryLayerLegacyStateTest : public layertest::LayerTest
{
protected:
    /** Keeps the errors sent to the current context while it lives. */
    struct CurrentContextErrors
    {
        CurrentContextErrors()
        {
            auto view = std::make_unique<test::ErrorsView> (errors);
            // The plain pointer is taken before the move, because the unique_ptr is null
            // afterwards and the destructor needs the pointer to name the view to remove.
            spy = view.get();
            zek::getCurrentExecutionContext().addView (std::move (view));
        }

        // Removal happens in the destructor's body, before the members are destroyed, so the view
        // is detached while the errors array still exists.
        ~CurrentContextErrors()     { zek::getCurrentExecutionContext().removeView (spy); }

        juce::StringArray errors;
        zek::ExecutionContextView* spy = nullptr;
    };

    /** A new layer loaded from text; loaded tells the result. The warnings of the load are in warnings,
        and the stored State is checked to be left as it was. */
    std::unique_ptr<GeometryLayer> loadLayer (const juce::String& text, bool* loaded = nullptr)
    {
        // Parsing has its own context, so that messages about the text itself don't mix with the
        // load warnings the tests count.
        zek::ExecutionContext parser;
        const auto state = zek::State::readFromText (parser, text, "layer");

        // On unreadable text the test is marked failed, null is returned and loaded keeps its
        // earlier value, so callers check the layer before using it.
        if (state == nullptr)
        {
            ADD_FAILURE() << "unreadable: " << text;
            return {};
        }

        // Text snapshot of the State, compared after the load: a conversion has to work on a copy,
        // not edit the State it was given.
        const auto before = state->toText();
        zek::ExecutionContext context;
        context.addView (std::make_unique<test::ErrorsView> (warnings, test::ErrorsView::Kept::warnings));
        std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
        // A false result does not discard the layer: it is returned as far as it was loaded, and
        // the caller learns of the failure through loaded.
        const auto result = zek::loadObjectFromState (*layer, context, state, false);

        if (loaded != nullptr)
            *loaded = result;

        EXPECT_EQ (state->toText(), before) << "the stored State is read, never rewritten";
        return layer;
    }

    // Gives null both for a null user and for one of another class, a group for instance, so a
    // non-null result also proves that no group was made.
    static test::TestGeometryRenderer* testRenderer (GeometryLayerUser* user)
    {
        return dynamic_cast<test::TestGeometryRenderer*> (user);
    }

    // Not emptied by loadLayer: a test that counts warnings over several loads clears it between
    // them.
    juce::StringArray warnings;

    // A member of the fixture, so the registrations are in place before a test body runs and its
    // texts can name these classes.
    const enginetest::ScopedTestClasses legacyStateClasses { "GeometryLayerLegacyStateTests",
        { test::testGeometryRendererRegistration(),
          zek::registerClass<LegacyStateTestModifierClass> ("LegacyStateTestModifier"),
          zek::registerClass<LegacyStateTestEffectClass> ("LegacyStateTestEffect") } };
};

//==============================================================================
TEST_F (PalvoSDKGeometryLayerLegacyStateTest, ANodeUserWithoutModifiersGivesWayToItsRendererWithItsSettings)
{
    struct Case { const char* list; const char* userClass; };

    // The first two cases vary the name of the list, the third the name of the user's class; the
    // result must be the same.
    for (const auto& c : { Case { "users", "RendererNodeUser" }, Case { "renderers", "RendererNodeUser" },
                           Case { "users", "DefaultNodeRenderer" } })
    {
        SCOPED_TRACE (juce::String (c.list) + " " + c.userClass);
        bool loaded = false;
        auto layer = loadLayer (legacyLayer (juce::String (c.list) + " = {"
                                             + legacyNodeUser ("opacity = 0.5, activation = \"inactive\", postModifiers = {=> 'LegacyStateTestEffect void}",
                                                               c.userClass) + "}"),
                                &loaded);
        ASSERT_NE (layer, nullptr);
        EXPECT_TRUE (loaded);
        auto* renderer = testRenderer (layer->renderer.get());
        ASSERT_NE (renderer, nullptr) << "the renderer is the layer's user";
        EXPECT_EQ (renderer->opacity.getValue(), 0.5);
        EXPECT_EQ (renderer->activation.getValue(), zek::ActivationState::inactive);
        EXPECT_EQ (renderer->effects.getNumElements(), 1) << "the user's post-modifiers are the renderer's effects";
        EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
    }
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, SeveralUsersMakeAGroupOfTheirRenderersInStoredOrder)
{
    auto layer = loadLayer (legacyLayer ("users = {" + legacyNodeUser ("opacity = 0.25") + ", " + legacyNodeUser ("opacity = 0.75") + "}"));
    ASSERT_NE (layer, nullptr);
    auto* group = dynamic_cast<GroupGeometryLayerUser*> (layer->renderer.get());
    ASSERT_NE (group, nullptr);
    ASSERT_EQ (group->renderers.getNumElements(), 2);
    // Two different opacities make a swapped order visible.
    EXPECT_EQ (testRenderer (group->renderers.getTypedElement (0))->opacity.getValue(), 0.25);
    EXPECT_EQ (testRenderer (group->renderers.getTypedElement (1))->opacity.getValue(), 0.75);
    // The group keeps full opacity, since each renderer already carries its own; a value here as
    // well would count twice.
    EXPECT_EQ (group->opacity.getValue(), 1.0);
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, ANodeUserWithModifiersBecomesAGroupWhoseRendererTakesTheOpacity)
{
    // The old modifier list is accepted under either name.
    for (auto* modifiersName : { "preModifiers", "modifiers" })
    {
        SCOPED_TRACE (modifiersName);
        auto layer = loadLayer (legacyLayer (juce::String ("users = {=> 'RendererNodeUser {") + modifiersName
                                             + " = {=> 'LegacyStateTestModifier void, => 'LegacyStateTestModifier void}, "
                                               "postModifiers = {=> 'LegacyStateTestEffect void}, opacity = 0.5, "
                                               "renderer = => 'TestGeometryRenderer void}}"));
        ASSERT_NE (layer, nullptr);
        auto* group = dynamic_cast<GroupGeometryLayerUser*> (layer->renderer.get());
        ASSERT_NE (group, nullptr);
        EXPECT_EQ (group->modifiers.getNumElements(), 2);
        EXPECT_EQ (group->effects.getNumElements(), 1);
        EXPECT_EQ (group->opacity.getValue(), 1.0);
        ASSERT_EQ (group->renderers.getNumElements(), 1);
        // The opacity moves down to the renderer while modifiers and effects stay on the group.
        EXPECT_EQ (testRenderer (group->renderers.getTypedElement (0))->opacity.getValue(), 0.5);
    }
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, AnOldGroupReadsItsOldNamesAndRefusesARendererOfAnotherClass)
{
    zek::ExecutionContext context;
    // Loads a group directly, without a layer around it. It has a renderer in the old users list
    // and another in the single renderer variable, and an opacity of its own.
    const auto state = zek::State::readFromText (context,
        "{users = {=> 'TestGeometryRenderer {opacity = 0.25}}, renderer = => 'TestGeometryRenderer void, "
        "opacity = 0.5, preModifiers = {=> 'LegacyStateTestModifier void}}", "group");
    ASSERT_NE (state, nullptr);
    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    EXPECT_TRUE (zek::loadObjectFromState (*group, context, state, false));
    ASSERT_EQ (group->renderers.getNumElements(), 2) << "the stored users, then the renderer";
    EXPECT_EQ (testRenderer (group->renderers.getTypedElement (0))->opacity.getValue(), 0.25);
    // The group's 0.5 goes to the renderer from the single variable. The one from the users list
    // keeps its stored 0.25 and is not scaled to 0.125.
    EXPECT_EQ (testRenderer (group->renderers.getTypedElement (1))->opacity.getValue(), 0.5);
    EXPECT_EQ (group->opacity.getValue(), 1.0);
    EXPECT_EQ (group->modifiers.getNumElements(), 1);

    const auto refused = zek::State::readFromText (context, "{renderer = => 'GroupGeometryLayerUser void}", "group");
    std::unique_ptr<GroupGeometryLayerUser> other (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    EXPECT_FALSE (zek::loadObjectFromState (*other, context, refused, false)) << "a group is no geometry renderer";
    EXPECT_TRUE (other->renderers.isEmpty());
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, AColliderUserIsDroppedWithItsErrorAndReferencesGetTheirNewClass)
{
    // Must be constructed before the load: the collider error goes to the current context, not to
    // the one loadLayer passes in.
    CurrentContextErrors reported;
    auto layer = loadLayer (legacyLayer ("users = {=> 'ColliderNodeUser void, " + legacyNodeUser ("opacity = 0.5") + "}"));
    ASSERT_NE (layer, nullptr);
    auto* renderer = testRenderer (layer->renderer.get());
    ASSERT_NE (renderer, nullptr) << "one user left: no group";
    EXPECT_EQ (renderer->opacity.getValue(), 0.5);
    ASSERT_EQ (reported.errors.size(), 1);
    EXPECT_EQ (reported.errors[0], "A Geometry on your scene used to have a Collider (deprecated element). Collisions need to be updated by "
                                   "adding it to the list of colliders in Particles GeometryLayer > Collision (particle condition) > Colliders.");

    for (auto* list : { "renderers", "materials" })
    {
        SCOPED_TRACE (list);
        auto referencing = loadLayer (legacyLayer (juce::String (list) + " = {=> 'ReferenceNodeRenderer void}"));
        ASSERT_NE (referencing, nullptr);
        EXPECT_NE (dynamic_cast<ReferenceGeometryLayerUser*> (referencing->renderer.get()), nullptr);
    }
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, ThePlacementComesFromTheGeneratorOnlyWhenTheLayerHasNone)
{
    auto layer = loadLayer ("{generator = => 'PlaneGeometryGenerator {placement = => 'PositionOrientationSize3dPlacement void}}");
    ASSERT_NE (layer, nullptr);
    ASSERT_NE (layer->placement.get(), nullptr);
    EXPECT_EQ (layer->placement->getClassName(), "PositionOrientationSize3dPlacement");
    ASSERT_NE (layer->generator.get(), nullptr);
    EXPECT_EQ (layer->generator->placement.get(), nullptr);

    // The two placements have different classes, so the checks can tell which one ended up where.
    auto placed = loadLayer ("{placement = => 'PositionOrientation3dPlacement void, "
                             "generator = => 'PlaneGeometryGenerator {placement = => 'PositionOrientationSize3dPlacement void}}");
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->placement->getClassName(), "PositionOrientation3dPlacement");
    ASSERT_NE (placed->generator->placement.get(), nullptr) << "both kept as stored";
    EXPECT_EQ (placed->generator->placement->getClassName(), "PositionOrientationSize3dPlacement");
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, TheLayersModifiersAndToolsGoToTheGeneratorWhereverTheyWereStored)
{
    const juce::String modifiers ("modifiers = {=> 'LegacyStateTestModifier void}");
    const juce::String tools ("tools = {=> 'AnimationBank void, => 'ParameterBank void}");

    // The same variables before and after the generator: the move must not depend on the generator
    // having been read already.
    for (const auto& text : { "{" + modifiers + ", " + tools + ", generator = => 'PlaneGeometryGenerator void}",
                              "{generator = => 'PlaneGeometryGenerator void, " + modifiers + ", " + tools + "}" })
    {
        SCOPED_TRACE (text);
        auto layer = loadLayer (text);
        ASSERT_NE (layer, nullptr);
        ASSERT_NE (layer->generator.get(), nullptr);
        EXPECT_EQ (layer->generator->modifiers.getNumElements(), 1);
        ASSERT_EQ (layer->generator->tools.getNumElements(), 2);
        EXPECT_EQ (layer->generator->tools.getElement (0)->getClassName(), "AnimationBank") << "in stored order";
        EXPECT_EQ (layer->generator->tools.getElement (1)->getClassName(), "ParameterBank");
        EXPECT_TRUE (layer->tools.isEmpty());
    }

    bool loaded = true;
    auto bare = loadLayer ("{" + tools + "}", &loaded);
    ASSERT_NE (bare, nullptr);
    EXPECT_TRUE (loaded) << "tools without a generator are dropped silently";
    EXPECT_TRUE (bare->tools.isEmpty());
    // loaded is still true from the previous load, so a false here was really set by this one.
    auto orphaned = loadLayer ("{" + modifiers + "}", &loaded);
    EXPECT_FALSE (loaded) << "modifiers without a generator do not load";
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, WhatCannotBeAUserIsLeftOutWithAWarningNamingItAndTheLayerStillLoads)
{
    struct Case { juce::String users; juce::String named; };

    // In order: an unknown class, a node user without a renderer, a known class that is no user,
    // and a number where a list belongs. The entry that should survive has opacity 0.5; the
    // incomplete node user has 0.25, so keeping the wrong one would show.
    for (const auto& c : { Case { "users = {=> 'NoSuchNodeUser void, " + legacyNodeUser ("opacity = 0.5") + "}", "NoSuchNodeUser" },
                           Case { "users = {=> 'RendererNodeUser {opacity = 0.25}, " + legacyNodeUser ("opacity = 0.5") + "}", "RendererNodeUser" },
                           Case { "users = {=> 'LegacyStateTestModifier void, " + legacyNodeUser ("opacity = 0.5") + "}", "LegacyStateTestModifier" },
                           Case { "renderers = 12, renderer = => 'TestGeometryRenderer {opacity = 0.5}", "renderers" } })
    {
        SCOPED_TRACE (c.users);
        // The count below is per case, so warnings of the previous case must go first.
        warnings.clear();
        bool loaded = false;
        auto layer = loadLayer (legacyLayer (c.users), &loaded);
        ASSERT_NE (layer, nullptr);
        EXPECT_TRUE (loaded);
        EXPECT_NE (dynamic_cast<PlaneGeometryGenerator*> (layer->generator.get()), nullptr);
        auto* renderer = testRenderer (layer->renderer.get());
        ASSERT_NE (renderer, nullptr) << "the readable user stays, alone";
        EXPECT_EQ (renderer->opacity.getValue(), 0.5);
        ASSERT_EQ (warnings.size(), 1) << warnings.joinIntoString ("\n");
        // The quotes are part of the match, so the name must appear whole and not as a piece of a
        // longer word.
        EXPECT_TRUE (warnings[0].contains ("\"" + c.named + "\"")) << warnings[0];
    }
}

TEST_F (PalvoSDKGeometryLayerLegacyStateTest, ALayerOfTodaysFormLoadsAsStored)
{
    std::unique_ptr<GeometryLayer> original (make<GeometryLayer> ("GeometryLayer"));
    auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    // Unlinked first, because the two sides are then given different values.
    plane->size.linked.setValue (false);
    plane->size.setSize (2.0, 3.0);
    plane->modifiers.append (make<LegacyStateTestModifier> ("LegacyStateTestModifier"), false);
    original->generator.set (plane, true);
    auto* group = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    auto* first = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    first->opacity.setValue (0.5, zek::Notify::no);
    group->renderers.append (first, false);
    group->renderers.append (make<test::TestGeometryRenderer> ("TestGeometryRenderer"), false);
    original->renderer.set (group, true);
    // Like the size, modifier and opacity above, a position is set so that losing it would change
    // the exported text.
    original->placement->setPosition ({ 1.0f, 2.0f, 3.0f });

    const auto stored = zek::Object::exportState (*original, false, false);
    ASSERT_NE (stored, nullptr);
    auto layer = loadLayer (stored->toText());
    ASSERT_NE (layer, nullptr);
    const auto reloaded = zek::Object::exportState (*layer, false, false);
    ASSERT_NE (reloaded, nullptr);
    // Comparing the whole text also catches variables that no single check here names.
    EXPECT_EQ (reloaded->toText(), stored->toText());
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}

} // namespace
} // namespace palvo
