// The stage classes carry their declared variables through States, older documents' names still
// answer, and the few declaration-level rules (read-only footprints, options editable by mode,
// display variables shown by their content) hold.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/Tests/TestFixtureType.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <functional>
#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A geometry user that draws nothing, on the side it declares. */
class StageTestSidedUser : public GeometryLayerUser
{
public:
    // The side is a plain member, so it is parented by hand to the user that holds it.
    StageTestSidedUser()                                        { side.setParent (this); }
    bool acceptsGeometryType (juce::int64) override             { return true; }
    SurfaceSide side;
};
/** An LED screen with no generator, no canvas size and no light. */
class StageTestLedScreen : public LedScreen
{
public:
    glm::vec2 getSize() const override                  { return {}; }
    glm::vec2 getPixelPitch() const override            { return {}; }
    LightShader* createLightShader (Texture&) override  { return nullptr; }
};

// Declares side as a variable of a class derived from GeometryLayerUser. The generator test
// creates this class by its registered name and hands it to a surface as its renderer.
class StageTestSidedUserClass : public zek::CppClassOf<StageTestSidedUser, StageTestSidedUserClass>
{
public:
    StageTestSidedUserClass()
        : CppClassOf ({ "GeometryLayerUser", false, {}, { ZEK_VARIABLE (StageTestSidedUser, side, "SurfaceSide", false) } }) {}
};

// Declares no variables of its own, so what the LED case below saves and loads is what LedScreen
// and its parents declare.
class StageTestLedScreenClass : public zek::CppClassOf<StageTestLedScreen, StageTestLedScreenClass>
{ public: StageTestLedScreenClass() : CppClassOf ({ "LedScreen", false, {}, {} }) {} };

// Gives each test the four registered test classes and three helpers: one makes an object by class
// name, the other two load it from text or from a state in memory.
class PalvoSDKStageDeclarationsTest : public elementtest::ElementTest
{
protected:
    // Gives null both for a name without a class and for a class that creates nothing, so tests
    // check the result before they cast it. The caller owns the object.
    static std::unique_ptr<zek::Object> create (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
    }

    /** Loads text into object; what the load reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "StageDeclarationsTests");
        // The return value and the reported text are separate results. Tests check both, because
        // an import that returns true may still have reported something.
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }

    // Does what loadText does but starts from a state already in memory, so a round trip tests the
    // exporter and importer without the text parser between them.
    static bool loadState (zek::Object& object, const zek::StatePtr& state, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }

    // As a member of the fixture, this keeps the classes registered from before a test body starts
    // until after its locals are gone. Objects held in a local unique_ptr are therefore destroyed
    // while their class is still there.
    const enginetest::ScopedTestClasses stageClasses { "StageDeclarationsTests",
        { zek::registerClass<test::TestFixtureTypeClass> ("TestFixtureType"),
          zek::registerClass<test::TestFixtureClass> ("TestFixture"),
          zek::registerClass<StageTestLedScreenClass> ("StageTestLedScreen"),
          zek::registerClass<StageTestSidedUserClass> ("StageTestSidedUser") } };
};

using elementtest::as;

// Runs one procedure over a table: change a new object, save it, load the state into a second new
// object, check that one, then save it again and compare the two saves.
TEST_F (PalvoSDKStageDeclarationsTest, EachStageClassKeepsWhatItWasGivenThroughASavedState)
{
    struct Case
    {
        const char* className;
        // Edits the object to be saved. It should set values that differ from the defaults,
        // because the lean save below leaves defaults out and must still contain the changed
        // names.
        std::function<void (zek::Object&)> change;
        // Runs on the loaded object, not on the edited one, so whatever it finds came from the
        // state or from the class's own starting values.
        std::function<void (zek::Object&)> expect;
        std::vector<const char*> changedVariables;
    };

    const Case cases[] =
    {
        { "StageRenderingOptions",
          [] (zek::Object& o) { auto& options = as<StageRenderingOptions> (o);
                                options.renderingMode.setValue (StageRenderingMode::illumination);
                                options.ledLights.setValue (false);
                                options.maxIllumination.setValue (800.0);
                                options.defaultGammaValue.setValue (1.8); },
          [] (zek::Object& o) { auto& options = as<StageRenderingOptions> (o);
                                EXPECT_EQ (options.renderingMode.getValue(), StageRenderingMode::illumination);
                                EXPECT_FALSE (options.ledLights.getValue());
                                // The change did not touch videoProjectorLights or, two lines
                                // down, maxBrightness. They show that untouched variables come
                                // back with their starting values, true and 5000.
                                EXPECT_TRUE (options.videoProjectorLights.getValue());
                                EXPECT_DOUBLE_EQ (options.maxIllumination.getValue(), 800.0);
                                EXPECT_DOUBLE_EQ (options.maxBrightness.getValue(), 5000.0);
                                EXPECT_DOUBLE_EQ (options.defaultGammaValue.getValue(), 1.8); },
          { "renderingMode", "ledLights", "maxIllumination", "defaultGammaValue" } },
        { "GroupStageElement",
          [] (zek::Object& o) { auto& group = as<GroupStageElement> (o);
                                // 640 x 480 differs from the 1920 x 1080 a new group starts with,
                                // as the next test shows. With the starting size,
                                // defaultCameraResolution would drop out of the lean save.
                                group.defaultCameraResolution.width.setValue (640);
                                group.defaultCameraResolution.height.setValue (480);
                                group.dontRenderSubTree.setValue (true);
                                auto* inner = new GroupStageElement();
                                inner->label.set ("Inner");
                                // The second argument is true for objects made with new and handed
                                // over, which the tests do not delete. It is false where the
                                // object is a member or belongs to someone else.
                                group.elements.append (inner, true); },
          [] (zek::Object& o) { auto& group = as<GroupStageElement> (o);
                                EXPECT_EQ (group.defaultCameraResolution.width.getValue(), 640);
                                EXPECT_EQ (group.defaultCameraResolution.height.getValue(), 480);
                                EXPECT_TRUE (group.dontRenderSubTree.getValue());
                                EXPECT_FALSE (group.dontUpdateSubTree.getValue());
                                // An ASSERT inside this lambda leaves only the lambda, and the
                                // loop over the cases goes on. It is still needed here, because
                                // the next lines read element 0.
                                ASSERT_EQ (group.elements.getNumElements(), 1);
                                auto* inner = group.elements.getTypedElement (0);
                                ASSERT_NE (inner, nullptr);
                                // The importer had to create this element itself, so its class
                                // name is checked as well as its label.
                                EXPECT_EQ (inner->getClassName(), "GroupStageElement");
                                EXPECT_EQ (inner->label.get(), "Inner"); },
          { "defaultCameraResolution", "elements", "dontRenderSubTree" } },
        { "RootStageElement",
          [] (zek::Object& o) { as<RootStageElement> (o).dontComputeLayerVersion.setValue (true); },
          [] (zek::Object& o) { auto& root = as<RootStageElement> (o);
                                EXPECT_TRUE (root.dontComputeLayerVersion.getValue());
                                // A new root has no placement, and loading a full state must not
                                // give it one.
                                EXPECT_EQ (root.placement.get(), nullptr); },
          { "dontComputeLayerVersion" } },
        { "Surface",
          [] (zek::Object& o) { auto& surface = as<Surface> (o);
                                surface.displayLocators.setValue (true);
                                surface.label.set ("Wall"); },
          [] (zek::Object& o) { auto& surface = as<Surface> (o);
                                EXPECT_TRUE (surface.displayLocators.getValue());
                                EXPECT_EQ (surface.label.get(), "Wall");
                                EXPECT_EQ (surface.geometry.get(), nullptr); },
          { "displayLocators", "label" } },
        { "StageTestLedScreen",
          [] (zek::Object& o) { auto& screen = as<LedScreen> (o);
                                // The preset goes in first, so the width and height are the last
                                // values written and nothing later in this change can replace
                                // them. All three sit inside the one variable resolution, the only
                                // name listed for this case.
                                screen.resolution.preset.setValue (imageResolutionPresets::custom);
                                screen.resolution.width.setValue (1000);
                                screen.resolution.height.setValue (1080); },
          [] (zek::Object& o) { auto& screen = as<LedScreen> (o);
                                EXPECT_EQ (screen.resolution.width.getValue(), 1000);
                                EXPECT_EQ (screen.resolution.height.getValue(), 1080); },
          { "resolution" } },
        { "TestFixture",
          [] (zek::Object& o) { auto& fixture = as<FixtureStageElement> (o);
                                // Only the switch is set. A new fixture starts with its address
                                // disabled, so the loaded one being enabled, with a value object
                                // present, must come from the saved state.
                                fixture.dmxAddress.enabled.setValue (true);
                                fixture.label.set ("Spot"); },
          [] (zek::Object& o) { auto& fixture = as<FixtureStageElement> (o);
                                EXPECT_TRUE (fixture.dmxAddress.isEnabled());
                                EXPECT_NE (fixture.dmxAddress.getTypedValue(), nullptr);
                                EXPECT_EQ (fixture.label.get(), "Spot"); },
          { "dmxAddress", "label" } },
        { "Surface3dMappingFragmentColorShader",
          [] (zek::Object& o) { as<Surface3dMappingFragmentColorShader> (o).mappingInverseModelMatrix.setMatrix (glm::mat4 (2.0f)); },
          [] (zek::Object& o) { EXPECT_EQ (as<Surface3dMappingFragmentColorShader> (o).mappingInverseModelMatrix.getMatrix(), glm::mat4 (2.0f)); },
          { "mappingInverseModelMatrix" } },
    };

    for (const auto& c : cases)
    {
        // The cases share the same check lines, so the class name in the trace is what tells which
        // case failed.
        SCOPED_TRACE (c.className);
        auto original = create (c.className);
        ASSERT_NE (original, nullptr);
        c.change (*original);

        // Without omitDefaultValues the state also holds the variables that were not changed, and
        // this full state is the one loaded below.
        auto saved = zek::StateObjectExporter::objectToState (*original, 0, true);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getVersion(), original->getClass()->getVersion());

        // Only what was changed is written when defaults are left out.
        auto lean = zek::StateObjectExporter::objectToState (*original, zek::ObjectExporter::omitDefaultValues, true);

        // indexOfVariable gives a negative index for a name the state does not hold, so an index
        // of 0 or more means the variable was written.
        for (auto* name : c.changedVariables)
            EXPECT_GE (lean->indexOfVariable (name), 0) << name;

        // Loading goes into a second new object. Loading back into the original would pass even if
        // the importer did nothing.
        auto loaded = create (c.className);
        ASSERT_NE (loaded, nullptr);
        juce::String reported;
        EXPECT_TRUE (loadState (*loaded, saved, reported));
        EXPECT_TRUE (reported.isEmpty()) << reported;
        c.expect (*loaded);

        // Comparing the text of both full saves catches a variable lost or altered on the way even
        // when the case's own expectations do not mention it.
        auto again = zek::StateObjectExporter::objectToState (*loaded, 0, true);
        EXPECT_EQ (again->toText(), saved->toText());
    }
}

// Checks what new groups and roots start with, before anything is changed: placement, camera size,
// class attributes, which variables show, and the version a saved root carries.
TEST_F (PalvoSDKStageDeclarationsTest, GroupsAndRootsAreVersionOneWithTheirPlacementsAndAttributes)
{
    auto group = create ("GroupStageElement");
    auto root = create ("RootStageElement");
    ASSERT_NE (group, nullptr);
    ASSERT_NE (root, nullptr);

    auto& g = as<GroupStageElement> (*group);
    EXPECT_EQ (g.placement->getClassName(), "PositionOrientationSize3dPlacement");
    EXPECT_EQ (g.defaultCameraResolution.width.getValue(), 1920);
    EXPECT_EQ (g.defaultCameraResolution.height.getValue(), 1080);
    EXPECT_EQ (g.getClass()->getStringAttribute ("documentExtension", {}), "stage");
    EXPECT_EQ (g.getClass()->getStringAttribute ("friendlyName", {}), "Group");

    // The root stands without a placement and hides that variable; its invalidator is not saved.
    auto& r = as<RootStageElement> (*root);
    EXPECT_EQ (r.placement.get(), nullptr);
    // The invalidator belongs to the root as its parent even though it is left out of the saved
    // state, as the end of this test shows.
    EXPECT_EQ (r.invalidator.getParent(), &r);
    // Visibility queries take a declarator to which they name the variables they depend on. This
    // one drops them, as only the answer matters here.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EXPECT_FALSE (r.isVariableVisible (r.placement, ignore));
    EXPECT_TRUE (r.isVariableVisible (r.elements, ignore));
    // The same variable is visible on a plain group, so hiding it is a rule of the root and not of
    // groups in general.
    EXPECT_TRUE (g.isVariableVisible (g.placement, ignore));
    EXPECT_EQ (r.getClass()->getStringAttribute ("friendlyName", {}), "Stage");

    // The save is made in full, so the invalidator cannot be absent merely because it holds a
    // default value.
    auto saved = zek::StateObjectExporter::objectToState (r, 0, true);
    EXPECT_LT (saved->indexOfVariable ("invalidator"), 0);
    EXPECT_EQ (saved->getVersion(), 1);
}

// Covers three kinds of name in a document: an older name that now leads to a current variable, a
// dropped name that is skipped without a report, and an unknown name that is not skipped silently.
TEST_F (PalvoSDKStageDeclarationsTest, OlderNamesStillAnswerAndDroppedEntriesLoadQuietly)
{
    auto group = create ("GroupStageElement");
    ASSERT_NE (group, nullptr);
    auto& g = as<GroupStageElement> (*group);
    // The addresses are compared, so the old name must lead to the very same variable object and
    // not to a copy with an equal value.
    EXPECT_EQ (g.findVariable ("dontComputeRenderableVersion"), &g.dontComputeLayerVersion);

    juce::String reported;
    EXPECT_TRUE (loadText (g, "{dontComputeRenderableVersion=true}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_TRUE (g.dontComputeLayerVersion.getValue());

    auto surface = create ("Surface");
    ASSERT_NE (surface, nullptr);
    auto& s = as<Surface> (*surface);
    EXPECT_EQ (s.findVariable ("calibrationElements"), &s.locators);
    // displayLocators stands between two dropped entries. Its value arriving shows that the
    // importer carries on past the first one, and the empty report shows that neither was
    // complained about.
    EXPECT_TRUE (loadText (s, "{targetIlluminance=300.0, displayLocators=true, renderables=1}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_TRUE (s.displayLocators.getValue());

    auto options = create ("StageRenderingOptions");
    ASSERT_NE (options, nullptr);
    auto& o = as<StageRenderingOptions> (*options);
    EXPECT_EQ (o.renderingMode.getValue(), StageRenderingMode::simulation) << "new options simulate";
    // New options simulate, so preview can only come from the text. The dropped simulationMode
    // entry must not decide the mode. The mode is given here by its name, not by its number.
    EXPECT_TRUE (loadText (o, "{additionalContent=1, simulationMode=2, renderingMode=\"preview\"}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_EQ (o.renderingMode.getValue(), StageRenderingMode::preview);

    // A name no version declared is still reported.
    EXPECT_FALSE (loadText (o, "{unheardOf=1}", reported) && reported.isEmpty());
}

// Checks the answer for each rendering mode and also that the query declares the mode as its
// dependency, so a user of the answer can know when to ask again.
TEST_F (PalvoSDKStageDeclarationsTest, TheLightLimitsAreEditableOutsidePreviewAndTheChannelsOnlyInIt)
{
    auto options = create ("StageRenderingOptions");
    ASSERT_NE (options, nullptr);
    auto& o = as<StageRenderingOptions> (*options);

    // Keeps each declared variable in the order of declaration, repeats included, which lets the
    // test count the declarations as well as identify them.
    struct Recorder : zek::VariableDependenciesDeclarator
    {
        void declareDependency (zek::Object& variable) override    { declared.push_back (&variable); }
        std::vector<zek::Object*> declared;
    };

    // limits is the expected answer for maxIllumination and maxBrightness, channels the one for
    // displayedChannels.
    struct Case { int mode; bool limits; bool channels; };
    const Case cases[] = { { StageRenderingMode::preview, false, true },
                           { StageRenderingMode::simulation, true, false },
                           { StageRenderingMode::illumination, true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        o.renderingMode.setValue (c.mode);
        // A new recorder for each mode, so the count below starts from nothing and is not mixed
        // with the previous case.
        Recorder recorder;
        EXPECT_EQ (o.isVariableEditable (o.maxIllumination, recorder), c.limits);
        EXPECT_EQ (o.isVariableEditable (o.maxBrightness, recorder), c.limits);
        EXPECT_EQ (o.isVariableEditable (o.displayedChannels, recorder), c.channels);
        EXPECT_TRUE (o.isVariableEditable (o.ledLights, recorder));
        // Four queries leave three entries, all of them the rendering mode. That fits one for each
        // of the three variables bound to the mode and none for ledLights, which stays editable in
        // every case.
        EXPECT_EQ (recorder.declared, (std::vector<zek::Object*> (3, &o.renderingMode)));
    }
}

TEST_F (PalvoSDKStageDeclarationsTest, ADisplayShowsItsProcessorOnlyAsItsSourceAndItsLocatorSwitchOnlyWithLocators)
{
    auto surface = create ("Surface");
    ASSERT_NE (surface, nullptr);
    auto& s = as<Surface> (*surface);
    zek::IgnoreVariableDependenciesDeclarator ignore;

    EXPECT_FALSE (s.isVariableVisible (s.processor, ignore)) << "no source";
    EXPECT_FALSE (s.isVariableVisible (s.displayLocators, ignore)) << "no locators";

    // The processor is a member of the surface itself, so the source only points at it and must
    // not take ownership.
    s.source.set (&s.processor, false);
    EXPECT_TRUE (s.isVariableVisible (s.processor, ignore));

    auto other = create ("Surface");
    // A source of the same kind is not enough: the processor must be this surface's own, so the
    // check has to compare identity and not class.
    s.source.set (&as<Surface> (*other).processor, false);
    EXPECT_FALSE (s.isVariableVisible (s.processor, ignore)) << "another display's processor";

    // Any element will do as a locator here, as the switch appears once the list is no longer
    // empty.
    s.locators.append (new GroupStageElement(), true);
    EXPECT_TRUE (s.isVariableVisible (s.displayLocators, ignore));
    // The source still points into the other surface, which is declared later and so destroyed
    // first. Clearing it keeps this surface from holding a pointer to a destroyed processor.
    s.source.set (nullptr, false);

    // What a display owns beside its variables.
    EXPECT_DOUBLE_EQ (s.alphaTest.threshold.getValue(), 0.01);
    EXPECT_EQ (s.shader.getParent(), &s);
    EXPECT_EQ (s.getClass()->getStringAttribute ("secondValue", {}), "geometry");
    // The attribute is read from the StageDisplay class itself, without creating a display.
    EXPECT_EQ (zek::findClass ("StageDisplay")->getStringAttribute ("mainValue", {}), "source");
}

// Follows the geometry and its version from no generator to one, then the side, first for a
// surface, which takes it from its renderer, and then for an LED screen, which does not.
TEST_F (PalvoSDKStageDeclarationsTest, ASurfaceShowsItsGeneratorOnItsRenderersSideAndAScreenBothSides)
{
    auto surface = create ("Surface");
    ASSERT_NE (surface, nullptr);
    auto& s = as<Surface> (*surface);

    // Without a generator there is nothing to show, and the version is the pointer's alone.
    EXPECT_EQ (s.getGeometry(), nullptr);
    // The version is the count of changes made to the geometry pointer, so setting or clearing a
    // generator moves it even when nothing is shown.
    EXPECT_EQ (s.getGeometryVersion(), s.geometry.getNumChanges());

    auto* generator = dynamic_cast<GeometryGenerator*> (zek::findClass ("PlaneGeometryGenerator")->createObject());
    ASSERT_NE (generator, nullptr);
    s.geometry.set (generator, true);
    const auto withGenerator = s.getGeometryVersion();
    // With a generator the version adds up the pointer's changes, the generator's own changes and
    // a fixed offset. Swapping the generator and editing it therefore both move the version.
    EXPECT_EQ (withGenerator, s.geometry.getNumChanges() + generator->getChangeCount() + 166451);

    // The side is the renderer's, front without one.
    s.renderer.set (nullptr, true);
    EXPECT_EQ (s.getSide(), SurfaceSide::front);
    auto* renderer = dynamic_cast<StageTestSidedUser*> (zek::findClass ("StageTestSidedUser")->createObject());
    ASSERT_NE (renderer, nullptr);
    // Back differs from the front given without a renderer, so this answer must really come from
    // the renderer's variable.
    renderer->side.setValue (SurfaceSide::back);
    s.renderer.set (renderer, true);
    EXPECT_EQ (s.getSide(), SurfaceSide::back);

    auto screen = create ("StageTestLedScreen");
    ASSERT_NE (screen, nullptr);
    auto& l = as<LedScreen> (*screen);
    EXPECT_EQ (l.getSide(), SurfaceSide::both);
    EXPECT_EQ (l.getGeometry(), nullptr);
    const auto before = l.getGeometryVersion();
    l.setGeometryGenerator (dynamic_cast<GeometryGenerator*> (zek::findClass ("PlaneGeometryGenerator")->createObject()));
    // 166452 is the fixed offset of 166451 plus at least one change of the pointer. The check is a
    // lower bound, so more than one counted change also passes.
    EXPECT_GE (l.getGeometryVersion(), before + 166452) << "a new generator is a new geometry";
    EXPECT_EQ (l.getClass()->getStringAttribute ("nameForFriendlyNames", {}), "Led");
}

TEST_F (PalvoSDKStageDeclarationsTest, FixturesAndTheirTypesComeFromExtensionsWithReadOnlyFootprints)
{
    // createObject is called on the class directly. The create helper would also give null for a
    // name without a class and could not tell the two apart.
    EXPECT_EQ (zek::findClass ("FixtureType")->createObject(), nullptr);
    EXPECT_EQ (zek::findClass ("FixtureStageElement")->createObject(), nullptr);

    auto type = create ("TestFixtureType");
    auto fixture = create ("TestFixture");
    ASSERT_NE (type, nullptr);
    ASSERT_NE (fixture, nullptr);
    auto& t = as<test::TestFixtureType> (*type);
    auto& f = as<FixtureStageElement> (*fixture);

    EXPECT_TRUE (t.dmxFootprint.isReadOnly());
    EXPECT_TRUE (f.dmxFootprint.isReadOnly());
    EXPECT_FALSE (f.dmxAddress.isEnabled());
    EXPECT_EQ (f.getClass()->getStringAttribute ("mainValue", {}), "type");

    // A type that samples nothing gives no first area and uses none.
    ContentArea first, second, unused;
    EXPECT_EQ (t.getFirstContentArea(), nullptr);
    EXPECT_FALSE (t.usesContentArea (first));

    // The order matters: first leads the list, so it must be the area returned. The three areas
    // are equal in content, so using one is a matter of which object it is.
    t.sampled = { &first, &second };
    EXPECT_EQ (t.getFirstContentArea(), &first);
    EXPECT_TRUE (t.usesContentArea (second));
    EXPECT_FALSE (t.usesContentArea (unused));

    // The fixture only points at the type, which the test owns. The type is declared before the
    // fixture and so outlives it.
    f.type.set (&t, false);
    // A full save again, so dmxFootprint is absent for being read-only and not for holding a
    // default, while type shows that the fixture's other variables are written.
    auto saved = zek::StateObjectExporter::objectToState (f, 0, true);
    EXPECT_GE (saved->indexOfVariable ("type"), 0);
    EXPECT_LT (saved->indexOfVariable ("dmxFootprint"), 0) << "read-only variables are not saved";
}

// Reads the shader sources as attributes of the classes, so no graphics context and no shader
// object is needed.
TEST_F (PalvoSDKStageDeclarationsTest, TheStageShadersCarryTheirSources)
{
    struct Case { const char* className; const char* origin; const char* snippet; };
    const Case cases[] =
    {
        { "Surface3dMappingFragmentColorShader", "Project/Stage/Surface3dMappingFragmentColorShader", "mapping.generateCoordinates" },
        { "SurfaceLightShader", "Project/Stage/SurfaceLightShader", "computeSurfaceColor" },
        { "StageDisplayColorizer", "Project/Stage/StageDisplayColorizer", "getWorldPosition" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);
        // Only a characteristic piece of the source is looked for, so the shader can change around
        // it. Renaming that piece in the shader means changing the table too.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains (c.snippet));
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).contains (c.origin));
    }

    // The colorizer class creates nothing on its own, yet its source could be checked above
    // because the loop asks the class and not an object.
    EXPECT_EQ (zek::findClass ("StageDisplayColorizer")->createObject(), nullptr);
}

} // namespace
} // namespace palvo
