// Noise function parameters (their defaults, declarations and shader struct, bound by name on Mesa's
// llvmpipe) and the sync speed enumeration with its stored spelling and labels.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Function/NoiseFunctionParameters.h"
#include "PalvoSDK/Tool/Function/SyncSpeed.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <array>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

using PalvoSDKNoiseFunctionParametersTest = elementtest::ElementTest;

/** What a noise parameters element holds, read back from it. */
void expectNoiseFunctionParametersDefaults (NoiseFunctionParameters& parameters)
{
    // The expected class is looked up by its expression text, so this also pins the component
    // type: a size whose components were plain reals would be another class and fail here.
    EXPECT_EQ (parameters.scale.getClass(), zek::findClass ("Size2d(PositiveReal)"));
    EXPECT_DOUBLE_EQ (parameters.scale.getWidthValue(), 0.1);
    EXPECT_DOUBLE_EQ (parameters.scale.getHeightValue(), 0.1);
    EXPECT_TRUE (parameters.scale.linked.getValue());
    EXPECT_DOUBLE_EQ (parameters.offset.x.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (parameters.offset.y.getValue(), 0.5);
    // The unbounded length is checked both as a value and as text, because the declared default of
    // the transport is stored as "+oo".
    EXPECT_EQ (parameters.transport->length.getValue(), CueTransport::unbounded);
    EXPECT_EQ (parameters.transport->length.toString(), "+oo");
    EXPECT_DOUBLE_EQ (parameters.fractalize.getValue(), 1.0);
    EXPECT_EQ (parameters.octaves.getValue(), 1);
    EXPECT_DOUBLE_EQ (parameters.frequencyMultiplier.getValue(), 0.5);
    EXPECT_FALSE (parameters.absolute.getValue());
}

TEST_F (PalvoSDKNoiseFunctionParametersTest, ANewElementHoldsTheDeclaredDefaultsMadeByNameOrByCode)
{
    // This element is made from the registered class name, the one further down directly by its
    // C++ constructor. Both go through the same helper, so a default that holds on one of the two
    // ways only shows up, and the trace tells which.
    std::unique_ptr<NoiseFunctionParameters> byName (make<NoiseFunctionParameters> ("NoiseFunctionParameters"));
    ASSERT_NE (byName, nullptr);
    {
        SCOPED_TRACE ("by name");
        expectNoiseFunctionParametersDefaults (*byName);
    }

    NoiseFunctionParameters byCode;
    {
        SCOPED_TRACE ("by code");
        expectNoiseFunctionParametersDefaults (byCode);
    }

    // Every variable is a child of the element.
    for (auto* variable : std::initializer_list<zek::Object*> { &byName->seed, &byName->scale, &byName->offset, byName->transport.get(),
                                                                &byName->fractalize, &byName->octaves, &byName->frequencyMultiplier,
                                                                &byName->absolute })
        EXPECT_EQ (variable->getParent(), byName.get());

    // Checked last, so that it covers making both elements as well as reading them.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKNoiseFunctionParametersTest, TheClassDeclaresItsVariablesInOrderWithTheirAttributesAndItsSource)
{
    auto* cls = NoiseFunctionParameters::getStaticClass();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getDeclaredBaseClass(), Element::getStaticClass());
    EXPECT_FALSE (cls->isAbstract());

    // The declared defaults are what a saved element is compared with: the State text of each.
    struct Declared { const char* name; const char* type; const char* defaultText; bool excludeFromPresets; bool advanced; };
    // The rows stand in declaration order. A null default text means that the declaration carries
    // no default attribute at all; octaves, for one, still reads 1 in a new element, so that value
    // does not come from the declaration.
    const Declared declared[] =
    {
        { "seed", "Seed", nullptr, false, false },
        { "scale", "Size2d(PositiveReal)", "{width=0.1, height=0.1, linked=true}", false, false },
        { "offset", "Canvas2dPosition", "{x=0.5, y=0.5}", false, false },
        { "transport", "StandalonePlayableCueTransport", "{length=+oo}", true, false },
        { "fractalize", "Percentage", "1.", false, true },
        { "octaves", "StrictlyPositiveInteger", nullptr, false, false },
        { "frequencyMultiplier", "Percentage", "0.5", false, true },
        { "absolute", "Boolean", nullptr, false, false },
    };

    // The inherited variables come first, so row i of the table is variable first + i of the
    // class.
    const auto first = Element::getStaticClass()->getNumVariables();
    // The count is asserted because the loop below indexes by it. Equality also rules out a ninth
    // variable that the table does not know.
    ASSERT_EQ (cls->getNumVariables(), first + (int) std::size (declared));

    for (int i = 0; i < (int) std::size (declared); ++i)
    {
        auto& d = declared[i];
        SCOPED_TRACE (d.name);
        auto* declaration = cls->getVariableDeclarationAt (first + i);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getName(), d.name);
        EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (d.type));
        EXPECT_EQ (declaration->getBooleanAttribute ("excludeFromPresets", false), d.excludeFromPresets);
        EXPECT_EQ (declaration->getBooleanAttribute ("advanced", false), d.advanced);

        const auto defaultState = declaration->getAttribute ("default");
        if (d.defaultText == nullptr)
        {
            EXPECT_EQ (defaultState, nullptr);
            continue;
        }

        // A failed assertion ends the whole test, not just this row, since the comparison below
        // dereferences the state.
        ASSERT_NE (defaultState, nullptr);
        juce::String parseReports;
        // The context writes parse errors into the string, which is printed only when no state
        // came back.
        zek::ToStringExecutionContext context (parseReports);
        const auto expected = zek::State::readFromText (context, d.defaultText, "test");
        ASSERT_NE (expected, nullptr) << parseReports;
        // The table's text is parsed and written out again before comparing, so both sides have
        // the writer's spelling and a form such as "1." in the table does no harm.
        EXPECT_EQ (defaultState->toString(), expected->toString());
    }

    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/NoiseFunctionParameters");
    const auto source = cls->getStringAttribute ("shaderSourceCode", {});
    EXPECT_TRUE (source.contains ("#ifndef NOISE_FUNCTION_PARAMETERS_PGLSL_\n#define NOISE_FUNCTION_PARAMETERS_PGLSL_")) << source;
    // The struct's field order differs from the declaration order tested above: octaves comes
    // first here and seed last. That works because fields and variables are matched by name. The
    // transport is an object among the variables but a single float in the struct.
    EXPECT_TRUE (source.contains ("struct NoiseFunctionParameters\n{\n  int octaves;\n  float fractalize;\n  vec2 scale;\n  vec2 offset;\n"
                                  "  float frequencyMultiplier;\n  float transport;\n  bool absolute;\n  int seed;\n};")) << source;

    // The noise functions include it by its name; it is no longer an include of theirs.
    EXPECT_TRUE (zek::findClass ("NoiseFunction")->getStringAttribute ("shaderSourceCode", {})
                     .contains ("#include \"NoiseFunctionParameters.pglsl\""));
    EXPECT_FALSE (zek::findClass ("NoiseFunction")->hasAttribute ("shaderIncludeNoiseFunctionParameters"));
}

//==============================================================================
TEST_F (PalvoSDKNoiseFunctionParametersTest, SyncSpeedKeepsItsStoredSpellingAndLabelsEachRatio)
{
    // The cast gives null both for a missing class and for a class that is no enumeration, so one
    // assertion covers both.
    auto* cls = dynamic_cast<zek::EnumerationClass*> (zek::findClass ("SyncSpeed"));
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (SyncSpeed::getStaticClass(), cls);
    EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass ("Enumeration"));
    // Asserted rather than expected, because the loop below reads the names and elements up to
    // index 12.
    ASSERT_EQ (cls->getNumElements(), 13);

    // These are the names that saved states hold, in the order of their values. The second one
    // must stay letter for letter as it is here, or states that contain it no longer load.
    const char* const names[] = { "oneOverSixtyFour", "oneOverThiryTwo", "oneOverSixteen", "oneOverEight", "oneOverFour",
                                  "oneOverTwo", "one", "two", "four", "eight", "sixteen", "thirtyTwo", "infinite" };

    for (int v = 0; v < 13; ++v)
    {
        SCOPED_TRACE (names[v]);
        EXPECT_EQ (cls->findElementByName (names[v]), v);
        EXPECT_EQ (cls->getElementValue (v), v);
        EXPECT_TRUE (cls->getElement (v).alternativeName.isEmpty());
        ASSERT_EQ (cls->getElement (v).labels.size(), 1u);

        // The ratios 2^(v - 6), written "1 / n" below 1; the last one infinite.
        const auto ratio = std::ldexp (1.0, v - 6);
        // For v = 1 the ratio is 2^-5 = 0.03125 and its inverse 32, which gives "1 / 32"; v = 6
        // gives "1" and v = 11 gives "32". Infinity is tested first, because v = 12 would
        // otherwise read "64". Powers of two are exact in a double, so the casts to int cut
        // nothing off.
        const auto expected = v == SyncSpeed::infinite ? juce::String ("+oo")
                            : ratio < 1.0           ? "1 / " + juce::String ((int) (1.0 / ratio))
                                                    : juce::String ((int) ratio);
        EXPECT_EQ (cls->getElementLabel (v, "us-en"), expected);

        SyncSpeed speed (v);
        // The two texts of a value differ: the element name is the label shown to the user, while
        // toString gives the stored name.
        EXPECT_EQ (speed.getElementName(), expected);
        EXPECT_EQ (speed.toString(), names[v]);
    }

    // A new value is the slowest.
    EXPECT_EQ (SyncSpeed().getValue(), SyncSpeed::oneOverSixtyFour);
    // The object made through the class is checked as well as the C++ constructor above; both must
    // start at value 0.
    std::unique_ptr<zek::Object> made (cls->createObject());
    ASSERT_NE (dynamic_cast<zek::Enumeration*> (made.get()), nullptr);
    EXPECT_EQ (dynamic_cast<zek::Enumeration*> (made.get())->getValue(), 0);
}

TEST_F (PalvoSDKNoiseFunctionParametersTest, SyncSpeedLoadsTheStoredSpellingOnlyAndShowsInfinityAsPlusOo)
{
    juce::String loadReports;
    // False means that the text did not parse or that the load failed. Reports are appended to the
    // one string across calls, so the check for an empty string has to come before the load that
    // is meant to report.
    auto loadSyncSpeed = [&loadReports] (SyncSpeed& speed, const juce::String& text)
    {
        zek::ToStringExecutionContext context (loadReports);
        auto state = zek::State::readFromText (context, text, "test");
        return state != nullptr && zek::loadObjectFromState (speed, context, state, false);
    };

    // Starting from a value that is neither the loaded one nor the default makes a load that
    // writes nothing visible.
    SyncSpeed speed (SyncSpeed::eight);
    ASSERT_TRUE (loadSyncSpeed (speed, "\"oneOverThiryTwo\""));
    EXPECT_EQ (speed.getValue(), 1);
    EXPECT_EQ (speed.getElementName(), "1 / 32");
    // Saving must give back the same text that was loaded, not the label "1 / 32".
    EXPECT_EQ (zek::Object::exportState (speed, false, false)->toString(), "\"oneOverThiryTwo\"");
    EXPECT_TRUE (loadReports.isEmpty()) << loadReports;

    // The usual spelling is no element: reported, and the value falls back to the default.
    speed.setValue (SyncSpeed::eight);
    // The result is left unchecked here; what counts is the value and the report that follow.
    loadSyncSpeed (speed, "\"oneOverThirtyTwo\"");
    // The value was set to eight just before, so this tells a fall back to the default apart from
    // a load that leaves the old value.
    EXPECT_EQ (speed.getValue(), SyncSpeed::oneOverSixtyFour);
    EXPECT_TRUE (loadReports.contains ("Could not find enumeration element \"oneOverThirtyTwo\"")) << loadReports;
    EXPECT_EQ (dynamic_cast<zek::EnumerationClass*> (zek::findClass ("SyncSpeed"))->findElementByName ("oneOverThirtyTwo"), -1);

    // An unquoted number is taken as the element's value: 12 is the last of the thirteen elements.
    ASSERT_TRUE (loadSyncSpeed (speed, "12"));
    EXPECT_EQ (speed.getValue(), SyncSpeed::infinite);
    EXPECT_EQ (speed.getElementName(), "+oo");
}

//==============================================================================
// A fragment stage that writes four of the struct's fields, chosen by `part`, into its pixel.
const char* const noiseParametersGpuTestStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

// The uv maps clip positions from -1..1 to 0..1, for example -1 * 0.5 + 0.5 = 0. The fragment
// stage takes it as input but does not read it, so the whole frame gets one colour.
const char* const noiseParametersGpuTestVertexSource = R"(#include "NoiseParametersGpuTestStages.pglsl"
struct NoiseParametersGpuTestVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// A pixel holds four floats, so the fields are spread over three draws: part 0 carries octaves,
// fractalize and the two scale components, part 1 the offset, frequencyMultiplier and transport,
// and any other part the flag as 1 or 0 and the seed. The integers and the flag are turned into
// floats because the output is a vec4.
const char* const noiseParametersGpuTestFragmentSource = R"(#include "NoiseParametersGpuTestStages.pglsl"
#include "NoiseFunctionParameters.pglsl"
struct NoiseParametersGpuTestFragment
{
  NoiseFunctionParameters parameters;
  int part;
  FragmentOutput pglslMain(FragmentInput f)
  {
    NoiseFunctionParameters p = parameters;
    if (part == 0)
      return FragmentOutput(vec4(float(p.octaves), p.fractalize, p.scale));
    if (part == 1)
      return FragmentOutput(vec4(p.offset, p.frequencyMultiplier, p.transport));
    return FragmentOutput(vec4(p.absolute ? 1.0 : 0.0, float(p.seed), 0.0, 1.0));
  }
};
)";

// Carries the stage structs as a shader include attribute. The name after "shaderInclude" has to
// match the include line at the top of both sources.
class NoiseParametersGpuTestStagesClass : public test::PglslTestClassOf<zek::Object, NoiseParametersGpuTestStagesClass>
{
public:
    NoiseParametersGpuTestStagesClass()
        : PglslTestClassOf ({ "Object", false }, "shaderIncludeNoiseParametersGpuTestStages", noiseParametersGpuTestStages) {}
};

// Adds nothing to the vertex shader; it gives the class below a C++ type of its own to register.
class NoiseParametersGpuTestVertex : public graphics::VertexShader {};

class NoiseParametersGpuTestVertexClass : public test::PglslTestClassOf<NoiseParametersGpuTestVertex, NoiseParametersGpuTestVertexClass>
{
public:
    NoiseParametersGpuTestVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", noiseParametersGpuTestVertexSource) {}
};

// The members carry the same names as the fields of the shader struct, which is what the values
// are bound by. Renaming one side alone would break the match.
class NoiseParametersGpuTestFragment : public graphics::FragmentShader
{
public:
    // The variables are plain members, so the constructor has to link them to their parent itself.
    NoiseParametersGpuTestFragment()    { parameters.setParent (this); part.setParent (this); }
    NoiseFunctionParameters parameters;
    zek::Integer part;
};

class NoiseParametersGpuTestFragmentClass : public test::PglslTestClassOf<NoiseParametersGpuTestFragment, NoiseParametersGpuTestFragmentClass>
{
public:
    // Declares the two members as variables of the class, under the names that the shader source
    // uses for its fields.
    NoiseParametersGpuTestFragmentClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (NoiseParametersGpuTestFragment, parameters, "NoiseFunctionParameters", false),
                                ZEK_VARIABLE (NoiseParametersGpuTestFragment, part, "Integer", false) } },
                            "shaderSourceCode", noiseParametersGpuTestFragmentSource) {}
};

/** The SDK with the stages, and a graphics context of its own on EGL surfaceless. */
class PalvoSDKNoiseParametersGpuTest : public test::SdkObjectModelTest
{
protected:
    // The order matters: the classes are registered first because the shaders are created by class
    // name further down. If an assertion fails here, the test body is skipped but TearDown still
    // runs.
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("NoiseParametersGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<NoiseParametersGpuTestStagesClass> ("NoiseParametersGpuTestStages"),
            zek::registerClass<NoiseParametersGpuTestVertexClass> ("NoiseParametersGpuTestVertex"),
            zek::registerClass<NoiseParametersGpuTestFragmentClass> ("NoiseParametersGpuTestFragment"),
        });

        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("NoiseParametersGpu");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";

        vertex.reset (dynamic_cast<NoiseParametersGpuTestVertex*> (zek::findClass ("NoiseParametersGpuTestVertex")->createObject()));
        fragment.reset (dynamic_cast<NoiseParametersGpuTestFragment*> (zek::findClass ("NoiseParametersGpuTestFragment")->createObject()));
        ASSERT_TRUE (vertex != nullptr && fragment != nullptr);
    }

    // Releases in the reverse order of SetUp, so the shaders go while their context and classes
    // are still there. Resetting an empty pointer does nothing, so this also works after a SetUp
    // that stopped halfway.
    void TearDown() override
    {
        fragment.reset();
        vertex.reset();
        gpu.reset();
        classes.reset();
    }

    /** The pixel the stage draws for that part of the struct. */
    std::optional<std::array<float, 4>> drawPart (int part)
    {
        fragment->part.setValue (part);
        auto& gl = gpu->native->getFunctionTable().gl();
        // Stays empty unless the callback that reads the pixel runs, so callers must test the
        // result before using it.
        std::optional<std::array<float, 4>> pixel;
        // The first callback binds the program and passes on whether that worked; the second reads
        // the result. The float format matters: values such as 2.5 and 17 would be cut to 1 in a
        // normalised one.
        graphics::test::drawFullFrameTriangle (gl, 2, 2, GL_RGBA32F,
                                               [&] { return gpu->context->useProgram (vertex.get(), nullptr, fragment.get(), nullptr, nullptr); },
                                               [&]
                                               {
                                                   std::array<float, 4> read {};
                                                   // One pixel is enough, because the fragment stage
                                                   // gives the same colour everywhere.
                                                   gl.ReadPixels (0, 0, 1, 1, GL_RGBA, GL_FLOAT, read.data());
                                                   pixel = read;
                                               });
        return pixel;
    }

    // The members are declared in the order in which they are set up, so plain destruction also
    // takes them down in reverse.
    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<NoiseParametersGpuTestVertex> vertex;
    std::unique_ptr<NoiseParametersGpuTestFragment> fragment;
};

TEST_F (PalvoSDKNoiseParametersGpuTest, TheStructsFieldsTakeTheVariablesOfTheSameNames)
{
    auto& p = fragment->parameters;
    // The values differ from the defaults and from each other, so a field that is left unset or
    // takes another's value is noticed. They are also exact in binary, which leaves no rounding on
    // the way to the shader.
    p.octaves.setValue (3);
    p.fractalize.setValue (0.75);
    p.scale.setSize (0.25, 2.5);
    p.offset.setVec2 ({ 0.125f, 0.625f });
    p.frequencyMultiplier.setValue (0.375);
    // Length and position get different values, to show which one reaches the struct's float: part
    // 1 expects the position, 4.5.
    p.transport->length.setValue (10.0);
    p.transport->position.setValue (4.5);
    p.absolute.setValue (true);
    p.seed.value.setValue (17);

    struct Part { int part; std::array<float, 4> expected; };
    // Each row lists the components in the order in which the fragment source packs them for that
    // part.
    const Part parts[] =
    {
        { 0, { 3.0f, 0.75f, 0.25f, 2.5f } },
        { 1, { 0.125f, 0.625f, 0.375f, 4.5f } },
        { 2, { 1.0f, 17.0f, 0.0f, 1.0f } },
    };

    for (auto& part : parts)
    {
        SCOPED_TRACE (part.part);
        // A new collector for each draw keeps the errors of one part out of the next one's result.
        graphics::test::ReportCollector reports;
        const auto drawn = drawPart (part.part);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], part.expected[i], 1.0e-6f) << "component " << i;
    }

    // A change reaches the next draw.
    p.absolute.setValue (false);
    // The same shader objects are drawn again with only variables changed, so values kept from the
    // earlier draws would show as 1 and 17.
    p.seed.value.setValue (4);
    const auto drawn = drawPart (2);
    ASSERT_TRUE (drawn.has_value());
    EXPECT_EQ ((*drawn)[0], 0.0f);
    EXPECT_EQ ((*drawn)[1], 4.0f);
}

} // namespace
} // namespace palvo
