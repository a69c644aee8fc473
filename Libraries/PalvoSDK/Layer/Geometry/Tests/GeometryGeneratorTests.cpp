// Geometry generators: what a new plane generator holds and shows as its variables (those of the
// plane it owns), the parametric generators made by class name, the geometry a generator hands on
// through its modifiers and its placement, and the imported mesh that is saved with its document.

#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/TestMesh.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

class PalvoSDKGeometryGeneratorTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    /** The names of the variables that cls declares, from index first on. */
    static juce::StringArray variableNames (zek::Class& cls, int first)
    {
        juce::StringArray names;

        for (int i = first; i < cls.getNumVariables(); ++i)
            names.add (cls.getVariableDeclarationAt (i)->getName());

        return names;
    }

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
    EXPECT_EQ (generator->modifiers.getNumElements(), 0);
    EXPECT_EQ (generator->placement.get(), nullptr);
    EXPECT_EQ (generator->anchor.toVec2(), glm::vec2 (0.5f, 0.5f));
    EXPECT_DOUBLE_EQ (generator->size.getWidthValue(), 1.0);
    EXPECT_DOUBLE_EQ (generator->size.getHeightValue(), 1.0);
    EXPECT_TRUE (generator->size.linked.getValue());

    auto* plane = generator->getPlane();
    ASSERT_NE (plane, nullptr);
    EXPECT_EQ (plane->getParent(), generator.get());
    EXPECT_EQ (plane->precision.x.getValue(), 10);
    EXPECT_EQ (plane->precision.y.getValue(), 10);

    auto* cls = generator->getClass();
    const auto generatorBase = GeometryGenerator::getStaticClass()->getNumInheritedVariables();
    EXPECT_EQ (variableNames (*cls, generatorBase).joinIntoString (" "),
               "modifiers placement anchor size positions texCoords samplingTriangles vertexToPositionIndices "
               "positionToUvwMatrix precision widthSlice heightSlice wireframe");

    // Through the generator, the variables are the plane's own.
    EXPECT_EQ (generator->findVariable ("precision"), &plane->precision);
    EXPECT_EQ (generator->getVariable (cls->findVariableIndex ("wireframe")), &plane->wireframe);
    auto* wireframe = dynamic_cast<zek::Enumeration*> (generator->findVariable ("wireframe"));
    ASSERT_NE (wireframe, nullptr);
    wireframe->setValue (Wireframe::onlyOnV);
    EXPECT_EQ (plane->wireframe.getValue(), Wireframe::onlyOnV);
    EXPECT_EQ (generator->findVariable ("anchor"), &generator->anchor);
}

TEST_F (PalvoSDKGeometryGeneratorTest, TheClassesHaveTheirVersionsNamesAndCreationRules)
{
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
    EXPECT_EQ (plane->getDescription ("fr-fr"), "");
    EXPECT_EQ (zek::findClass ("ParametricGeometryGenerator")->getDescription ("us-en"), "");

    // An imported mesh is loaded and made by name, never offered to the user.
    EXPECT_FALSE (zek::findClass ("OwnedGeometryGenerator")->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_TRUE (plane->getBooleanAttribute ("creatableInteractively", true));
}

TEST_F (PalvoSDKGeometryGeneratorTest, AGeneratedParametricGeneratorOwnsAGeometryOfItsClassAndNothingElse)
{
    auto generator = make<ParametricGeometryGenerator> ("ParametricGeometryGenerator(PlaneGeometry)");
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (generator->getClass()->getClassAttribute ("geometry", nullptr), PlaneGeometry::getStaticClass());
    EXPECT_EQ (generator->findVariable ("anchor"), nullptr);
    EXPECT_EQ (generator->findVariable ("size"), nullptr);
    EXPECT_EQ (generator->findVariable ("precision"), nullptr);

    EXPECT_EQ (generator->getParametricGeometryIfCreated(), nullptr) << "made on first use";
    auto* geometry = generator->getParametricGeometry();
    EXPECT_NE (dynamic_cast<PlaneGeometry*> (geometry), nullptr);
    EXPECT_EQ (generator->getParametricGeometry(), geometry) << "kept";
    EXPECT_EQ (generator->getGeometry(), geometry) << "no modifier, no placement: the geometry itself";

    // A generated class over a class that is no geometry makes none.
    auto notAGeometry = make<ParametricGeometryGenerator> ("ParametricGeometryGenerator(String)");
    ASSERT_NE (notAGeometry, nullptr);
    EXPECT_EQ (notAGeometry->getParametricGeometry(), nullptr);
    EXPECT_EQ (notAGeometry->getGeometry(), nullptr);
}

TEST_F (PalvoSDKGeometryGeneratorTest, ThePlaneIsSizedAnchoredModifiedAndPlacedInThatOrder)
{
    auto generator = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
    ASSERT_NE (generator, nullptr);

    struct Case { glm::vec2 anchor; double width, height; glm::vec3 low, high; };
    const Case cases[] =
    {
        { { 0.5f, 0.5f }, 1.0, 1.0, { -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, 0.5f } },
        { { 0.0f, 0.0f }, 2.0, 3.0, { 0.0f, 0.0f, 0.0f }, { 2.0f, 0.0f, 3.0f } },
        { { 1.0f, 0.25f }, 4.0, 2.0, { -4.0f, 0.0f, -0.5f }, { 0.0f, 0.0f, 1.5f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.anchor.x << ", " << c.anchor.y << " " << c.width << " x " << c.height);
        generator->anchor.setVec2 (c.anchor);
        generator->size.setSize (c.width, c.height);
        auto* geometry = generator->getGeometry();
        ASSERT_NE (geometry, nullptr);
        expectBox (*geometry, c.low, c.high);
    }

    // A placement of its own moves what it hands on; hit tests get the placement as a matrix.
    auto* placement = new PositionOrientationSize3dPlacement();
    placement->position.setVector ({ 10.0f, 20.0f, 30.0f });
    generator->placement.set (placement, true);
    auto* placed = generator->getGeometry();
    ASSERT_NE (placed, nullptr);
    expectBox (*placed, { 6.0f, 20.0f, 29.5f }, { 10.0f, 20.0f, 31.5f });

    glm::mat4 matrix (1.0f);
    auto* unplaced = generator->getGeometry (matrix);
    ASSERT_NE (unplaced, nullptr);
    expectBox (*unplaced, { -4.0f, 0.0f, -0.5f }, { 0.0f, 0.0f, 1.5f });
    EXPECT_EQ (matrix, placement->getMatrix());

    // The active modifiers wrap the sized plane in order; an inactive one is passed over.
    generator->placement.set (nullptr, true);
    auto* first = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    auto* second = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    auto* off = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)").release();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (off, nullptr);
    off->activation.setValue (zek::ActivationState::inactive);
    generator->modifiers.append (first, true);
    generator->modifiers.append (off, true);
    generator->modifiers.append (second, true);

    auto* sized = generator->getGeneratedGeometry();
    auto* outer = dynamic_cast<VertexModifiedGeometry*> (generator->getGeometry());
    ASSERT_NE (outer, nullptr);
    auto* inner = dynamic_cast<VertexModifiedGeometry*> (outer->geometry.get());
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->geometry.get(), sized);
    EXPECT_EQ (outer->modifier.get(), &second->getMaskedModifier());
    EXPECT_EQ (inner->modifier.get(), &first->getMaskedModifier());
}

//==============================================================================
TEST_F (PalvoSDKGeometryGeneratorTest, AnImportedMeshCountsItsMeshAndSurvivesASaveAndALoad)
{
    auto generator = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (generator->geometry.getParent(), generator.get());
    EXPECT_EQ (generator->getGeometry(), &generator->geometry);
    EXPECT_EQ (generator->getVertexCount(), 0);
    EXPECT_EQ (generator->getTriangleCount(), 0);

    test::addTestMesh (generator->geometry, 5, 3);
    generator->geometry.getColors().getElements()[2] = glm::vec4 (0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ (generator->getVertexCount(), 5);
    EXPECT_EQ (generator->getTriangleCount(), 3);

    const juce::TemporaryFile file (".3dg");
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::saveObjectToFile (*generator, file.getFile(), context, true)) << reports;

    auto loaded = make<OwnedGeometryGenerator> ("OwnedGeometryGenerator");
    ASSERT_NE (loaded, nullptr);
    ASSERT_TRUE (zek::loadObjectFromFile (*loaded, context, file.getFile())) << reports;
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
    EXPECT_EQ (counted->getVertexCount(), 0);
    EXPECT_EQ (counted->getTriangleCount(), 0);
}

} // namespace
} // namespace palvo
