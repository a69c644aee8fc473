// Geometry generators: what a new plane generator holds and shows as its variables (those of the
// plane it owns), the parametric generators made by class name, the geometry a generator hands on
// through its transform (placement times local matrix) and its modifiers, the plane's matrix and
// named points, older stored forms, the geometry asked from another thread, the preload on a real
// context, and the imported mesh that is saved with its document and refused when it cannot be drawn.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Type/Precision.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/TestMesh.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace palvo
{
namespace
{

// Runs the geometry generators through the object model and checks the objects they return by
// pointer identity, by matrix and by bounding box. Tests get their generators from registered
// class names through make, or build them directly when they need a subclass that records calls.
// Two results are compared throughout: generate gives the raw geometry, while generateGeometry
// puts that geometry into the generator's own transform and wraps the active modifiers around it.
// The tests in this fixture pass a dummy renderer and need no graphics context; the second fixture
// further down adds a real context and a rendering service for preload.
class PalvoSDKGeometryGeneratorTest : public test::SdkObjectModelTest
{
protected:
    // An unknown class name, a class that creates nothing and an object of another type than T all
    // end as a null pointer, so callers test the result before they use it.
    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    /** The names of the variables that cls declares, from index first on. */
    static juce::StringArray variableNames (zek::Class& cls, int first)
    {
        // Starting at the number of variables a base class inherits skips those, so the list
        // begins with the variables that the base class itself declares.
        juce::StringArray names;

        for (int i = first; i < cls.getNumVariables(); ++i)
            names.add (cls.getVariableDeclarationAt (i)->getName());

        return names;
    }

    // Corners are compared with a small tolerance because the box may have passed through a float
    // matrix, where exact equality would depend on rounding.
    static void expectBox (Geometry& geometry, glm::vec3 low, glm::vec3 high)
    {
        const auto box = geometry.getBoundingBox();

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR (box.minimum[i], low[i], 1.0e-5f) << "axis " << i;
            EXPECT_NEAR (box.maximum[i], high[i], 1.0e-5f) << "axis " << i;
        }
    }
};

//==============================================================================
TEST_F (PalvoSDKGeometryGeneratorTest, ANewPlaneGeneratorShowsItsPlanesVariablesAfterItsOwnAndEditsThePlane)
{
    auto generator = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    // These defaults matter to the other tests: with the anchor at the middle and a size of 1 by
    // 1, the local matrix is the identity.
    EXPECT_EQ (generator->modifiers.getNumElements(), 0);
    EXPECT_EQ (generator->placement.get(), nullptr);
    EXPECT_EQ (generator->anchor.toVec2(), glm::vec2 (0.5f, 0.5f));
    EXPECT_DOUBLE_EQ (generator->size.getWidthValue(), 1.0);
    EXPECT_DOUBLE_EQ (generator->size.getHeightValue(), 1.0);
    EXPECT_TRUE (generator->size.linked.getValue());

    auto* plane = generator->getPlane();
    ASSERT_NE (plane, nullptr);
    // The plane is a child of the generator, yet it is a separate object with variables of its
    // own.
    EXPECT_EQ (plane->getParent(), generator.get());
    EXPECT_EQ (plane->precision.x.getValue(), 10);
    EXPECT_EQ (plane->precision.y.getValue(), 10);

    auto* cls = generator->getClass();
    // Counting what GeometryGenerator inherits, rather than what the plane generator inherits,
    // keeps "modifiers" and "placement" in the list compared below. The names from "positions" on
    // come from the plane.
    const auto generatorBase = GeometryGenerator::getStaticClass()->getNumInheritedVariables();
    EXPECT_EQ (variableNames (*cls, generatorBase).joinIntoString (" "),
               "modifiers placement anchor size positions texCoords samplingTriangles vertexToPositionIndices "
               "positionToUvwMatrix precision widthSlice heightSlice wireframe");

    // Through the generator, the variables are the plane's own.
    EXPECT_EQ (generator->findVariable ("precision"), &plane->precision);
    // Looking up by index has to reach the plane's object just as looking up by name does, since
    // both ways of access exist side by side.
    EXPECT_EQ (generator->getVariable (cls->findVariableIndex ("wireframe")), &plane->wireframe);
    auto* wireframe = dynamic_cast<zek::Enumeration*> (generator->findVariable ("wireframe"));
    ASSERT_NE (wireframe, nullptr);
    // The value is written through the generator and read back from the plane, which shows that
    // there is one variable and no copy to keep in step.
    wireframe->setValue (Wireframe::onlyOnV);
    EXPECT_EQ (plane->wireframe.getValue(), Wireframe::onlyOnV);
    // Showing the plane's variables must not hide the generator's own, which still resolve to its
    // members.
    EXPECT_EQ (generator->findVariable ("anchor"), &generator->anchor);
}

TEST_F (PalvoSDKGeometryGeneratorTest, TheClassesHaveTheirVersionsNamesAndCreationRules)
{
    // A null friendlyName means that the name is not checked for that row. With creates false, the
    // class is registered but making an object of it by name gives null.
    struct Case { const char* name; int version; bool creates; const char* friendlyName; };
    const Case cases[] =
    {
        { "GeometryGenerator",                          0, false, "3D Generator" },
        { "ParametricGeometryGenerator",                0, false, nullptr },
        { "ParametricGeometryGenerator(PlaneGeometry)", 0, true,  nullptr },
        { "OwnedGeometryGenerator",                     0, true,  "Imported Mesh" },
        { "PlaneGeometryGenerator",                     1, true,  "Plane" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getVersion(), c.version);
        EXPECT_EQ (create (c.name) != nullptr, c.creates);

        if (c.friendlyName != nullptr)
            EXPECT_EQ (cls->getName(), c.friendlyName);
    }

    auto* plane = zek::findClass ("PlaneGeometryGenerator");
    EXPECT_EQ (plane->getDescription ("us-en"), "Generates a simple mesh plane.");
    // There is no fall back to the English text: a language without a description gives an empty
    // string.
    EXPECT_EQ (plane->getDescription ("fr-fr"), "");
    EXPECT_EQ (zek::findClass ("ParametricGeometryGenerator")->getDescription ("us-en"), "");

    // An imported mesh is loaded and made by name, never offered to the user.
    EXPECT_FALSE (zek::findClass ("OwnedGeometryGenerator")->getBooleanAttribute ("creatableInteractively", true));
    // Both calls pass true as the second argument, so the differing answers come from the classes
    // themselves.
    EXPECT_TRUE (plane->getBooleanAttribute ("creatableInteractively", true));
}

TEST_F (PalvoSDKGeometryGeneratorTest, AGeneratedParametricGeneratorOwnsAGeometryOfItsClassAndNothingElse)
{
    auto generator = make<ParametricGeometryGenerator> ("ParametricGeometryGenerator(PlaneGeometry)");
    ASSERT_NE (generator, nullptr);
    // The class made from the name in brackets carries the geometry's class as an attribute, and
    // the object made later has to be of that class.
    EXPECT_EQ (generator->getClass()->getClassAttribute ("geometry", nullptr), PlaneGeometry::getStaticClass());
    // Unlike PlaneGeometryGenerator, this generator has no anchor or size, and it does not pass on
    // the variables of the geometry it owns, so "precision" is not found either.
    EXPECT_EQ (generator->findVariable ("anchor"), nullptr);
    EXPECT_EQ (generator->findVariable ("size"), nullptr);
    EXPECT_EQ (generator->findVariable ("precision"), nullptr);

    // This has to be asked before getGeometryObject, which creates the geometry as a side effect.
    EXPECT_EQ (generator->getGeometryObjectIfCreated(), nullptr) << "made on first use";
    auto* geometry = generator->getGeometryObject();
    EXPECT_NE (dynamic_cast<PlaneGeometry*> (geometry), nullptr);
    EXPECT_EQ (generator->getGeometryObject(), geometry) << "kept";
    DummyGraphicsRenderer renderer;
    // generate skips the transform and the modifiers, so the pointer is the geometry object and
    // not a wrapper around it.
    EXPECT_EQ (generator->generate (renderer), geometry) << "the raw geometry is the object itself";

    // A generated class over a class that is no geometry makes none.
    auto notAGeometry = make<ParametricGeometryGenerator> ("ParametricGeometryGenerator(String)");
    ASSERT_NE (notAGeometry, nullptr);
    // The missing geometry shows as null at each stage, from the object to the finished result, so
    // callers have to expect null from all three.
    EXPECT_EQ (notAGeometry->getGeometryObject(), nullptr);
    EXPECT_EQ (notAGeometry->generateGeometry (renderer), nullptr);
    EXPECT_EQ (notAGeometry->getGeometry(), nullptr);
}

TEST_F (PalvoSDKGeometryGeneratorTest, ThePlanesLocalMatrixSizesAndAnchorsItAndFollowsItsVariablesAtOnce)
{
    auto generator = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    // The translation is (0.5 - anchor) times the size, here (0.5 - 0.5) * 1 = 0, and the scale is
    // 1, so the result is exactly the identity.
    EXPECT_EQ (generator->getLocalMatrix(), glm::mat4 (1.0f)) << "default anchor and size";

    struct Case { glm::vec2 anchor; double width, height; glm::vec3 scale, translation; glm::vec3 low, high; };
    // The raw plane spans -0.5 to 0.5 in x and z at y = 0. In the second row, x moves by (0.5 - 1)
    // * 4 = -2 and z by (0.5 - 0.25) * 2 = 0.5. The box then runs from -2 - 2 = -4 to 0 in x, and
    // from 0.5 - 1 = -0.5 to 1.5 in z.
    const Case cases[] =
    {
        { { 0.0f, 0.0f }, 2.0, 3.0, { 2.0f, 1.0f, 3.0f }, { 1.0f, 0.0f, 1.5f }, { 0.0f, 0.0f, 0.0f }, { 2.0f, 0.0f, 3.0f } },
        { { 1.0f, 0.25f }, 4.0, 2.0, { 4.0f, 1.0f, 2.0f }, { -2.0f, 0.0f, 0.5f }, { -4.0f, 0.0f, -0.5f }, { 0.0f, 0.0f, 1.5f } },
    };

    DummyGraphicsRenderer renderer;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.anchor.x << ", " << c.anchor.y << " " << c.width << " x " << c.height);
        generator->anchor.setVec2 (c.anchor);
        // The size is linked by default, but setSize still has to take both sides as given: 2 by 3
        // must not turn into a square.
        generator->size.setSize (c.width, c.height);
        const auto matrix = generator->getLocalMatrix();

        for (int axis = 0; axis < 3; ++axis)
        {
            // glm stores matrices by column, so the diagonal holds the scale and matrix[3] holds
            // the translation. The anchor's y acts on the z axis, as the plane lies flat.
            EXPECT_FLOAT_EQ (matrix[axis][axis], c.scale[axis]);
            EXPECT_FLOAT_EQ (matrix[3][axis], c.translation[axis]);
        }

        // The inactive plane's transform follows its size and anchor without a preload.
        EXPECT_EQ (generator->getTransformGeometry().localMatrix.getMatrix(), matrix);
        auto* geometry = generator->generateGeometry (renderer);
        // Without modifiers, the outermost geometry is the generator's own transform, with the
        // plane hung beneath it.
        ASSERT_EQ (geometry, &generator->getTransformGeometry());
        EXPECT_EQ (generator->getTransformGeometry().geometry.get(), generator->getPlane());
        expectBox (*geometry, c.low, c.high);
    }

    // The anchor alone moves it too.
    generator->anchor.setVec2 ({ 0.5f, 0.5f });
    // The size is still 4 by 2 from the last case. Back at the middle anchor the translation
    // vanishes and the bare scale is left.
    EXPECT_EQ (generator->getTransformGeometry().localMatrix.getMatrix(), glm::scale (glm::mat4 (1.0f), glm::vec3 (4.0f, 1.0f, 2.0f)));
}

TEST_F (PalvoSDKGeometryGeneratorTest, ThePlacementTimesTheLocalMatrixPlacesTheRawGeometryOnceUpdatedAndTheActiveModifiersFollow)
{
    auto generator = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    generator->anchor.setVec2 ({ 0.0f, 0.0f });
    // With the anchor at zero and this size, the unplaced box runs from the origin to (2, 0, 3),
    // which makes the later shift by the placement easy to read.
    generator->size.setSize (2.0, 3.0);
    DummyGraphicsRenderer renderer;

    // An inactive generator keeps its matrix when its placement changes: the next preload updates it.
    auto* placement = new PositionOrientationSize3dPlacement();
    placement->position.setVector ({ 10.0f, 20.0f, 30.0f });
    // The generator holds this very object, so the raw pointer remains usable for the comparisons
    // below.
    generator->setPlacement (placement);
    EXPECT_EQ (generator->placement.get(), placement);
    auto* geometry = generator->generateGeometry (renderer);
    ASSERT_NE (geometry, nullptr);
    // The box is still the unplaced one. Anchor and size reach the transform at once, but a
    // placement set on an inactive generator waits for updateTransformMatrix.
    expectBox (*geometry, { 0.0f, 0.0f, 0.0f }, { 2.0f, 0.0f, 3.0f });

    generator->updateTransformMatrix();
    // The order of the product matters: the plane is sized and anchored first, then placed. The
    // other way round, the placement's offset would be scaled along with the plane.
    EXPECT_EQ (generator->getTransformGeometry().localMatrix.getMatrix(), placement->getMatrix() * generator->getLocalMatrix());
    // Adding (10, 20, 30) to the corners (0, 0, 0) and (2, 0, 3) gives (10, 20, 30) and (12, 20,
    // 33).
    expectBox (*generator->generateGeometry (renderer), { 10.0f, 20.0f, 30.0f }, { 12.0f, 20.0f, 33.0f });

    // Hit tests read the last result, which is placed already.
    glm::mat4 matrix (2.0f);
    // The matrix starts as something other than the identity, so the next check proves that the
    // call writes it. Any other matrix here would place the geometry a second time.
    EXPECT_EQ (generator->getGeometry (matrix), geometry);
    EXPECT_EQ (matrix, glm::mat4 (1.0f));

    // The active modifiers wrap the transform geometry in order; an inactive one is passed over.
    auto* first = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    auto* second = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    auto* off = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (off, nullptr);
    off->activation.setValue (zek::ActivationState::inactive);
    // The inactive modifier goes in between the two active ones, so the chain has to close over
    // the gap.
    generator->modifiers.append (first, true);
    generator->modifiers.append (off, true);
    generator->modifiers.append (second, true);

    // The last active modifier is outermost: second wraps first, and first wraps the transform.
    auto* outer = dynamic_cast<VertexModifiedGeometry*> (generator->generateGeometry (renderer));
    ASSERT_NE (outer, nullptr);
    auto* inner = dynamic_cast<VertexModifiedGeometry*> (outer->geometry.get());
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->geometry.get(), &generator->getTransformGeometry());
    // The wrapper refers to the masked modifier that the layer element supplies, not to the
    // element itself.
    EXPECT_EQ (outer->modifier.get(), &second->getMaskedModifier());
    EXPECT_EQ (inner->modifier.get(), &first->getMaskedModifier());
    EXPECT_EQ (generator->getResultGeometry(), outer);

    // A generator that makes nothing yields nothing and keeps its last result.
    auto nothing = make<ParametricGeometryGenerator> ("ParametricGeometryGenerator(String)");
    ASSERT_NE (nothing, nullptr);
    EXPECT_EQ (nothing->generateGeometry (renderer), nullptr);
    EXPECT_EQ (nothing->getResultGeometry(), nullptr);
}

TEST_F (PalvoSDKGeometryGeneratorTest, ThePlaneNamesTheCornersOfItsGridLetteredUpToTwentySixPointsElseByIndices)
{
    auto generator = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    generator->size.setSize (2.0, 4.0);
    // Had the anchor counted, the points would be shifted by (0.5 * 2, 0, -0.5 * 4) = (1, 0, -2),
    // and Point A would lie at (0, 0, -4) instead of (-1, 0, -2).
    generator->anchor.setVec2 ({ 0.0f, 1.0f });   // left out of the points

    EXPECT_TRUE (generator->hasNamedPoints());
    // The caller owns the returned precision. One cell each way gives (1 + 1) * (1 + 1) = 4
    // points, the plane's corners.
    const std::unique_ptr<Precision2d> precision (generator->createNamedPointsPrecision());
    ASSERT_NE (precision, nullptr);
    EXPECT_EQ (precision->x.getValue(), 1);
    EXPECT_EQ (precision->y.getValue(), 1);

    std::vector<GeometryNamedPoint> corners;
    generator->getNamedPoints (*precision, corners);
    ASSERT_EQ (corners.size(), 4u);
    // The second index runs fastest: A and B share x = -1 and differ in z, then C and D follow at
    // x = 1. Names depend on this order, so changing it would attach them to other corners.
    const std::pair<const char*, glm::vec3> expected[] = { { "Point A", { -1.0f, 0.0f, -2.0f } }, { "Point B", { -1.0f, 0.0f, 2.0f } },
                                                           { "Point C", { 1.0f, 0.0f, -2.0f } }, { "Point D", { 1.0f, 0.0f, 2.0f } } };

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (corners[i].name, expected[i].first);
        EXPECT_EQ (corners[i].position, expected[i].second) << corners[i].name;
    }

    struct Case { int x, y; size_t count; const char* firstName; const char* lastName; };
    // A grid of x by y cells has (x + 1) * (y + 1) points: 6 * 5 = 30 is too many for letters, 5 *
    // 5 = 25 ends at Y, and 13 * 2 = 26 is the largest count that still gets letters, ending at Z.
    for (const auto& c : { Case { 5, 4, 30, "Point 0, 0", "Point 5, 4" }, Case { 4, 4, 25, "Point A", "Point Y" },
                           Case { 12, 1, 26, "Point A", "Point Z" } })
    {
        SCOPED_TRACE (::testing::Message() << c.x << " x " << c.y);
        std::vector<GeometryNamedPoint> points;
        generator->getNamedPoints (Precision2d (c.x, c.y), points);
        ASSERT_EQ (points.size(), c.count);
        EXPECT_EQ (points.front().name, c.firstName);
        EXPECT_EQ (points.back().name, c.lastName);
        // Whatever the precision, the first and last points are opposite corners of the plane, so
        // a finer grid does not move them.
        EXPECT_EQ (points.front().position, glm::vec3 (-1.0f, 0.0f, -2.0f));
        EXPECT_EQ (points.back().position, glm::vec3 (1.0f, 0.0f, 2.0f));
    }

    // Other generators name nothing.
    auto mesh = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    EXPECT_FALSE (mesh->hasNamedPoints());
    // A generator without named points gives a null precision, and getNamedPoints leaves the list
    // as it was, so callers can ask without checking the type.
    EXPECT_EQ (mesh->createNamedPointsPrecision(), nullptr);
    std::vector<GeometryNamedPoint> none;
    mesh->getNamedPoints (Precision2d (1), none);
    EXPECT_TRUE (none.empty());
}

TEST_F (PalvoSDKGeometryGeneratorTest, OlderStoredFormsLoadIntoTheCurrentOnes)
{
    juce::String reports;
    zek::ToStringExecutionContext context (reports);

    // Version 0 stored a 3D anchor: x and z become the 2D anchor; a y of its own earns a warning.
    struct Case { const char* text; juce::int64 version; glm::vec2 anchor; bool warned; };
    // The old anchor was an offset from the middle, the new one is a fraction of the plane, so 0.5
    // is added: 0.1 becomes 0.6 and z = -0.2 becomes 0.3. The version 1 row is taken as it stands.
    const Case cases[] =
    {
        { "{anchor = {x=0.1, y=0.0, z=-0.2}}", 0, { 0.6f, 0.3f }, false },
        { "{anchor = {x=0.1, y=0.5, z=-0.2}}", 0, { 0.6f, 0.3f }, true },
        { "{anchor = {x=0.1, y=0.2}}",         1, { 0.1f, 0.2f }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // All rows share one context, so text left from an earlier row would be counted as a
        // warning of this one.
        reports.clear();
        auto state = zek::State::readFromText (context, c.text, "older plane");
        ASSERT_NE (state, nullptr);
        // The version is set by hand because it decides how the anchor is read, and the text does
        // not give one.
        state->setVersion (c.version);
        auto plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        ASSERT_NE (plane, nullptr);
        plane->label.setValue ("Floor");
        EXPECT_TRUE (zek::loadObjectFromState (*plane, context, state, false)) << reports;
        EXPECT_NEAR (plane->anchor.toVec2().x, c.anchor.x, 1.0e-6f);
        EXPECT_NEAR (plane->anchor.toVec2().y, c.anchor.y, 1.0e-6f);
        // Comparing with the flag also checks the quiet rows: an old anchor whose y is zero loses
        // nothing and must load without the warning.
        EXPECT_EQ (reports.contains ("anchor 3d is no more supported with plane (use anchor of placement 3d instead)"), c.warned) << reports;

        // The message alone would not help in a document with several planes, so it also has to
        // name the plane and the variable.
        if (c.warned)
            EXPECT_TRUE (reports.contains (plane->getName() + " -> anchor")) << reports;
    }

    // "localPlacement" is the older name of the placement.
    OwnedGeometryGenerator placed;
    auto* original = new PositionOrientationSize3dPlacement();
    original->position.setVector ({ 1.0f, 2.0f, 3.0f });
    placed.setPlacement (original);
    // The older form is made by exporting a current generator and renaming one variable, so the
    // rest of the state stays in the form the loader expects.
    auto stored = zek::Object::exportState (placed, false, true);
    const auto placementIndex = stored->indexOfVariable ("placement");
    ASSERT_GE (placementIndex, 0);
    stored->setVariableName (placementIndex, "localPlacement");
    auto generator = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    reports.clear();
    EXPECT_TRUE (zek::loadObjectFromState (*generator, context, stored, false)) << reports;
    // The cast also checks that the placement keeps its class when it is loaded under the old
    // name.
    auto* placement = dynamic_cast<PositionOrientationSize3dPlacement*> (generator->placement.get());
    ASSERT_NE (placement, nullptr) << reports;
    EXPECT_EQ (placement->position.getVector(), glm::vec3 (1.0f, 2.0f, 3.0f));
}

TEST_F (PalvoSDKGeometryGeneratorTest, ThePlacementShowsOnlyInANestedGeneratorAndAClassChangeTakesTheModifiersAlong)
{
    auto* layer = new GeometryLayer();
    const std::unique_ptr<GeometryLayer> holder (layer);
    auto* outer = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator").release();
    layer->generator.set (outer, true);
    auto inner = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    // This sets the parent without handing over ownership: inner still belongs to its unique_ptr,
    // and it is detached again once the nested case is done.
    inner->setParent (outer);

    zek::IgnoreVariableDependenciesDeclarator declarator;
    // Visibility depends on the parent: the same variable is hidden here, where the parent is a
    // layer, and shown for inner, whose parent is a generator.
    EXPECT_FALSE (outer->isVariableVisible (outer->placement, declarator)) << "directly in a layer";
    EXPECT_TRUE (outer->isVariableVisible (outer->modifiers, declarator));
    EXPECT_TRUE (inner->isVariableVisible (inner->placement, declarator)) << "nested in a generator";
    inner->setParent (nullptr);

    // Helpers: the generator, its active modifiers, and the placement of a nested one only.
    struct RecordingHost : DummyGraphicsRenderer
    {
        // Elements are noted in the order of the calls, so the comparisons below check the order
        // of the helpers as well as which ones are added.
        void addHelper (Element& element) override      { added.push_back (&element); }
        std::vector<Element*> added;
    };

    auto* on = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    auto* off = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    off->activation.setValue (zek::ActivationState::inactive);
    outer->modifiers.append (off, true);
    outer->modifiers.append (on, true);
    // The outer generator does have a placement here, so its absence from the helpers comes from
    // the parent being a layer and not from a null pointer.
    outer->setPlacement (new PositionOrientationSize3dPlacement());

    RecordingHost host;
    outer->collectHelpers (host);
    // The generator comes before its modifiers, and the inactive one is left out although it is
    // first in the list.
    EXPECT_EQ (host.added, (std::vector<Element*> { outer, on }));

    inner->setPlacement (new PositionOrientationSize3dPlacement());
    inner->setParent (outer);
    RecordingHost nestedHost;
    inner->collectHelpers (nestedHost);
    EXPECT_EQ (nestedHost.added, (std::vector<Element*> { inner.get(), inner->placement.get() }));
    inner->setParent (nullptr);

    // Another generator class takes the modifiers over; the old generator is left without them.
    EXPECT_TRUE (inner->canAssignFrom (*outer));
    // Classes of generators may differ, but an object that is no generator is refused.
    EXPECT_FALSE (inner->canAssignFrom (*layer));
    ASSERT_TRUE (inner->assignFrom (*outer));
    EXPECT_EQ (outer->modifiers.getNumElements(), 0);
    // Inactive modifiers move too, so a class change does not drop the ones that are switched off.
    ASSERT_EQ (inner->modifiers.getNumElements(), 2);
    // The same objects arrive in the same order. They are moved, not copied, so pointers to them
    // stay valid.
    EXPECT_EQ (inner->modifiers.getElement (0), off);
    EXPECT_EQ (inner->modifiers.getElement (1), on);
    // The parent has to follow the move, or the modifier would still point to the list of the old
    // generator.
    EXPECT_EQ (on->getParent(), &inner->modifiers);
}

TEST_F (PalvoSDKGeometryGeneratorTest, AChangeOfTheGeneratorReachesItsLastRawGeometryFirst)
{
    struct NotedMesh : OwnedBufferArrayGeometry
    {
        void variableChanged (zek::Object& variable, zek::Object& changed) override
        {
            // The variable is noted before the base class handles the change, and the base call
            // keeps the mesh's normal reaction.
            heard.push_back (&variable);
            OwnedBufferArrayGeometry::variableChanged (variable, changed);
        }

        std::vector<zek::Object*> heard;
    };

    struct NotedMeshGenerator : OwnedGeometryGenerator
    {
        // This hands out a mesh that the generator base knows nothing about, so the mesh can hear
        // of a change just by having been the last raw geometry.
        Geometry* generate (GraphicsRenderer&) override     { return &mesh; }
        NotedMesh mesh;
    };

    NotedMeshGenerator generator;
    generator.label.setValue ("before any generation");
    EXPECT_TRUE (generator.mesh.heard.empty()) << "no source yet";

    DummyGraphicsRenderer renderer;
    // generateGeometry is the step that makes the mesh known as the last source. From here on,
    // changes of the generator are passed to it.
    ASSERT_NE (generator.generateGeometry (renderer), nullptr);
    generator.label.setValue ("Statue");
    // The list must hold exactly one entry, so the change arrives once and names the label that
    // was changed.
    EXPECT_EQ (generator.mesh.heard, std::vector<zek::Object*> { &generator.label });
}

TEST_F (PalvoSDKGeometryGeneratorTest, AnotherThreadGetsTheRawMeshUnderTheMatrixInATransformOfItsOwn)
{
    auto generator = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    test::addTestMesh (generator->geometry, 4, 2);
    auto* placement = new PositionOrientationSize3dPlacement();
    placement->position.setVector ({ 1.0f, 2.0f, 3.0f });
    generator->setPlacement (placement);
    // The drawing transform needs its matrix before the threads start, as the placement alone does
    // not change it on an inactive generator.
    generator->updateTransformMatrix();
    // With a modifier in place, the two paths give results of different types, which the casts
    // below can tell apart.
    generator->modifiers.append (make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release(), true);

    // This thread stands for the rendering thread: it generates while the other one asks.
    DummyGraphicsRenderer renderer;
    auto* drawn = dynamic_cast<VertexModifiedGeometry*> (generator->generateGeometry (renderer));
    ASSERT_NE (drawn, nullptr);

    // The flag is the one value that both threads of the test touch while they run. The answers
    // belong to the other thread until it has been joined.
    std::atomic<bool> asking { true };
    std::vector<Geometry*> answers;
    std::thread other ([&]
    {
        while (asking.load())
            answers.push_back (generator->getGeometry());

        // One more question after the loop guarantees an answer even when the thread starts after
        // the flag has been cleared.
        answers.push_back (generator->getGeometry());
    });

    for (int i = 0; i < 200; ++i)
    {
        // Generating again must give the same wrapper, with the transform still over the mesh,
        // however often the other thread asks in the meantime.
        EXPECT_EQ (generator->generateGeometry (renderer), drawn);
        EXPECT_EQ (generator->getTransformGeometry().geometry.get(), &generator->geometry);
    }

    asking = false;
    // The join has to come before the answers are read, because the vector has no lock of its own.
    other.join();

    ASSERT_FALSE (answers.empty());
    auto* offThread = dynamic_cast<HomogeneousTransformGeometry*> (answers.back());
    ASSERT_NE (offThread, nullptr) << "no modifier on that path";
    // A shared transform would let one thread change the matrix or the source while the other is
    // drawing with it.
    EXPECT_NE (offThread, &generator->getTransformGeometry());
    EXPECT_EQ (offThread->geometry.get(), &generator->geometry);
    // An imported mesh adds no sizing or anchoring of its own, so the product comes down to the
    // placement's matrix.
    EXPECT_EQ (offThread->localMatrix.getMatrix(), placement->getMatrix());

    // One transform is kept for this path and reused, so asking again does not replace what an
    // earlier caller received.
    for (auto* answer : answers)
        EXPECT_EQ (answer, offThread);

    EXPECT_EQ (generator->getTransformGeometry().geometry.get(), &generator->geometry);
    EXPECT_EQ (drawn->geometry.get(), &generator->getTransformGeometry());

    // Asked before any update (nothing draws it yet), the matrix is the placement's all the same.
    auto fresh = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    auto* freshPlacement = new PositionOrientationSize3dPlacement();
    freshPlacement->position.setVector ({ 4.0f, 5.0f, 6.0f });
    fresh->setPlacement (freshPlacement);
    Geometry* freshAnswer = nullptr;
    // The thread is joined in the same statement, so the answer is written before it is read
    // below.
    std::thread ([&] { freshAnswer = fresh->getGeometry(); }).join();
    auto* freshTransform = dynamic_cast<HomogeneousTransformGeometry*> (freshAnswer);
    ASSERT_NE (freshTransform, nullptr);
    // The path for other threads works out the matrix when it is asked, while the drawing
    // transform keeps its old one until updateTransformMatrix or a preload.
    EXPECT_EQ (freshTransform->localMatrix.getMatrix(), freshPlacement->getMatrix());
    EXPECT_EQ (fresh->getTransformGeometry().localMatrix.getMatrix(), glm::mat4 (1.0f)) << "the rendering thread's waits for its update";

    // On a rendering thread without a graphics context there is no renderer to generate with.
    RenderingService service;
    // Making the service current turns this thread into a rendering thread for the rest of the
    // scope, so the next call takes the rendering path.
    const zek::Service::ScopedCurrent current (&service);
    // The result is null and not the transform meant for other threads: the two paths do not stand
    // in for each other.
    EXPECT_EQ (generator->getGeometry(), nullptr);
    EXPECT_EQ (generator->getPreloadRenderer(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKGeometryGeneratorTest, AnImportedMeshCountsItsMeshAndSurvivesASaveAndALoad)
{
    auto generator = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (generator->geometry.getParent(), generator.get());
    DummyGraphicsRenderer renderer;
    EXPECT_EQ (generator->generate (renderer), &generator->geometry);
    EXPECT_EQ (generator->getVertexCount(), 0);
    EXPECT_EQ (generator->getTriangleCount(), 0);

    test::addTestMesh (generator->geometry, 5, 3);
    // One colour is changed so that the load has something particular to bring back. Its parts are
    // exact in binary, so comparing with == is sound.
    generator->geometry.getColors().getElements()[2] = glm::vec4 (0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ (generator->getVertexCount(), 5);
    EXPECT_EQ (generator->getTriangleCount(), 3);

    // The file is removed when this object goes out of scope, so it has to live until the load is
    // over.
    const juce::TemporaryFile file (".3dg");
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::saveObjectToFile (*generator, file.getFile(), context, true)) << reports;

    auto loaded = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_NE (loaded, nullptr);
    ASSERT_TRUE (zek::loadObjectFromFile (*loaded, context, file.getFile())) << reports;
    // The text is not cleared after the save, so this covers messages from both the save and the
    // load.
    EXPECT_TRUE (reports.isEmpty()) << reports;
    EXPECT_EQ (loaded->getVertexCount(), 5);
    EXPECT_EQ (loaded->getTriangleCount(), 3);
    ASSERT_EQ (loaded->geometry.primitives.getNumElements(), 1);

    for (juce::uint32 i = 0; i < 5; ++i)
        EXPECT_EQ (loaded->geometry.getPositions().getElements()[i], glm::vec3 ((float) i, 0.0f, 0.0f)) << i;

    EXPECT_EQ (loaded->geometry.getColors().getElements()[2], glm::vec4 (0.25f, 0.5f, 0.75f, 1.0f));

    // Older documents stored the counts: they load without a word, and the mesh decides.
    const auto older = zek::State::readFromText (context, "{vertexCount = 40, triangleCount = 70}", "older generator");
    ASSERT_NE (older, nullptr);
    auto counted = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_TRUE (zek::loadObjectFromState (*counted, context, older, false));
    EXPECT_TRUE (reports.isEmpty()) << reports;
    // The stored 40 and 70 would show here if they were used. The state holds no mesh, so the
    // counts are zero.
    EXPECT_EQ (counted->getVertexCount(), 0);
    EXPECT_EQ (counted->getTriangleCount(), 0);
}

TEST_F (PalvoSDKGeometryGeneratorTest, AStoredMeshThatCannotBeDrawnIsRefusedAtLoadNamingTheGenerator)
{
    juce::String reports;
    zek::ToStringExecutionContext context (reports);

    // Indices past the vertices: the primitives of a five-vertex mesh over the vertices of a three.
    OwnedGeometryGenerator five, three;
    test::addTestMesh (five.geometry, 5, 3);
    // This mesh gives three vertices and no triangles, so it can lend its vertices without
    // bringing primitives along.
    test::addTestMesh (three.geometry, 3, 0);
    auto state = zek::Object::exportState (five, false, true);
    const auto threeState = zek::Object::exportState (three, false, true);
    // The pointer leads into the state itself, so the exchange below changes what is loaded later.
    auto* geometryState = state->findVariableValuePointer ("geometry");
    ASSERT_NE (geometryState, nullptr);
    const auto arrayIndex = geometryState->indexOfVariable ("bufferArray");
    ASSERT_GE (arrayIndex, 0);
    // The vertices are replaced while the primitives of the larger mesh stay, which is how indices
    // come to point beyond the three vertices.
    geometryState->setVariableValue (arrayIndex, threeState->findVariableValuePointer ("geometry")->findVariableValue ("bufferArray"));

    auto* layer = new GeometryLayer();
    const std::unique_ptr<GeometryLayer> holder (layer);
    // The refusal has to give the generator's path, so the generator sits in a labelled layer and
    // not on its own.
    layer->label.setValue ("Statue");
    auto* loaded = new OwnedGeometryGenerator();
    layer->generator.set (loaded, true);
    EXPECT_FALSE (zek::loadObjectFromState (*loaded, context, state, false));
    EXPECT_TRUE (reports.contains ("Imported mesh refused")) << reports;
    EXPECT_TRUE (reports.contains (loaded->getShortPath())) << reports;
    // A refused mesh leaves the generator empty, without the vertices or primitives that had been
    // read before the check failed.
    EXPECT_EQ (loaded->getVertexCount(), 0);
    EXPECT_EQ (loaded->geometry.primitives.getNumElements(), 0);

    // The same mesh whole loads without a word.
    reports.clear();
    OwnedGeometryGenerator whole;
    // The exchange was made in the state, not in the mesh, so a new export is whole again. This
    // shows that the mixture was refused and not the larger mesh's primitives.
    EXPECT_TRUE (zek::loadObjectFromState (whole, context, zek::Object::exportState (five, false, true), false)) << reports;
    EXPECT_TRUE (reports.isEmpty()) << reports;
    EXPECT_EQ (whole.getVertexCount(), 5);

    // More vertices than a mesh may have.
    {
        OwnedGeometryGenerator huge;
        // One past the limit is 16777216 + 1 = 16777217 vertices. The count alone is enough for a
        // refusal, so no primitives are needed.
        huge.geometry.getPositions().setNumElements (OwnedGeometryGenerator::maximumVertices + 1, false);
        auto hugeState = zek::Object::exportState (huge, false, true);
        // The state keeps the large count after the source has been emptied, as the message
        // expected below shows.
        huge.geometry.getPositions().setNumElements (0, false);
        reports.clear();
        OwnedGeometryGenerator refused;
        EXPECT_FALSE (zek::loadObjectFromState (refused, context, hugeState, false));
        EXPECT_TRUE (reports.contains ("16777217 vertices, more than 16777216")) << reports;
        EXPECT_EQ (refused.getVertexCount(), 0);
    }
}

//==============================================================================
class PalvoSDKGeometryGeneratorGpuTest : public layertest::LayerGpuTest
{
protected:
    // The service was lent a context that belongs to the GPU support, so it has to let go before
    // the base class tears that down. The service is null when a test never made one.
    void TearDown() override
    {
        if (service != nullptr)
            service->graphicsContext.release();

        LayerGpuTest::TearDown();
    }

    /** A mesh generator that notes the generator tag it generates under. */
    struct TagNotingGenerator : OwnedGeometryGenerator
    {
        Geometry* generate (GraphicsRenderer& renderer) override
        {
            // The tag is read during generation, because the scope that sets it has closed by the
            // time preload returns.
            tags.push_back (TextureGenerationScope::getCurrentTag());
            return OwnedGeometryGenerator::generate (renderer);
        }

        std::vector<juce::int64> tags;
    };

    /** Notes the sections entered. */
    struct SectionView : zek::ExecutionContextView
    {
        // The view is handed over to the execution context, so it writes into an array of the
        // caller, who can read the names afterwards. That array has to exist for as long as
        // sections are entered.
        explicit SectionView (juce::StringArray& s) : sections (s) {}
        void enterSection (const juce::String& name) override  { sections.add (name); }
        juce::StringArray& sections;
    };
};

TEST_F (PalvoSDKGeometryGeneratorGpuTest, PreloadMakesTheRendererPlacesAndUploadsTheGeometryOfThePreloadFrameInItsSection)
{
    // This has to come first, as the next lines already use the service.
    makeRenderingServiceCurrent();
    // Passing false leaves ownership with gpu, whose pointer is merely lent here. TearDown takes
    // it back.
    service->graphicsContext.set (gpu->context.get(), false);
    juce::StringArray sections;
    // The view has to be added before the preload, or the section would be entered unnoticed.
    service->getExecutionContext().addView (std::make_unique<SectionView> (sections));

    TagNotingGenerator generator;
    generator.label.setValue ("Statue");
    test::addTestMesh (generator.geometry, 4, 2);
    auto* placement = new PositionOrientationSize3dPlacement();
    placement->position.setVector ({ 0.0f, 0.0f, -3.0f });
    generator.setPlacement (placement);
    EXPECT_EQ (generator.getTransformGeometry().localMatrix.getMatrix(), glm::mat4 (1.0f)) << "inactive: not yet";

    // Preload does what the tests without a context do by hand: it updates the matrix, and it also
    // makes the renderer used for generating.
    ASSERT_TRUE (generator.preload());
    ASSERT_NE (generator.getPreloadRenderer(), nullptr);
    EXPECT_EQ (generator.getTransformGeometry().localMatrix.getMatrix(), placement->getMatrix());
    // Exactly one entry means that preload generates once, with tag 1664 current while it does so.
    EXPECT_EQ (generator.tags, std::vector<juce::int64> { 1664 });
    EXPECT_EQ (sections, juce::StringArray ("Preload Geometry " + generator.getShortPath()));
    EXPECT_NE (TextureGenerationScope::getCurrentTag(), 1664) << "the scope closed";

    // On the rendering thread, getGeometry generates with that renderer, modifiers included.
    generator.modifiers.append (make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)"), true);
    // The same call gave another thread a bare transform. With the service current, it returns the
    // full chain with the modifier outermost.
    auto* geometry = dynamic_cast<VertexModifiedGeometry*> (generator.getGeometry());
    ASSERT_NE (geometry, nullptr);
    EXPECT_EQ (geometry->geometry.get(), &generator.getTransformGeometry());

    generator.unload();
    EXPECT_EQ (generator.getPreloadRenderer(), nullptr);

    // Asked again on the rendering thread, it makes its renderer on demand.
    EXPECT_NE (generator.getGeometry(), nullptr);
    // This must be checked after getGeometry, which makes the renderer as a side effect now that a
    // graphics context is there.
    EXPECT_NE (generator.getPreloadRenderer(), nullptr);
    // The renderer made on demand needs an unload of its own, while the context it was made with
    // is still in place.
    generator.unload();
}

} // namespace
} // namespace palvo
