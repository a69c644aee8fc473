// Program instances on a real program: uniform names resolved into steps from the draw's roots, the
// steps replayed at each bind, conversions of values of another class, and the failures of both.

#include "Graphics/OpenGL/PglslProgramInstance.h"
#include "Graphics/OpenGL/ShaderChainVisitor.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Graphics/OpenGL/Tests/ShaderTestLibrary.h"
#include "Zek/Atomic/Real.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

// Links a real GLSL program with dotted uniform names and checks how a PglslProgramInstance fills
// them from a graph of reflected objects. The fixture builds the program and the graph before each
// test. A test then calls initialize, which turns a name such as fragmentShader.target.color into
// a stored path, and bind, which walks the paths and writes the uniforms. Values are read back
// from the GL program, so a check covers the whole way from object to driver. Links are cut before
// initialize or changed after it, because the two moments fail differently.
const char* const instanceVertexSource = R"(#version 330 core
in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";

// Every uniform is used, so that each stays active.
const char* const instanceFragmentSource = R"(#version 330 core
struct Target { vec4 color; float count; };
struct Item { float value; };
struct Source { float amount; };
struct Custom { Source extra; float level; };
struct Fragment { float gain; Target target; Item items_2; Item chosen_1; float precision_; Source source; float missing; Custom custom; };
struct Geometry { float amount; };
uniform Fragment fragmentShader;
uniform Geometry geometryShader;
out vec4 color;
void main()
{
  color = fragmentShader.target.color * fragmentShader.gain
        + vec4(fragmentShader.target.count, fragmentShader.items_2.value, fragmentShader.chosen_1.value, fragmentShader.precision_)
        + vec4(fragmentShader.source.amount + fragmentShader.missing + geometryShader.amount + fragmentShader.custom.extra.amount + fragmentShader.custom.level);
}
)";

// The objects form one graph under fragment: target directly, sourceTarget behind standIn,
// otherTarget as the extra member of custom, and five items of which chosen picks two. The unique
// pointers here keep the objects alive, while the graph is linked with plain get() pointers, so an
// object must outlast the binds that walk through it.
class PglslProgramInstanceTest : public test::GLProgramTest
{
protected:
    std::unique_ptr<GLProgram> program;
    std::unique_ptr<PglslProgramInstance> instance;
    std::unique_ptr<test::ShaderTestFragment, test::ReleaseObject> fragment;
    std::unique_ptr<test::ShaderTestTarget, test::ReleaseObject> target, otherTarget, sourceTarget;
    std::unique_ptr<test::ShaderTestStandIn, test::ReleaseObject> standIn;
    std::unique_ptr<test::ShaderTestCustom, test::ReleaseObject> custom;
    std::unique_ptr<test::ShaderTestDynamicVariables> dynamicVariables;
    test::HeldObject vertex, geometry;

    // A fatal assertion leaves this method early and gtest then skips the test body, but TearDown
    // still runs. The members not yet set are null at that point, and resetting them does nothing.
    void SetUp() override
    {
        GLProgramTest::SetUp();
        // The test classes are looked up by name, so their library has to be registered before the
        // first makeHeld or findClass call below.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<test::ShaderTestLibrary>());

        GLProgramDescription description;
        description.usedAttributes = { "position" };
        description.usedOutputs = { "color" };
        description.shaders = { &compile (GL_VERTEX_SHADER, instanceVertexSource),
                                &compile (GL_FRAGMENT_SHADER, instanceFragmentSource) };
        program = std::make_unique<GLProgram>();
        ASSERT_TRUE (program->link (*context, description, {})) << program->getLinkStatus().getMessage();
        // The glUniform calls write to the program in use, so it is made current once here for the
        // binds of the tests.
        table().useProgram (program->getIdentifier());

        fragment = test::makeHeld<test::ShaderTestFragment> ("ShaderTestFragment");
        target = test::makeHeld<test::ShaderTestTarget> ("ShaderTestTarget");
        otherTarget = test::makeHeld<test::ShaderTestTarget> ("ShaderTestTarget");
        sourceTarget = test::makeHeld<test::ShaderTestTarget> ("ShaderTestTarget");
        standIn = test::makeHeld<test::ShaderTestStandIn> ("ShaderTestStandIn");
        custom = test::makeHeld<test::ShaderTestCustom> ("ShaderTestCustom");
        // otherTarget starts out reachable through custom alone. One test later points
        // fragment->target at it too, which gives a second object of the same class as target.
        custom->member = otherTarget.get();
        dynamicVariables = std::make_unique<test::ShaderTestDynamicVariables>();
        custom->dynamicVariables = dynamicVariables.get();
        zek::Real level (2.5);
        // The dynamic variable "level" is not declared by the class of custom. It is the first one
        // appended, which is why its step is expected with index 0, and its value 2.5 is what the
        // uniform should receive.
        auto* variable = zek::DynamicVariable::createDynamicVariable (zek::findClass ("DynamicVariable(Real)"), "level", level, nullptr,
                                                                      { { "identifier", zek::makeState (juce::String ("level")) } });
        ASSERT_NE (variable, nullptr);
        dynamicVariables->append (variable, false);
        otherTarget->amount.setValue (6.0);
        fragment->custom.set (custom.get(), false);
        vertex = test::makeHeld<zek::Object> ("ShaderTestTarget");
        geometry = test::makeHeld<zek::Object> ("ShaderTestTarget");
        ASSERT_TRUE (fragment != nullptr && target != nullptr && standIn != nullptr);

        fragment->gain.setValue (0.5);
        fragment->precision.setValue (0.25);
        fragment->target.set (target.get(), false);
        target->color.setComponents (0.1, 0.2, 0.3, 0.4);
        // The uniform target.count is a float but this variable holds an integer, so it is the one
        // value of the graph that needs a converter.
        target->count.setValue (7);
        sourceTarget->amount.setValue (3.0);
        // fragment->source points at standIn, not at the object that has the amount. The path has
        // to convert standIn to sourceTarget before it can read 3.0.
        standIn->standsFor = sourceTarget.get();
        fragment->source.set (standIn.get(), false);

        // Position 1 is inactive: "items_2" is the element at position 3.
        auto* itemClass = zek::findClass ("ShaderTestItem");
        // Values run from 10 to 14 by position, so a value read back tells which element was
        // reached. With position 1 inactive, the numbers 0, 1, 2 and 3 fall on positions 0, 2, 3
        // and 4, and items_2 must give 13.
        for (int i = 0; i < 5; ++i)
        {
            auto* item = dynamic_cast<test::ShaderTestItem*> (itemClass->createObject());
            item->value.setValue (10.0 + i);
            item->activation.setValue (i == 1 ? zek::ActivationState::inactive : zek::ActivationState::active);
            fragment->items.append (item, false);
        }
        // The selection is filled in another order than the vector: chosen_0 is element 4 and
        // chosen_1 is element 0. Reading 10 for chosen_1 therefore proves that the number counts
        // within the selection, as element 1 of the vector holds 11.
        fragment->chosen.add (fragment->items.getElement (4), false);
        fragment->chosen.add (fragment->items.getElement (0), false);

        instance = std::make_unique<PglslProgramInstance>();
        // The counter outlives a single test, so it is set back after the graph is built. The
        // counts in the tests then cover initialize and bind alone.
        test::ShaderTestIntegerToReal::lookups() = 0;
    }

    // The instance goes before the program it was initialized with, and fragment before the
    // objects it links to. The library is removed last, once the objects made by its classes are
    // gone.
    void TearDown() override
    {
        instance.reset();
        program.reset();
        fragment.reset();
        target.reset();
        otherTarget.reset();
        sourceTarget.reset();
        standIn.reset();
        custom.reset();
        dynamicVariables.reset();
        vertex.reset();
        geometry.reset();
        GLProgramTest::TearDown();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderTests");
    }

    // Finds a binding through the fixture's program, so the list must come from an instance
    // initialized with that program. The result points into the list and is valid while the list
    // is unchanged; null means that the uniform was left unbound.
    const UniformBinding* findBinding (const std::vector<UniformBinding>& list, const juce::String& name)
    {
        for (auto& binding : list)
            if (program->getUniforms()[binding.uniformIndex].name == name)
                return &binding;
        return nullptr;
    }

    // Reduces a path to its step kinds, so that a whole path can be compared with a short list of
    // numbers.
    std::vector<int> kinds (const UniformBinding& binding)
    {
        std::vector<int> result;
        for (auto& step : binding.path)
            result.push_back (step.kind);
        return result;
    }

    // Reads one float back from the driver. For a name that is not an active uniform the location
    // is -1 and GL leaves the value alone, so the result is -1. It must not be used for a vector,
    // which would write past the single float.
    float readUniform (const juce::String& name)
    {
        GLfloat value = -1.0f;
        gl().GetUniformfv (program->getIdentifier(), gl().GetUniformLocation (program->getIdentifier(), name.toRawUTF8()), &value);
        return value;
    }
};

TEST_F (PglslProgramInstanceTest, UniformNamesBecomeStepsFromTheirRoot)
{
    test::ReportCollector reports;
    // A uniform whose root is null makes the result false but is not reported as an error. The
    // bindings of the other roots are still made, which the rest of this test relies on.
    EXPECT_FALSE (instance->initialize (program.get(), vertex.get(), nullptr, fragment.get(), nullptr))
        << "geometryShader.amount names no given root";
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    EXPECT_TRUE (instance->getGeometryBindings().empty());

    // The kinds and indexes run in parallel, one pair for each step. Kind 0 takes the variable
    // with that index, 1 follows a pointer, 4 converts to the shader object, 5 and 6 take an
    // element of a selection or a vector, 7 takes a dynamic variable and 8 a custom member. Steps
    // that have nothing to choose carry index -1.
    struct Case { const char* uniform; std::vector<int> kinds; std::vector<juce::int64> indexes; bool direct; };
    // For example, fragmentShader.source.amount takes variable 5 of the fragment, follows the
    // pointer to standIn, converts that to sourceTarget and takes its variable 1. For items_2 the
    // stored index is 3, the real position in the vector, so inactive elements are already skipped
    // when the path is made. The name precision_ finds the variable precision despite its
    // underscore.
    const Case cases[] =
    {
        { "fragmentShader.gain", { 0 }, { 0 }, true },
        { "fragmentShader.target.color", { 0, 1, 0 }, { 1, -1, 0 }, true },
        { "fragmentShader.target.count", { 0, 1, 0 }, { 1, -1, 2 }, false },
        { "fragmentShader.items_2.value", { 0, 6, 0 }, { 2, 3, 0 }, true },
        { "fragmentShader.chosen_1.value", { 0, 5, 0 }, { 4, 1, 0 }, true },
        { "fragmentShader.precision_", { 0 }, { 3 }, true },
        { "fragmentShader.source.amount", { 0, 1, 4, 0 }, { 5, -1, -1, 1 }, true },
        { "fragmentShader.custom.extra.amount", { 0, 1, 8, 0 }, { 6, -1, 0, 1 }, true },
        { "fragmentShader.custom.level", { 0, 1, 7 }, { 6, -1, 0 }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.uniform);
        auto* binding = findBinding (instance->getFragmentBindings(), c.uniform);
        ASSERT_NE (binding, nullptr);
        EXPECT_EQ (kinds (*binding), c.kinds);
        std::vector<juce::int64> indexes;
        for (auto& step : binding->path)
            indexes.push_back (step.index);
        EXPECT_EQ (indexes, c.indexes);
        EXPECT_EQ (binding->directMatch, c.direct);
        // The first step remembers the root object itself. This is what lets a later bind notice
        // that it was given another root.
        EXPECT_EQ (binding->path.front().expected, fragment.get());
        // A conversion target exists exactly where the classes differ, which among these cases is
        // the integer count.
        EXPECT_EQ (binding->conversionTarget != nullptr, ! c.direct);
    }

    // A member without a variable of its name stays unbound, silently.
    EXPECT_EQ (findBinding (instance->getFragmentBindings(), "fragmentShader.missing"), nullptr);

    // With a geometry root the same program resolves every root.
    PglslProgramInstance withGeometry;
    // The result is true even though fragmentShader.missing is still unbound: a root that is not
    // given counts as a failure, a member without a variable does not.
    EXPECT_TRUE (withGeometry.initialize (program.get(), vertex.get(), geometry.get(), fragment.get(), nullptr));
    ASSERT_EQ (withGeometry.getGeometryBindings().size(), 1u);
    // The braces make a list with the single element 0, not an empty list: amount is reached from
    // the geometry root in one variable step.
    EXPECT_EQ (kinds (withGeometry.getGeometryBindings()[0]), std::vector<int> { 0 });
}

TEST_F (PglslProgramInstanceTest, ABindSetsEveryValueAndConvertsWithOneLookup)
{
    instance->initialize (program.get(), vertex.get(), nullptr, fragment.get(), nullptr);
    // The instance can be bound although initialize returned false for the missing geometry root.
    // The result of bind covers just the bindings that were made.
    EXPECT_TRUE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr));

    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.gain"), 0.5f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.target.count"), 7.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.items_2.value"), 13.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.chosen_1.value"), 10.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.precision_"), 0.25f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.source.amount"), 3.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.custom.extra.amount"), 6.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.custom.level"), 2.5f);
    // A vec4 writes four floats, so it needs an array of its own instead of readUniform.
    GLfloat color[4] {};
    gl().GetUniformfv (program->getIdentifier(), gl().GetUniformLocation (program->getIdentifier(), "fragmentShader.target.color"), color);
    EXPECT_FLOAT_EQ (color[2], 0.3f);

    auto* count = findBinding (instance->getFragmentBindings(), "fragmentShader.target.count");
    ASSERT_NE (count, nullptr);
    ASSERT_NE (count->conversionTarget, nullptr);
    EXPECT_EQ (count->conversionTarget->getClass(), zek::findClass ("Real"));
    EXPECT_TRUE (count->converterResolved);
    EXPECT_NE (count->converter, nullptr);
    // One lookup is the total of initialize and the first bind together.
    EXPECT_EQ (test::ShaderTestIntegerToReal::lookups(), 1);

    // Later binds replay the paths: new values arrive, the converter is not looked up again.
    target->count.setValue (9);
    fragment->gain.setValue (2.0);
    EXPECT_TRUE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr));
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.target.count"), 9.0f);
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.gain"), 2.0f);
    EXPECT_EQ (test::ShaderTestIntegerToReal::lookups(), 1);
}

TEST_F (PglslProgramInstanceTest, AReTargetedPointerFailsItsBindingsOnly)
{
    instance->initialize (program.get(), vertex.get(), nullptr, fragment.get(), nullptr);
    ASSERT_TRUE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr));

    // The count 100 differs from the 7 already in the program, so following the changed pointer
    // would show in the uniform.
    otherTarget->count.setValue (100);
    // The new object has the same class as the old one. A check of classes would accept it, so the
    // failure shows that the path compares the objects themselves.
    fragment->target.set (otherTarget.get(), false);
    fragment->gain.setValue (4.0);
    EXPECT_FALSE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr));

    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.target.count"), 7.0f) << "the old value stays";
    EXPECT_FLOAT_EQ (readUniform ("fragmentShader.gain"), 4.0f) << "the other uniforms are still set";

    // Other roots than those resolved: every step expects the objects it was made with.
    auto other = test::makeHeld<test::ShaderTestFragment> ("ShaderTestFragment");
    EXPECT_FALSE (instance->bind (table(), vertex.get(), nullptr, other.get(), nullptr));
}

TEST_F (PglslProgramInstanceTest, NullLinksAndFailedConversionsAreReported)
{
    // Both links are cut before initialize, so the paths cannot be completed and no bindings are
    // made for them. A link changed after initialize fails in bind instead.
    fragment->target.set (nullptr, false);
    standIn->standsFor = nullptr;
    test::ReportCollector reports;
    instance->initialize (program.get(), vertex.get(), nullptr, fragment.get(), nullptr);

    // Each reason starts with a space because it is appended to the uniform name to give the full
    // message. The null target is reported once for each uniform behind it, hence two entries.
    const std::pair<const char*, const char*> cases[] =
    {
        { "fragmentShader.target.color", " ObjectWeakPointer is null" },
        { "fragmentShader.target.count", " ObjectWeakPointer is null" },
        { "fragmentShader.source.amount", " could not convert to shader" },
    };

    for (auto& [uniform, reason] : cases)
    {
        EXPECT_TRUE (reports.errors.contains (juce::String (uniform) + reason)) << reports.errors.joinIntoString ("\n");
        EXPECT_EQ (findBinding (instance->getFragmentBindings(), uniform), nullptr) << uniform;
    }

    // Exactly three errors also means that fragmentShader.missing and the absent geometry root
    // stay silent.
    EXPECT_EQ (reports.errors.size(), 3);
    EXPECT_NE (findBinding (instance->getFragmentBindings(), "fragmentShader.gain"), nullptr);
    EXPECT_TRUE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr)) << "unbound uniforms fail nothing";
}

TEST_F (PglslProgramInstanceTest, WithoutAProgramNothingBinds)
{
    // A null program is accepted as input and gives false, and bind then returns false as well
    // instead of using the missing program.
    EXPECT_FALSE (instance->initialize (nullptr, vertex.get(), nullptr, fragment.get(), nullptr));
    EXPECT_EQ (instance->getProgram(), nullptr);
    EXPECT_FALSE (instance->bind (table(), vertex.get(), nullptr, fragment.get(), nullptr));
}

// Tests the rule behind the numbering of items_2 on single objects. A new item counts as active,
// and a merely requested activation is treated like an inactive one.
TEST_F (PglslProgramInstanceTest, ElementNumbersSkipElementsWithAnInactiveSecondVariable)
{
    auto item = test::makeHeld<test::ShaderTestItem> ("ShaderTestItem");
    EXPECT_TRUE (ShaderChainVisitor::isActiveElement (*item));
    item->activation.setValue (zek::ActivationState::activationRequested);
    EXPECT_FALSE (ShaderChainVisitor::isActiveElement (*item));
    item->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (ShaderChainVisitor::isActiveElement (*item));

    // A second variable of another class does not count.
    EXPECT_TRUE (ShaderChainVisitor::isActiveElement (*target));
}

} // namespace
} // namespace graphics
