#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

namespace zek
{
namespace
{

//==============================================================================
/** The class registered as "Canvas2dPosition": one integer, so that an import shows it was read. */
class LegacyTestPosition : public Object
{
public:
    Integer x;
};

class LegacyTestPositionClass : public CppClassOf<LegacyTestPosition, LegacyTestPositionClass>
{
public:
    LegacyTestPositionClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (LegacyTestPosition, x, "Integer", false) } }) {}
};

class LegacyTestObject : public Object
{
};

/** Registers a plain object under one of the current names that the tests convert to. */
template <int id>
class LegacyTestNamedClass : public CppClassOf<LegacyTestObject, LegacyTestNamedClass<id>>
{
public:
    LegacyTestNamedClass() : CppClassOf<LegacyTestObject, LegacyTestNamedClass<id>> ({ "Object" }) {}
};

/** Some current names have a class, others deliberately not: "StageDisplayGeometryGenerator",
    "AffineCamera", "Canvas2dSize", "XRCalibrator" and "FeedbackTextureModifier" stay unregistered. */
class LegacyNamesTestLibrary : public Library
{
public:
    LegacyNamesTestLibrary()
    {
        addClass<LegacyTestPositionClass> ("Canvas2dPosition");
        addClass<LegacyTestNamedClass<0>> ("LayerToTextureGenerator");
        addClass<LegacyTestNamedClass<1>> ("GenerationParticleAction");
        addClass<LegacyTestNamedClass<2>> ("ChangeGroupParticleAction");
        addClass<LegacyTestNamedClass<3>> ("StageSurfaceGeometryGenerator");
        addClass<LegacyTestNamedClass<4>> ("VideoProjector");
        addClass<LegacyTestNamedClass<5>> ("UVCameraMappingNodeModifier");
        addClass<LegacyTestNamedClass<6>> ("BlurShape1dClassGenerator");
    }

    juce::String getLibraryName() const override    { return "LegacyNamesTest"; }
};

struct DestroyObject
{
    void operator() (Object* object) const
    {
        if (object != nullptr)
            object->destroy();
    }
};

using CreatedObject = std::unique_ptr<Object, DestroyObject>;

const ClassExpression* expression (const juce::String& text)
{
    juce::String error;
    auto* result = ClassExpression::parse (text, error);
    jassert (result != nullptr);
    return result;
}

using test::parse;

class CoreLegacyClassNames : public ::testing::Test
{
protected:
    CoreLegacyClassNames()
    {
        initializeObjectModel().addLibrary (std::make_unique<LegacyNamesTestLibrary>());
    }

    ~CoreLegacyClassNames() override
    {
        // Whatever a test did to the table, the others find it filled as the program would.
        fillLegacyClassNames();
        removeTestLibrary();
        shutdownObjectModel();
    }

    void removeTestLibrary()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LegacyNamesTest");
        }
    }

    static Class* find (const juce::String& text)    { return ClassRegistry::getInstance()->findClass (text); }

    juce::String collected;
    ToStringExecutionContext context { collected };
};

//==============================================================================
TEST_F (CoreLegacyClassNames, TheTableHoldsEveryLegacyNameOnce)
{
    EXPECT_EQ (getNumLegacyClassNames(), 702);

    size_t numRows = 0;
    const auto* rows = getLegacyClassNameRows (numRows);
    std::set<std::string> keys;

    for (size_t i = 0; i < numRows; ++i)
    {
        EXPECT_TRUE (keys.insert (rows[i].legacyName).second) << rows[i].legacyName;
        EXPECT_NE (std::string (rows[i].currentName), "") << rows[i].legacyName;
    }

    EXPECT_EQ (keys.size(), 702u);

    // One name of each family of renames, the names given twice (the later row counts), a name kept
    // with its spelling mistake, and the two chains, which the table holds one step at a time.
    const std::pair<const char*, const char*> samples[] = {
        { "Color2DBufferRerefenceImage", "Color2dBufferRerefenceImage" },
        { "BlurShape1DClassGenerator", "BlurShape1dClassGenerator" },
        { "BlurShape1dClassGenerator", "BlurShape1dClassGenerator" },
        { "TriangulateNodeModifier", "TriangulateGeometryModifier" },
        { "PathAnimationNodeUser", "PathAnimationGeometryLayerUser" },
        { "ToPercentageRuleAction", "ToPercentageLinkModifier" },
        { "IfCrossedThresholdRuleCondition", "IfCrossedThresholdLinkCondition" },
        { "FresnelVertexMask", "FresnelGeometryMask" },
        { "MaskBlendingMode", "TextureMaskBlendingMode" },
        { "Renderable3dX4Viewport", "Layer3dX4Viewport" },
        { "BorderLayerRendererEffect", "BorderTextureRendererEffect" },
        { "LayerToLayerGenerator", "LayerToTextureGenerator" },
        { "LayerGeneratorToLayer", "LayerGeneratorToTextureLayer" },
        { "PlaceTrianglesGeometryShader", "TransformTrianglesGeometryShader" },
        { "NodeGeneratorToNode", "GeometryGeneratorToGeometryLayer" },
        { "BinaryViewSplitVisualizerViewState", "BinaryViewSplitViewportState" },
        { "ElementVisualizerState", "ElementViewportEditorState" },
        { "NodeUserVisualizer", "GeometryLayerUserViewportEditor" },
        { "LayerToMapperItem", "TextureLayerToMapperItem" },
        { "GammaCorrectionToVector3", "GammaCorrectionToVector3d" },
        { "Position2D", "Canvas2dPosition" },
        { "Milimeters", "Millimeters" },
        { "SetGenerationParticleAction", "GenerationParticleAction" },
        { "GenerationParticleAction", "ChangeGroupParticleAction" },
        { "StageSurfaceNodeGenerator", "StageSurfaceGeometryGenerator" },
        { "StageSurfaceGeometryGenerator", "StageDisplayGeometryGenerator" },
    };

    for (auto [legacy, current] : samples)
        EXPECT_EQ (findCurrentClassName (legacy), current) << legacy;

    EXPECT_EQ (findCurrentClassName ("position2D"), "");   // the comparison is case-sensitive
    EXPECT_EQ (findCurrentClassName ("Object"), "");
}

TEST_F (CoreLegacyClassNames, ExpressionsAreBroughtUpToDate)
{
    fillLegacyClassNames();

    struct Case
    {
        const char* text;
        const char* expected;     // null: the expression stays as it is
    };

    const Case cases[] = {
        // The table, with the current name registered or not.
        { "Position2D",                    "Canvas2dPosition" },
        { "Position2d",                    "Canvas2dPosition" },
        { "LayerToLayerGenerator",         "LayerToTextureGenerator" },
        { "Absolute2DSize",                nullptr },
        { "CameraDisplayAnalyzer",         nullptr },
        { "MotionBlurLayerModifier",       nullptr },
        { "Object",                        nullptr },
        // Chains of renames are followed to the last name that has a class.
        { "SetGenerationParticleAction",   "ChangeGroupParticleAction" },
        { "GenerationParticleAction",      "ChangeGroupParticleAction" },
        { "StageSurfaceNodeGenerator",     "StageSurfaceGeometryGenerator" },
        { "BlurShape1DClassGenerator",     "BlurShape1dClassGenerator" },
        { "BlurShape1dClassGenerator",     nullptr },
        // Fixed renames to a name, whether or not it has a class.
        { "CompositeLayerGenerator",       "Compo" },
        { "Mapping3DStageElement",         "MappingStageElement" },
        { "DmxMapperVideoTarget",          "ProcessorCompo" },
        { "PlaneMeshGenerator",            "PlaneNodeGenerator" },
        { "BezierSplineGenerator",         "BezierNodeGenerator" },
        { "StageVisualizationView",        "StageViewport" },
        // Renamed twice by fixed conversions: the first result is not converted again.
        { "GenerateTexCoordsNodeModifier", "GenerateUVNodeModifier" },
        { "GenerateUVNodeModifier",        "UVCameraMappingNodeModifier" },
        // Fixed renames to a class, taken only when it is registered.
        { "StandardVideoProjector",        "VideoProjector" },
        { "StageCamera",                   nullptr },
        { "ContentProjectItem",            nullptr },
        { "FunctionRuleAction(Percentage)", nullptr },
        { "Size2(x = 1, y = 2)",           nullptr },
        // Templates.
        { "ElementProjectItem",            "SharedElement(Element)" },
        { "SetupProjectItem",              "SharedElement(Setup)" },
        { "ContentProjectItem(Scene)",     "SharedElement(Scene)" },
        { "ElementBankItem(Position2D)",   "SharedElement(Canvas2dPosition)" },
        { "Size2(Real)",                   "Size2d(Real)" },
        { "Size3(Integer)",                "Size3d(Integer)" },
        { "VariableTool(Real)",            "Parameter(Real)" },
        { "ParameterTool(Position2D)",     "Parameter(Canvas2dPosition)" },
        { "OwnedVector(Position2D)",       "OwnedVector(Canvas2dPosition)" },
        { "OwnedVector(OwnedVector(Position2D))", "OwnedVector(OwnedVector(Canvas2dPosition))" },
        { "OwnedVector(Object)",           nullptr },
        // Without a State a variable tool cannot tell the type of its value.
        { "VariableTool",                  nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto* original = expression (c.text);
        auto* converted = ClassExpression::applyLegacyNames (original, nullptr);

        EXPECT_EQ (converted, c.expected != nullptr ? expression (c.expected) : original)
            << (converted != nullptr ? converted->toString() : juce::String ("null"));
    }

    EXPECT_EQ (ClassExpression::applyLegacyNames (nullptr, nullptr), nullptr);

    // A converted template parameter makes a class that resolves.
    auto* vector = find ("OwnedVector(Canvas2dPosition)");
    ASSERT_NE (vector, nullptr);
    EXPECT_EQ (ClassRegistry::getInstance()->resolve (ClassExpression::applyLegacyNames (expression ("OwnedVector(Position2D)"), nullptr)), vector);
}

TEST_F (CoreLegacyClassNames, ANameIsConvertedOnlyWhileItsCurrentClassIsRegistered)
{
    auto position = parse ("'Position2D { x = 2 }");
    EXPECT_EQ (position->getUpToDateClassExpression(), expression ("Canvas2dPosition"));
    EXPECT_EQ (position->getClassWithLegacyNames(), find ("Canvas2dPosition"));
    EXPECT_EQ (position->getClassExpression(), expression ("Position2D"));     // the State itself is not renamed

    removeTestLibrary();

    auto orphan = parse ("'Position2D { x = 2 }");
    EXPECT_EQ (orphan->getUpToDateClassExpression(), expression ("Position2D"));
    juce::String error;
    EXPECT_EQ (orphan->getClassWithLegacyNames (&error), nullptr);
    EXPECT_EQ (error, "Could not find class \"Position2D\"");

    // The chain falls back to the nearest name that still has a class.
    EXPECT_EQ (ClassExpression::applyLegacyNames (expression ("SetGenerationParticleAction"), nullptr),
               expression ("SetGenerationParticleAction"));
}

TEST_F (CoreLegacyClassNames, AVariableToolTakesTheTypeOfItsValue)
{
    const std::pair<const char*, const char*> cases[] = {
        { "'VariableTool { value = => 'Real 0.5 }",                "Parameter(Real)" },
        { "'VariableTool { value = => 'Position2D {} }",            nullptr },   // a value's own class is not converted
        { "'VariableTool { value = => 'NoSuchClass {} }",           nullptr },
        { "'VariableTool { value = 3 }",                            nullptr },
        { "'VariableTool { other = => 'Real 0.5 }",                 nullptr },
        { "'VariableTool 4",                                        nullptr },
    };

    for (auto [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        auto state = parse (text);
        EXPECT_EQ (state->getUpToDateClassExpression(), expression (expected != nullptr ? expected : "VariableTool"));
    }

    EXPECT_EQ (parse ("'VariableTool { value = => 'Real 0.5 }")->getClassWithLegacyNames(), find ("Parameter(Real)"));
}

TEST_F (CoreLegacyClassNames, AGenerationMaskGainsTheIdItsNewClassNeeds)
{
    auto bare = parse ("'GenerationVertexMask {}");
    EXPECT_EQ (bare->getUpToDateClassExpression(), expression ("GroupSelectorGeometryMask"));
    ASSERT_EQ (bare->getNumVariables(), 1);
    EXPECT_EQ (bare->getVariableName (0), "id");
    ASSERT_EQ (bare->getVariableValue (0)->getType(), State::Type::integer);
    EXPECT_EQ (bare->getVariableValue (0)->getInteger(), 1);

    // Asking again (the importer does) adds nothing more.
    EXPECT_EQ (bare->getUpToDateClassExpression(), expression ("GroupSelectorGeometryMask"));
    EXPECT_EQ (bare->getNumVariables(), 1);

    auto withId = parse ("'GenerationVertexMask { enabled = true, id = 4 }");
    EXPECT_EQ (withId->getUpToDateClassExpression(), expression ("GroupSelectorGeometryMask"));
    EXPECT_EQ (withId->getNumVariables(), 2);
    EXPECT_EQ (withId->findVariableValue ("id")->getInteger(), 4);

    auto withOthers = parse ("'GenerationVertexMask { enabled = true }");
    withOthers->getUpToDateClassExpression();
    ASSERT_EQ (withOthers->getNumVariables(), 2);
    EXPECT_EQ (withOthers->getVariableName (0), "enabled");
    EXPECT_EQ (withOthers->getVariableName (1), "id");
    EXPECT_EQ (withOthers->getVariableValue (1)->getInteger(), 1);

    // A State whose value is not a list of variables keeps its value.
    auto scalar = parse ("'GenerationVertexMask 5");
    EXPECT_EQ (scalar->getUpToDateClassExpression(), expression ("GroupSelectorGeometryMask"));
    ASSERT_EQ (scalar->getType(), State::Type::integer);
    EXPECT_EQ (scalar->getInteger(), 5);

    // Without a State only the name changes.
    EXPECT_EQ (ClassExpression::applyLegacyNames (expression ("GenerationVertexMask"), nullptr), expression ("GroupSelectorGeometryMask"));
}

TEST_F (CoreLegacyClassNames, AFunctionRuleActionBecomesALinkModifierWithStableNewUids)
{
    // Two parameters: an object with a uid, and a reference to an object outside them.
    auto source = makeState (expression ("Percentage"));
    source->uid = 5;
    auto parameters = makeState();
    parameters->addVariable ("source", source);
    parameters->addVariable ("target", makeState (State::weakPointerTo (9)));

    auto* original = ClassExpression::templateInstance ("FunctionRuleAction", parameters);
    ASSERT_NE (original, nullptr);
    ASSERT_EQ (original->getParameters()->getNumVariables(), 2);

    auto* converted = ClassExpression::applyLegacyNames (original, nullptr);
    ASSERT_NE (converted, nullptr);
    EXPECT_EQ (converted->getKind(), ClassExpression::Kind::templateInstance);
    EXPECT_EQ (converted->getName(), "FunctionLinkModifier");

    // The key is the first draw of a generator seeded with 0: 0 x 25214903917 + 11.
    const auto& cloned = converted->getParameters();
    ASSERT_NE (cloned, nullptr);
    ASSERT_EQ (cloned->getNumVariables(), 2);
    EXPECT_EQ (cloned->getVariableName (0), "source");
    EXPECT_EQ (cloned->getVariableValue (0)->uid, 5u ^ 11u);
    EXPECT_EQ (cloned->getVariableValue (0)->getClassExpressionValue(), expression ("Percentage"));
    EXPECT_EQ (cloned->getVariableName (1), "target");
    EXPECT_EQ (cloned->getVariableValue (1)->getWeakPointer(), 9u);     // not one of the cloned objects

    // Apart from the uids, the parameters are those of the old class; and every conversion of the
    // same expression names the same class.
    State withoutUids (*cloned);
    withoutUids.setVariableValue (0, makeState (*cloned->getVariableValue (0)));
    withoutUids.getVariableValue (0)->uid = 5;
    EXPECT_TRUE (withoutUids.equals (*parameters));
    EXPECT_EQ (ClassExpression::applyLegacyNames (original, nullptr), converted);

    // A reference between the parameters follows the renumbered object.
    auto linked = makeState();
    linked->addVariable ("source", source);
    linked->addVariable ("target", makeState (State::weakPointerTo (5)));
    auto* linkedConverted = ClassExpression::applyLegacyNames (ClassExpression::templateInstance ("FunctionRuleAction", linked), nullptr);
    EXPECT_EQ (linkedConverted->getParameters()->getVariableValue (1)->getWeakPointer(), 5u ^ 11u);

    // Parameters written by name convert the same way as a text.
    EXPECT_EQ (ClassExpression::applyLegacyNames (expression ("FunctionRuleAction(Percentage, Real)"), nullptr),
               expression ("FunctionLinkModifier(Percentage, Real)"));
}

TEST_F (CoreLegacyClassNames, ClassValuesUseTheTableOnlyOnceItIsFilled)
{
    resetLegacyClassNamesForTests();
    EXPECT_FALSE (areLegacyClassNamesFilled());

    State value (expression ("Position2D"));
    EXPECT_EQ (value.getClassValue(), nullptr);
    EXPECT_FALSE (areLegacyClassNamesFilled());     // reading a value does not fill the table
    EXPECT_EQ (findCurrentClassName ("Position2D"), "");

    // The fixed conversions do not wait for the table.
    EXPECT_EQ (State (expression ("StandardVideoProjector")).getClassValue(), find ("VideoProjector"));

    // The first up-to-date class expression of a State fills it.
    State tagged;
    tagged.setClassExpression (expression ("Object"));
    EXPECT_EQ (tagged.getUpToDateClassExpression(), expression ("Object"));
    EXPECT_TRUE (areLegacyClassNamesFilled());

    EXPECT_EQ (value.getClassValue(), find ("Canvas2dPosition"));
    EXPECT_EQ (State (expression ("Position2D")).getClassValue (false), nullptr);
    EXPECT_EQ (State (expression ("Position2D")).getClassValues(), std::vector<Class*> { find ("Canvas2dPosition") });
    EXPECT_EQ (getNumLegacyClassNames(), 702);
}

TEST_F (CoreLegacyClassNames, FillingFromSeveralThreadsAtOnce)
{
    resetLegacyClassNamesForTests();
    auto* expected = expression ("Canvas2dPosition");
    auto* position = find ("Canvas2dPosition");

    constexpr int numThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<int> numRight { 0 };
    std::vector<std::thread> threads;

    for (int i = 0; i < numThreads; ++i)
    {
        threads.emplace_back ([&]
        {
            State state;
            state.setClassExpression (ClassExpression::fromName ("Position2D"));
            ++ready;

            while (ready.load() < numThreads)
                std::this_thread::yield();

            if (state.getUpToDateClassExpression() == expected && state.getClassWithLegacyNames() == position)
                ++numRight;
        });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (numRight.load(), numThreads);
    EXPECT_EQ (getNumLegacyClassNames(), 702);
}

//==============================================================================
TEST_F (CoreLegacyClassNames, ImportedStatesCreateObjectsOfTheCurrentClass)
{
    fillLegacyClassNames();

    // The object of an owned-pointer State.
    {
        ObjectImporter importer (context, parse ("=> 'Position2D { x = 4 }"), false);
        Object* result = nullptr;
        ASSERT_TRUE (importer.readObject (nullptr, result, nullptr)) << context.getText();
        CreatedObject made (result);

        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass(), find ("Canvas2dPosition"));
        auto* typed = dynamic_cast<LegacyTestPosition*> (made.get());
        ASSERT_NE (typed, nullptr);
        EXPECT_EQ (typed->x.getValue(), 4);
    }

    // A State read into an existing object of the current class.
    {
        CreatedObject existing (find ("Canvas2dPosition")->createObject());
        ObjectImporter importer (context, parse ("'Position2D { x = 7 }"), false);
        EXPECT_TRUE (importer.importObject (*existing)) << context.getText();
        EXPECT_EQ (static_cast<LegacyTestPosition*> (existing.get())->x.getValue(), 7);
    }

    // An owned pointer that loads a State.
    {
        CreatedObject pointer (find ("OwnedPointer(Canvas2dPosition)")->createObject());
        ASSERT_NE (pointer, nullptr);
        ObjectImporter importer (context, parse ("=> 'Position2D { x = 9 }"), false);
        EXPECT_TRUE (importer.importObject (*pointer)) << context.getText();

        auto* held = static_cast<ObjectOwnedPointer*> (pointer.get())->get();
        ASSERT_NE (held, nullptr);
        EXPECT_EQ (held->getClass(), find ("Canvas2dPosition"));
        EXPECT_EQ (static_cast<LegacyTestPosition*> (held)->x.getValue(), 9);
    }

    EXPECT_TRUE (collected.isEmpty()) << collected;
}

} // namespace
} // namespace zek
