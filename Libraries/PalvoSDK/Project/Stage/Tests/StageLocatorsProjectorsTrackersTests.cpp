// The stage's locators, projectors, trackers and selections: what a new one holds, which variables
// lock or hide on their own state, what survives a save and a load, and what older States still
// bring in.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/LocatorDetection.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/MapperPoint.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace palvo
{
namespace
{

// The mirror's tilt is compared in radians: 30° is pi / 6, about 0.5236.
constexpr double pi = 3.14159265358979323846;

/** Keeps the variables an answer said it depends on. */
class DependencyRecorder : public zek::VariableDependenciesDeclarator
{
public:
    // Adds a pointer for each declaration, duplicates included, and nothing clears the list. A
    // recorder passed to several calls therefore holds the dependencies of all of them, so a test
    // that asks has() after a later call can't tell which call declared the variable.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    // Compares addresses, so it finds that very variable and not another one of equal value.
    bool has (const zek::Object& variable) const                 { return std::find (declared.begin(), declared.end(), &variable) != declared.end(); }

    // Not owned: the pointers are good only while the objects holding the variables live.
    std::vector<zek::Object*> declared;
};

// Google Test builds a new fixture for each test, so reported starts empty every time. The tests
// make their objects through the class registry with create() and compare them with what the
// classes declare; those about States go through load() or an importer.
class PalvoSDKStageLocatorsProjectorsTrackersTest : public elementtest::ElementTest
{
protected:
    /** Loads State text into object; what the load reports goes to reported. */
    bool load (zek::Object& object, const juce::String& text)
    {
        // The context writes into the member, so a test can look at the messages after load() has
        // returned. A true result alone does not mean that nothing was reported, which is why
        // callers check both.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "StageDeclarationsTests");
        zek::ObjectImporter importer (context, state, false);
        // The null check comes first, so text that gives no state returns false before anything is
        // imported into object.
        return state != nullptr && importer.importObject (object);
    }

    // Asks the owner, not the variable, since the rule may rest on the owner's other variables.
    // One call gives both the answer and, through the recorder, what the answer depends on.
    static bool editable (const zek::Object& owner, const zek::Object& variable, DependencyRecorder& recorder)
    {
        return owner.isVariableEditable (variable, recorder);
    }

    // Makes an object by its registered name, as a load would, instead of calling its constructor.
    // Gives null, with a failure recorded, when the name is unknown, the class makes nothing or
    // the object is not a T.
    template <class T>
    static std::unique_ptr<T> create (const char* className)
    {
        auto* cls = zek::findClass (className);
        std::unique_ptr<T> made (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
        // EXPECT and not ASSERT, because ASSERT can only return from a void function. The test
        // goes on after a failure, so a caller that wants to stop must check the pointer itself.
        EXPECT_NE (made, nullptr) << className;
        return made;
    }

    juce::String reported;
};

//==============================================================================
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, EachClassReportsItsVersionAndTheAbstractOnesMakeNothing)
{
    // Here abstract means only that createObject() gives null for the class.
    struct Case { const char* name; int version; bool abstract; };
    const Case cases[] =
    {
        { "PixelLocator", 0, false }, { "ColorStoredPixelLocator", 0, false }, { "MappingStageElement", 0, false },
        { "VideoProjectorFrustum", 2, false }, { "VideoProjectorLuminance", 0, false }, { "VideoProjector", 0, false },
        { "LocatorIdentifier", 0, true }, { "Locator", 0, true }, { "PointLocator", 0, false }, { "LocatorDetection", 0, true },
        { "MapperPoint", 0, false }, { "TrackerIdentifier", 0, true }, { "TrackerData", 0, false },
        { "TrackerDataHistory", 0, false }, { "Tracker", 0, false }, { "TrackingSystem", 0, false },
        { "StageDisplaySelection", 0, false }, { "FixtureTypeSelection", 0, false },
    };

    // Each class is looked up by name, so this also proves that it is registered. A name not found
    // ends the whole test through the ASSERT, and the rows after it are not tried.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getVersion(), c.version);
        // The unique_ptr frees the object of a concrete class; for an abstract one it simply holds
        // null.
        std::unique_ptr<zek::Object> made (cls->createObject());
        // Checks both directions: a concrete class that makes nothing fails, and so does an
        // abstract one that makes something.
        EXPECT_EQ (made == nullptr, c.abstract);
    }

    // The version goes out with every saved frustum.
    auto frustum = create<VideoProjectorFrustum> ("VideoProjectorFrustum");
    // Reads the version from the exported state, not from the class, so it fails if the export
    // leaves out the 2 that the table above expects.
    EXPECT_EQ (zek::StateObjectExporter::objectToState (*frustum, 0, false)->getVersion(), 2);
    // The fallback is true, so the check passes only if the class itself sets the attribute to
    // false.
    EXPECT_FALSE (frustum->getClass()->getBooleanAttribute ("creatableInteractively", true));
}

// Pins the defaults of a new projector part by part: placement, optics, luminance, processor and
// mirror. The last lines compare objects built by constructor with objects built by the class, so
// a default changed in one place only is caught.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, AProjectorThrowsThroughOpticsOfThrowRatioTwoWithItsMirrorOffAndHidden)
{
    auto projector = create<VideoProjector> ("VideoProjector");
    ASSERT_NE (projector, nullptr);

    // It hangs turned about z first.
    auto* placement = dynamic_cast<PositionOrientation3dPlacement*> (projector->placement.get());
    // The cast would also accept a derived class; the name check after it settles the exact one.
    ASSERT_NE (placement, nullptr);
    EXPECT_EQ (placement->getClassName(), "PositionOrientation3dPlacement");
    EXPECT_EQ (placement->orientation.order.getValue(), eulerAnglesOrders::zxy);

    auto& optics = projector->optics;
    EXPECT_EQ (optics.getClassName(), "VideoProjectorFrustum");
    EXPECT_DOUBLE_EQ (optics.throwRatio.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (optics.focalDistance.getValue(), 10.0);
    EXPECT_FALSE (optics.autoFocalDistance.getValue());
    // The angles follow from the throw ratio, which is distance over image width. Half the width
    // at distance 1 is 1 / (2 * 2) = 0.25, so the horizontal angle is 2 * atan (0.25) = 0.48996
    // radians, about 28°.
    EXPECT_NEAR (optics.horizontal.getValue(), 0.489957326254, 1e-12);
    // The same with the height of a 16:9 image: 0.25 * 9 / 16 = 0.140625, and 2 * atan (0.140625)
    // = 0.27942 radians, about 16°.
    EXPECT_NEAR (optics.vertical.getValue(), 0.279417746523, 1e-12);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getBeginValue(), 0.1);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getEndValue(), 100.0);
    // The throw ratio shapes the projection, as the angles above show, while the focal distance
    // does not count as part of it.
    EXPECT_TRUE (optics.isProjectionVariable (optics.throwRatio));
    EXPECT_FALSE (optics.isProjectionVariable (optics.focalDistance));
    auto* shiftDeclaration = optics.shift.getDeclaration();
    ASSERT_NE (shiftDeclaration, nullptr);
    // The limits are attributes of the variable's declaration, read through the class. The
    // fallback 0.0 differs from each expected limit, so an attribute that is not declared fails
    // the check.
    EXPECT_DOUBLE_EQ (optics.getClass()->getRealAttribute (shiftDeclaration, "minimum", 0.0), -2.0);
    EXPECT_DOUBLE_EQ (optics.getClass()->getRealAttribute (shiftDeclaration, "maximum", 0.0), 2.0);
    EXPECT_DOUBLE_EQ (optics.getClass()->getRealAttribute (optics.throwRatio.getDeclaration(), "maximum", 0.0), 20.0);

    EXPECT_DOUBLE_EQ (projector->luminance.intensity.getValue(), 5000.0);
    EXPECT_DOUBLE_EQ (projector->luminance.intensityMultiplier.getValue(), 1.0);
    // The contrast is a ratio of two integers, here 500:1, so p and q are compared exactly.
    EXPECT_EQ (projector->luminance.contrast.p.getValue(), 500);
    EXPECT_EQ (projector->luminance.contrast.q.getValue(), 1);

    // The processor is a member of the projector and must also have it as its parent in the object
    // tree.
    EXPECT_EQ (projector->processor.getParent(), projector.get());
    EXPECT_TRUE (projector->getClass()->getBooleanAttribute (projector->processor.getDeclaration(), "excludeFromPresets", false));

    // The mirror: off, a little ahead of the lens, tilted 30° down; hidden whatever its value.
    EXPECT_FALSE (projector->mirror.isEnabled());
    // The optional holds its value even while disabled, so the position and tilt can be checked
    // with the mirror off.
    auto* mirror = projector->mirror.getTypedValue();
    ASSERT_NE (mirror, nullptr);
    EXPECT_NEAR (mirror->position.getZValue(), -0.1, 1e-12);
    EXPECT_NEAR (mirror->orientation.x.getValue(), -pi / 6.0, 1e-9);
    // Only the answer matters here, so the declared dependencies are thrown away.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EXPECT_FALSE (projector->isVariableVisible (projector->mirror, ignore));
    // Switching the mirror on must not bring it into view. The luminance check after it shows that
    // the projector does not simply hide everything.
    projector->mirror.enabled.setValue (true);
    EXPECT_FALSE (projector->isVariableVisible (projector->mirror, ignore));
    EXPECT_TRUE (projector->isVariableVisible (projector->luminance, ignore));

    // The constructor and the declared defaults agree.
    std::unique_ptr<VideoProjectorFrustum> plain (new VideoProjectorFrustum());
    // equals() compares whole objects, so it also covers variables that have no line of their own
    // above.
    EXPECT_TRUE (plain->equals (*create<VideoProjectorFrustum> ("VideoProjectorFrustum")));
    std::unique_ptr<VideoProjectorLuminance> luminance (new VideoProjectorLuminance());
    EXPECT_TRUE (luminance->equals (*create<VideoProjectorLuminance> ("VideoProjectorLuminance")));
}

// Each case asks before and after the deciding variable changes. It also checks that this variable
// was declared as a dependency: without that, whoever relies on the declared dependencies would
// not know to ask again when it changes.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, VariablesLockOnWhatTheyDependOn)
{
    // The automatic focal distance takes the distance out of the user's hands.
    auto frustum = create<VideoProjectorFrustum> ("VideoProjectorFrustum");
    DependencyRecorder onFocus;
    EXPECT_TRUE (editable (*frustum, frustum->focalDistance, onFocus));
    // Asked while the automatic mode is still off: the dependency must be declared even when the
    // answer is "editable", or switching the mode on would go unnoticed.
    EXPECT_TRUE (onFocus.has (frustum->autoFocalDistance));
    frustum->autoFocalDistance.setValue (true);
    EXPECT_FALSE (editable (*frustum, frustum->focalDistance, onFocus));
    // Only the focal distance is locked, not the frustum as a whole.
    EXPECT_TRUE (editable (*frustum, frustum->throwRatio, onFocus));

    // A linked locator owns the mapper point's input, and gives it back when unlinked.
    auto point = create<MapperPoint> ("MapperPoint");
    auto locator = create<PointLocator> ("PointLocator");
    DependencyRecorder onInput;
    EXPECT_TRUE (editable (*point, point->input, onInput));
    EXPECT_TRUE (onInput.has (point->locator));
    // Linking is enough to lock the input; the locator needs no identifier or position for it. The
    // output stays editable throughout.
    point->locator.set (locator.get(), true);
    EXPECT_FALSE (editable (*point, point->input, onInput));
    EXPECT_TRUE (editable (*point, point->output, onInput));
    // The locator is declared after the point and so is destroyed before it; by then the link is
    // already cleared.
    point->locator.set (nullptr, true);
    EXPECT_TRUE (editable (*point, point->input, onInput));
    EXPECT_EQ (point->getClass()->getStringAttribute (point->locator.getDeclaration(), "textWhenEmpty", {}), "< None >");
}

// Covers a new locator's placement and name, then the class declarations of the detection and the
// pixel locators. LocatorDetection makes no objects, so its variables are checked through the
// class alone.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, LocatorsStandAtAPositionOrientationPlacementAndADetectionOnlyReports)
{
    auto locator = create<PointLocator> ("PointLocator");
    ASSERT_NE (locator->placement.get(), nullptr);
    EXPECT_EQ (locator->placement->getClassName(), "PositionOrientation3dPlacement");
    // The identity matrix means a locator starts at the origin, without rotation.
    EXPECT_EQ (locator->getPlacementMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (locator->getIdentifier(), nullptr);
    EXPECT_EQ (locator->getName(), locator->getClassFriendlyName()) << "no identifier: the element's own name";
    EXPECT_TRUE (locator->areChangesAtomic());

    auto* detection = zek::findClass ("LocatorDetection");
    ASSERT_NE (detection, nullptr);
    EXPECT_EQ (detection->getStringAttribute ("mainValue", {}), "error");
    for (int index : { 0, 1 })
    {
        // The index counts inherited variables first, so adding their number skips them. With 5
        // inherited variables, the loop would read 5 and 6, the first two that LocatorDetection
        // declares itself.
        auto* declaration = detection->getVariableDeclarationAt (detection->getNumInheritedVariables() + index);
        EXPECT_TRUE (declaration->isReadOnly()) << declaration->getName();
    }

    // The colour-stored locator is a pixel locator whose shader derives from the interface.
    auto* colorStored = zek::findClass ("ColorStoredPixelLocator");
    ASSERT_NE (colorStored, nullptr);
    EXPECT_TRUE (colorStored->inheritsFrom (zek::findClass ("PixelLocator")));
    // Both pieces of shader source are searched as text. Renaming the struct or the interface, or
    // changing the spacing around the colon, breaks these checks.
    EXPECT_TRUE (colorStored->getStringAttribute ("shaderSourceCode", {}).contains ("struct ColorStoredPixelLocator : PixelLocator"));
    EXPECT_TRUE (zek::findClass ("PixelLocator")->getStringAttribute ("shaderSourceCode", {}).contains ("interface PixelLocator"));
    // Only the end of the path is compared, so the folder in front of it may differ.
    EXPECT_TRUE (colorStored->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Project/Stage/ColorStoredPixelLocator.pglsl"));
}

TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, AMappingElementShowsNoGeometryOfItsOwnAndExcludesNothingAtFirst)
{
    auto element = create<MappingStageElement> ("MappingStageElement");
    EXPECT_TRUE (element->getClass()->inheritsFrom (StageDisplay::getStaticClass()));
    // Accepts any frustum derived from the field of view one, unlike the checks by class name
    // elsewhere.
    EXPECT_NE (dynamic_cast<FieldOfViewPerspectiveFrustum*> (element->mapping.get()), nullptr);
    // Exclusion is on from the start, but the selection it applies to is empty, so nothing is left
    // out until the user selects something.
    EXPECT_TRUE (element->exclude.getValue());
    EXPECT_EQ (element->elements.getNumSelected(), 0);
    EXPECT_EQ (element->getGeometry(), nullptr);
    EXPECT_EQ (element->getSide(), 2);
    EXPECT_EQ (element->getGeometryVersion(), 0);
    EXPECT_TRUE (element->getClass()->getBooleanAttribute (element->exclude.getDeclaration(), "advanced", false));
    // The declared default must match the value the new object holds, true in both places; the
    // fallback false makes an absent attribute fail.
    EXPECT_TRUE (element->getClass()->getBooleanAttribute (element->exclude.getDeclaration(), "default", false));
    EXPECT_EQ (element->getClass()->getStringAttribute ("secondValue", {}), "mapping");
}

// The name is chosen in a fixed order: the label if there is one, else the identifier, else the
// class's friendly name. The steps set them from the weakest to the strongest, so each one must
// replace the name before it.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, TrackersAreNamedByTheirIdentifierAndKeepTwentySamples)
{
    auto tracker = create<Tracker> ("Tracker");
    EXPECT_EQ (tracker->getName(), tracker->getClassFriendlyName());
    tracker->identifier.setValue ("Wand");
    EXPECT_EQ (tracker->getName(), "Wand");
    tracker->label.set ("Left hand");
    EXPECT_EQ (tracker->getName(), "Left hand") << "a label still wins";

    DependencyRecorder names;
    tracker->declareVariableDependencies (names);
    // The label decides the name at this point, yet the identifier must be declared too, since it
    // decides again once the label is cleared.
    EXPECT_TRUE (names.has (tracker->identifier));
    EXPECT_TRUE (names.has (tracker->label));

    EXPECT_FALSE (tracker->noTranslationThreshold.isEnabled());
    EXPECT_FALSE (tracker->noRotationThreshold.isEnabled());
    // No data yet: -1.0 can't be mistaken for data that came at time 0.
    EXPECT_DOUBLE_EQ (tracker->lastDataTime, -1.0);
    EXPECT_FALSE (tracker->receivedThisFrame);
    EXPECT_EQ (tracker->getClass()->getStringAttribute ("mainValue", {}), "placement");

    // A tracker's own history keeps 20 samples; one made through its class, 15.
    EXPECT_EQ (tracker->history.historySize.getValue(), 20);
    EXPECT_EQ (create<TrackerDataHistory> ("TrackerDataHistory")->historySize.getValue(), 15);

    auto system = create<TrackingSystem> ("TrackingSystem");
    EXPECT_FALSE (system->autoRemoveTimeout.isEnabled());
    ASSERT_NE (system->autoRemoveTimeout.getTypedValue(), nullptr);
    // The timeout is off but already holds 0.1, the value that applies if it is merely enabled.
    EXPECT_DOUBLE_EQ (system->autoRemoveTimeout.getTypedValue()->getValue(), 0.1);
    EXPECT_EQ (system->trackers.getNumElements(), 0);

    EXPECT_TRUE (zek::findClass ("TrackerIdentifier")->inheritsFrom (zek::findClass ("ControllerIdentifier")));
}

// The target class decides which items a selection collects. The root is found through the parent,
// so it is null until the selection is placed under a pipeline.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, SelectionsTargetTheirItemClassAndRootAtTheStageOfTheirPipeline)
{
    auto displays = create<StageDisplaySelection> ("StageDisplaySelection");
    auto fixtures = create<FixtureTypeSelection> ("FixtureTypeSelection");
    EXPECT_EQ (displays->getClass(), StageDisplaySelection::getStaticClass());
    EXPECT_EQ (displays->getTargetClass(), StageDisplay::getStaticClass());
    EXPECT_EQ (fixtures->getTargetClass(), FixtureType::getStaticClass());
    EXPECT_EQ (displays->getRoot(), nullptr) << "outside any pipeline";

    std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
    ASSERT_NE (pipeline, nullptr);
    displays->setParent (pipeline.get());
    EXPECT_EQ (displays->getRoot(), &pipeline->stage);
    // The pipeline is declared later and so is destroyed first; detaching here keeps the selection
    // from outliving its parent while still attached to it.
    displays->setParent (nullptr);
}

//==============================================================================
/** A class, a State that changes some of its defaults, and what the loaded object must hold. */
struct RoundTripCase
{
    // Names the class to create, twice per case, and labels any failure.
    const char* className;
    // Lists only what differs from a new object, in the State text format; everything else keeps
    // its default.
    const char* state;
    // Runs on the object loaded from the text and again on the copy loaded from its save, so it
    // must only read. An ASSERT inside leaves just this function, and the test goes on.
    std::function<void (zek::Object&)> check;
};

using elementtest::as;

// Values should differ from the defaults, or a load that does nothing would pass. The frustum row,
// for example, loads 3.5, 6.0 and true over 2.0, 10.0 and false. A new class needs just one more
// row.
const RoundTripCase roundTripCases[] =
{
    { "VideoProjectorFrustum", "{throwRatio = 3.5, focalDistance = 6.0, autoFocalDistance = true}",
      [] (zek::Object& o) { auto& f = as<VideoProjectorFrustum> (o);
                            EXPECT_DOUBLE_EQ (f.throwRatio.getValue(), 3.5);
                            EXPECT_DOUBLE_EQ (f.focalDistance.getValue(), 6.0);
                            EXPECT_TRUE (f.autoFocalDistance.getValue()); } },
    { "VideoProjectorLuminance", "{intensity = 8000, intensityMultiplier = 0.5, contrast = {p = 2000, q = 3}}",
      [] (zek::Object& o) { auto& l = as<VideoProjectorLuminance> (o);
                            EXPECT_DOUBLE_EQ (l.intensity.getValue(), 8000.0);
                            EXPECT_DOUBLE_EQ (l.intensityMultiplier.getValue(), 0.5);
                            EXPECT_EQ (l.contrast.p.getValue(), 2000);
                            EXPECT_EQ (l.contrast.q.getValue(), 3); } },
    { "VideoProjector", "{optics = {throwRatio = 1.2}, luminance = {intensity = 100}, mirror = {enabled = true, value = {position = {z = -0.5}}}}",
      [] (zek::Object& o) { auto& p = as<VideoProjector> (o);
                            EXPECT_DOUBLE_EQ (p.optics.throwRatio.getValue(), 1.2);
                            EXPECT_DOUBLE_EQ (p.luminance.intensity.getValue(), 100.0);
                            EXPECT_TRUE (p.mirror.isEnabled());
                            ASSERT_NE (p.mirror.getTypedValue(), nullptr);
                            // The nested value changes only z, from its default of -0.1.
                            EXPECT_NEAR (p.mirror.getTypedValue()->position.getZValue(), -0.5, 1e-12); } },
    { "MappingStageElement", "{exclude = false, mapping = => 'OrthographicFrustum void}",
      [] (zek::Object& o) { auto& m = as<MappingStageElement> (o);
                            EXPECT_FALSE (m.exclude.getValue());
                            ASSERT_NE (m.mapping.get(), nullptr);
                            // The state replaces the object itself: a new element holds a field of
                            // view frustum here, so the class named in the state must win.
                            EXPECT_EQ (m.mapping->getClassName(), "OrthographicFrustum"); } },
    { "PointLocator", "{label = \"Corner\", placement = => 'PositionOrientation3dPlacement {position = {x = 1.5}}}",
      [] (zek::Object& o) { auto& l = as<PointLocator> (o);
                            EXPECT_EQ (l.label.get(), "Corner");
                            // glm matrices are indexed by column first, so [3][0] is the x of the
                            // translation.
                            EXPECT_FLOAT_EQ (l.getPlacementMatrix()[3][0], 1.5f); } },
    { "MapperPoint", "{input = {x = 0.25, y = 0.5}, output = {x = 0.75, y = 0.125}}",
      [] (zek::Object& o) { auto& m = as<MapperPoint> (o);
                            // Exact comparison is fine, as quarters, halves and eighths have exact
                            // float values.
                            EXPECT_EQ (m.input.toVec2(), glm::vec2 (0.25f, 0.5f));
                            EXPECT_EQ (m.output.toVec2(), glm::vec2 (0.75f, 0.125f)); } },
    { "TrackerData", "{frameNumber = 12, frameTime = 0.5, position = {x = 1, y = 2, z = 3}, orientation = {z = 0.25}}",
      [] (zek::Object& o) { auto& d = as<TrackerData> (o);
                            EXPECT_EQ (d.frameNumber.getValue(), 12);
                            EXPECT_DOUBLE_EQ (d.frameTime.getValue(), 0.5);
                            EXPECT_EQ (d.position.getVector(), glm::vec3 (1.0f, 2.0f, 3.0f));
                            EXPECT_DOUBLE_EQ (d.orientation.z.getValue(), 0.25); } },
    { "TrackerDataHistory", "{historySize = 3, historyPosition = 2, lastFrameTime = 4.0}",
      [] (zek::Object& o) { auto& h = as<TrackerDataHistory> (o);
                            EXPECT_EQ (h.historySize.getValue(), 3);
                            EXPECT_EQ (h.historyPosition.getValue(), 2);
                            EXPECT_DOUBLE_EQ (h.lastFrameTime.getValue(), 4.0); } },
    { "Tracker", "{identifier = \"Wand\", correctionPosition = {y = 0.2}, noTranslationThreshold = {enabled = true, value = 0.05}}",
      [] (zek::Object& o) { auto& t = as<Tracker> (o);
                            EXPECT_EQ (t.identifier.get(), "Wand");
                            EXPECT_DOUBLE_EQ (t.correctionPosition.getYValue(), 0.2);
                            EXPECT_TRUE (t.noTranslationThreshold.isEnabled());
                            ASSERT_NE (t.noTranslationThreshold.getTypedValue(), nullptr);
                            EXPECT_DOUBLE_EQ (t.noTranslationThreshold.getTypedValue()->getValue(), 0.05);
                            // This threshold is not named in the state, so it must stay off when
                            // the other is switched on.
                            EXPECT_FALSE (t.noRotationThreshold.isEnabled()); } },
    { "TrackingSystem", "{autoRemoveTimeout = {enabled = true, value = 2.0}, trackers = {=> 'Tracker {identifier = \"Head\"}}}",
      [] (zek::Object& o) { auto& s = as<TrackingSystem> (o);
                            EXPECT_TRUE (s.autoRemoveTimeout.isEnabled());
                            EXPECT_DOUBLE_EQ (s.autoRemoveTimeout.getTypedValue()->getValue(), 2.0);
                            // ASSERT, because the next line reads element 0.
                            ASSERT_EQ (s.trackers.getNumElements(), 1);
                            EXPECT_EQ (s.trackers.getTypedElement (0)->identifier.get(), "Head"); } },
};

// Goes from text to object to saved state to a second object. The check runs on both objects, and
// the second must save to the same text as the first.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, WhatIsSavedLoadsBackTheSame)
{
    for (const auto& c : roundTripCases)
    {
        SCOPED_TRACE (c.className);
        // The cases share one fixture, so messages from an earlier row would otherwise count
        // against this one.
        reported.clear();
        std::unique_ptr<zek::Object> edited (zek::findClass (c.className)->createObject());
        ASSERT_NE (edited, nullptr);
        ASSERT_TRUE (load (*edited, c.state));
        EXPECT_TRUE (reported.isEmpty()) << reported;
        c.check (*edited);

        // Saved from the edited object, not taken from the row's text, so the second load reads
        // what the exporter really writes.
        const auto saved = zek::StateObjectExporter::objectToState (*edited, 0, false);
        ASSERT_NE (saved, nullptr);
        std::unique_ptr<zek::Object> loaded (zek::findClass (c.className)->createObject());
        zek::ObjectImporter importer (service.getExecutionContext(), saved, false);
        ASSERT_TRUE (importer.importObject (*loaded));
        c.check (*loaded);
        // Compares everything that was saved, and so catches a difference in a variable that the
        // row's check does not look at.
        EXPECT_EQ (zek::StateObjectExporter::objectToState (*loaded, 0, false)->toText(), saved->toText());
    }
}

// Loads a state with the former layout. The projector's own focalDistance must arrive in optics,
// and the opacity of videoTarget in processor; optics.window and luminance.gamma must not cause a
// report. Current values next to them, such as the throw ratio, must still load.
TEST_F (PalvoSDKStageLocatorsProjectorsTrackersTest, OlderProjectorStatesBringTheirFocalDistanceAndCompoAndDropWhatIsGone)
{
    auto projector = create<VideoProjector> ("VideoProjector");
    ASSERT_TRUE (load (*projector, "{focalDistance = 6.5, videoTarget = {opacity = 0.25},"
                                   " optics = {window = {x = 1}, throwRatio = 1.5}, luminance = {gamma = 2.2, intensity = 300}}"));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    // 6.5 and not the default 10.0, so the value really moved from the projector to its optics.
    EXPECT_DOUBLE_EQ (projector->optics.focalDistance.getValue(), 6.5);
    EXPECT_DOUBLE_EQ (projector->processor.opacity.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (projector->optics.throwRatio.getValue(), 1.5);
    EXPECT_DOUBLE_EQ (projector->luminance.intensity.getValue(), 300.0);
    // Looks at the top level of the saved state, where the former variable stood, so a second save
    // and load does not depend on the conversion.
    EXPECT_EQ (zek::StateObjectExporter::objectToState (*projector, 0, false)->findVariableValue ("focalDistance"), nullptr)
        << "saved in the current form only";
}

} // namespace
} // namespace palvo
