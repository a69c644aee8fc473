// The shader interface classes: the geometry types a geometry-shader class names in its attributes,
// and the defaults of the custom shader interface.

#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/Context/GeometryShader.h"
#include "Graphics/Context/ShaderStageClasses.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

// Builds a class of geometry shaders from two attribute texts, so the classes below differ only in
// the texts they pass. Derived is handed on to CppClassOf, which gives each of them a base type of
// its own.
template <class Derived>
class TestGeometryShaderClass : public zek::CppClassOf<GeometryShader, Derived>
{
public:
    using Base = zek::CppClassOf<GeometryShader, Derived>;
    /** The attributes' State texts; an empty one is left out. */
    TestGeometryShaderClass (const char* input, const char* output)
        : Base ({ "GeometryShader", false, makeAttributes (input, output) }) {}

    static std::vector<std::pair<juce::String, juce::String>> makeAttributes (const char* input, const char* output)
    {
        std::vector<std::pair<juce::String, juce::String>> attributes;
        // Leaving an attribute out differs from giving it an empty text: an absent one exercises
        // the default, which the table of cases expects to be points.
        if (*input != 0)
            attributes.emplace_back ("inputGeometryType", input);
        if (*output != 0)
            attributes.emplace_back ("outputGeometryType", output);
        return attributes;
    }
};

struct TrianglesToLinesClass : TestGeometryShaderClass<TrianglesToLinesClass>
{
    // The inner quotes belong to the text, since the attribute's value is itself a string literal.
    // Input and output differ, so a mix-up of the two would show.
    TrianglesToLinesClass() : TestGeometryShaderClass ("\"triangles\"", "\"linesAdjacency\"") {}
};

struct NoGeometryTypesClass : TestGeometryShaderClass<NoGeometryTypesClass>
{
    NoGeometryTypesClass() : TestGeometryShaderClass ("", "") {}
};

struct MisnamedGeometryTypeClass : TestGeometryShaderClass<MisnamedGeometryTypeClass>
{
    // Only the input is misnamed and the output is left out, so the report expected for this class
    // has a single cause.
    MisnamedGeometryTypeClass() : TestGeometryShaderClass ("\"hexagons\"", "") {}
};

class ShaderInterfaceTestLibrary : public zek::Library
{
public:
    ShaderInterfaceTestLibrary()
    {
        addClass<TrianglesToLinesClass> ("TrianglesToLinesShader");
        addClass<NoGeometryTypesClass> ("NoGeometryTypesShader");
        addClass<MisnamedGeometryTypeClass> ("MisnamedGeometryTypeShader");
    }

    juce::String getLibraryName() const override    { return "ShaderInterfaceTests"; }
};

class GraphicsContextShaderInterfaceTest : public typetest::GraphicsTypeTest
{
protected:
    GraphicsContextShaderInterfaceTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ShaderInterfaceTestLibrary>());
    }

    ~GraphicsContextShaderInterfaceTest() override
    {
        // Default objects are reset first, while the classes of the test library still exist. The
        // library is then removed under the name its getLibraryName gives.
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderInterfaceTests");
    }

    static std::unique_ptr<GeometryShader> make (const char* className)
    {
        // The checks use EXPECT because gtest's ASSERT macros need a function that returns void.
        // After a failure the result is null, and the caller's ASSERT_NE ends the test.
        auto* cls = zek::findClass (className);
        EXPECT_NE (cls, nullptr) << className;
        auto* object = cls != nullptr ? cls->createObject() : nullptr;
        EXPECT_NE (dynamic_cast<GeometryShader*> (object), nullptr) << className;
        return std::unique_ptr<GeometryShader> (dynamic_cast<GeometryShader*> (object));
    }
};

TEST_F (GraphicsContextShaderInterfaceTest, GeometryTypesComeFromTheClassAttributes)
{
    struct Case { const char* className; int input, output; int errors; };
    const Case cases[] =
    {
        { "TrianglesToLinesShader", GeometryType::triangles, GeometryType::linesAdjacency, 0 },
        { "NoGeometryTypesShader", GeometryType::points, GeometryType::points, 0 },
        // A name no element has leaves points, and the load says so.
        { "MisnamedGeometryTypeShader", GeometryType::points, GeometryType::points, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto shader = make (c.className);
        ASSERT_NE (shader, nullptr);

        // Made after the shader, so reports from its creation do not count. The misnamed case
        // still expects one here, so the attribute must be evaluated when the getters ask.
        test::ReportCollector reports;
        EXPECT_EQ (shader->getInputGeometryType(), c.input);
        EXPECT_EQ (shader->getOutputGeometryType(), c.output);
        // Only none against some is compared: an errors value of 1 stands for at least one error
        // or warning, not exactly one.
        EXPECT_EQ (reports.errors.size() + reports.warnings.size() > 0, c.errors > 0)
            << reports.errors.joinIntoString ("\n") << reports.warnings.joinIntoString ("\n");
    }

    // The stage's meta-class itself stays abstract.
    EXPECT_TRUE (GeometryShaderClass::getInstance()->isAbstract());
    EXPECT_EQ (GeometryShaderClass::getInstance()->createInstance(), nullptr);
}

// With a member count of 0 no index is valid, so the null answers for declaration and member agree
// with it.
struct NoMembersInterface : CustomShaderInterface
{
    zek::DynamicVariableVector* getDynamicVariables() override                   { return nullptr; }
    int getNumCustomMembers() override                                            { return 0; }
    const zek::VariableDeclaration* getCustomMemberDeclaration (int) override     { return nullptr; }
    zek::Object* getCustomMember (int) override                                   { return nullptr; }
};

TEST_F (GraphicsContextShaderInterfaceTest, ACustomInterfaceStartsEmptyAndNamesItsThreeInterfaces)
{
    NoMembersInterface object;
    EXPECT_TRUE (object.customSource.get().isEmpty());
    EXPECT_EQ (object.customSource.getClass()->getClassExpressionText(), "ShaderSourceCode");
    EXPECT_EQ (object.customHash, 0u);

    // The entry put in first shows that the names are appended after what the array holds and do
    // not replace it.
    juce::StringArray names { "Own" };
    object.appendInterfaceNames (names);
    EXPECT_EQ (names, juce::StringArray ({ "Own", "FunctionShape", "Texture", "DirectionalMap" }));
}

} // namespace
} // namespace graphics
