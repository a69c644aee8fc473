// The dynamic variables of an element with a custom shader source: one per uniform of the source,
// of a class chosen from the uniform's type or named by its initialiser, defaulting to the
// initialiser's value; sources and uniforms that cannot be read are reported and declare nothing.

#include "Graphics/Context/ShaderSourceCode.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"

#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
/** An element with a custom shader: its source, the classes it builds on and its variables. */
class CustomShaderVariablesOwner : public zek::Object,
                                   public ElementWithCustomShaderDynamicVariablesInterface
{
public:
    // Both members are parented to this object, because the vector looks for its owner and the
    // source through its parent: with no parent, or one without a shader source, it declares
    // nothing.
    CustomShaderVariablesOwner()
    {
        source.setParent (this);
        variables.setParent (this);
    }

    // The shader classes a source may refer to without declaring them. With the list emptied, a
    // source that uses Texture no longer compiles, as one of the tests checks.
    juce::StringArray getCustomShaderBaseClassNames() const override    { return baseClassNames; }

    // The vector's declareDynamicVariables comes back to its owner here, and this override passes
    // the declarator on together with the owner's report context. That is how messages about a
    // source end up in reports.
    void declareCustomShaderDynamicVariables (zek::DynamicVariableDeclarator& declarator) override
    {
        variables.declareShaderVariables (declarator, *reports);
    }

    graphics::ShaderSourceCode source;
    CustomShaderDynamicVariableVector variables;
    juce::StringArray baseClassNames { "Texture", "DirectionalMap" };
    /** Where the declarations report; a test starts afresh by replacing it. */
    std::unique_ptr<zek::ToStringExecutionContext> reports = std::make_unique<zek::ToStringExecutionContext>();
};

// Registers the owner with its source as a class variable, so that the fixture can create it by
// class name through zek::findClass.
class CustomShaderVariablesOwnerClass : public zek::CppClassOf<CustomShaderVariablesOwner, CustomShaderVariablesOwnerClass>
{
public:
    CustomShaderVariablesOwnerClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (CustomShaderVariablesOwner, source, "ShaderSourceCode", false) } }) {}
};

/** A shader interface whose objects default to CustomShaderVariablesShapeImpl. */
class CustomShaderVariablesShape : public zek::Object {};

// The defaultPglslImpl attribute names the class that a pointer to this interface is filled with.
// Its text carries its own quotation marks, so the value is a quoted string and not a bare class
// name.
class CustomShaderVariablesShapeClass : public zek::CppClassOf<CustomShaderVariablesShape, CustomShaderVariablesShapeClass>
{
public:
    CustomShaderVariablesShapeClass()
        : CppClassOf ({ "Object", true, { { "defaultPglslImpl", "\"CustomShaderVariablesShapeImpl\"" } } }) {}
};

class CustomShaderVariablesShapeImpl : public CustomShaderVariablesShape {};

// The base name repeats the C++ inheritance in the registered classes, making this an
// implementation of the interface for the object model as well.
class CustomShaderVariablesShapeImplClass : public zek::CppClassOf<CustomShaderVariablesShapeImpl, CustomShaderVariablesShapeImplClass>
{ public: CustomShaderVariablesShapeImplClass() : CppClassOf ({ "CustomShaderVariablesShape", false }) {} };

/** What one declaration carried, read while its value lived. */
struct CustomShaderVariablesDeclared
{
    // heldClassName stays empty both for a value that is no owned pointer and for an owned pointer
    // that holds nothing.
    juce::String name, className, identifier, heldClassName;
    // Empty unless the value is a Real, so comparing it with a number also checks the class: an
    // empty optional never equals 0.0.
    std::optional<double> real;
    bool defaultIsValue = false;
    int numAttributes = 0;
};

/** Keeps what is declared to it, in order. */
struct CustomShaderVariablesSpy : zek::DynamicVariableDeclarator
{
    // Copies names and numbers out of the value instead of keeping references, so the entries stay
    // readable after the declared objects are gone.
    void declare (const juce::String& name, const zek::Object& value, const zek::Object* defaultValue,
                  const zek::DynamicVariableAttributes& attributes) override
    {
        CustomShaderVariablesDeclared entry;
        entry.name = name;
        entry.className = const_cast<zek::Object&> (value).getClassName();
        // Compares addresses, not contents: true only if the declaration passes the value object
        // itself as its default. An equal copy would give false.
        entry.defaultIsValue = defaultValue == &value;
        entry.numAttributes = (int) attributes.size();

        // An attribute with a null state is skipped, which leaves the identifier empty instead of
        // dereferencing null.
        for (auto& [key, state] : attributes)
            if (key == "identifier" && state != nullptr)
                entry.identifier = state->getString();

        // The cast gives null for a value of another class, and get() is tested as well because an
        // owned pointer may be empty.
        if (auto* pointer = dynamic_cast<const zek::ObjectOwnedPointer*> (&value))
            if (auto* held = pointer->get())
                entry.heldClassName = held->getClassName();

        if (auto* real = dynamic_cast<const zek::Real*> (&value))
            entry.real = real->getValue();

        declared.push_back (entry);
    }

    const CustomShaderVariablesDeclared* find (const juce::String& name) const
    {
        for (auto& entry : declared)
            if (entry.name == name)
                return &entry;

        return nullptr;
    }

    std::vector<CustomShaderVariablesDeclared> declared;
};

//==============================================================================
class PalvoSDKCustomShaderVariablesTest : public test::SdkObjectModelTest
{
protected:
    // The classes are registered in the initialiser list, before the body runs, since the body
    // looks up the owner's class by name and creates the object from it.
    PalvoSDKCustomShaderVariablesTest()
        : classes ("CustomShaderVariablesTests", std::vector<zek::LibraryRegistration>
          {
              zek::registerClass<CustomShaderVariablesOwnerClass> ("CustomShaderVariablesOwner"),
              zek::registerClass<CustomShaderVariablesShapeClass> ("CustomShaderVariablesShape"),
              zek::registerClass<CustomShaderVariablesShapeImplClass> ("CustomShaderVariablesShapeImpl"),
          })
    {
        owner.reset (dynamic_cast<CustomShaderVariablesOwner*> (zek::findClass ("CustomShaderVariablesOwner")->createObject()));
    }

    // Destroys the owner while its class is still registered. The member order, classes before
    // owner, would lead to the same sequence; the explicit reset keeps it if the members are ever
    // reordered.
    ~PalvoSDKCustomShaderVariablesTest() override
    {
        owner.reset();
    }

    /** What the owner's source declares, with the reports in owner->reports. */
    CustomShaderVariablesSpy declare (const juce::String& source)
    {
        // Replaces the source without notification and then runs the declaration straight into a
        // spy. Tests that look at the vector's own elements call updateDynamicVariables instead.
        // Reports accumulate from call to call unless clearReports is called in between.
        owner->source.setValue (source, zek::Notify::no);
        CustomShaderVariablesSpy spy;
        owner->variables.declareDynamicVariables (spy);
        return spy;
    }

    juce::String reports() const     { return owner->reports->getText(); }
    // Swaps in a new context. The owner dereferences reports at each declaration, so the next one
    // writes to the new context; a reference taken to the old one would dangle.
    void clearReports()             { owner->reports = std::make_unique<zek::ToStringExecutionContext>(); }

    // Must stay above owner: members are built in this order and destroyed in reverse, so the
    // registrations outlive the object made from them.
    enginetest::ScopedTestClasses classes;
    std::unique_ptr<CustomShaderVariablesOwner> owner;
};

//==============================================================================
TEST_F (PalvoSDKCustomShaderVariablesTest, EachUniformBecomesAVariableOfTheClassOfItsType)
{
    // Eight uniforms are mixed with a constant, a plain global and a function, so a declaration
    // made for anything but a uniform would upset the count below.
    const auto spy = declare (R"(
uniform float speed = 2.0;
uniform sampler2D iChannel0;
uniform Texture pattern;
uniform DirectionalMap environment;
uniform vec3 tint;
uniform mat4 placement;
uniform ivec2 cells;
uniform bool mirrored = true;
const float notAVariable = 1.0;
float alsoNotAVariable;
vec4 shade(vec2 uv) { return vec4(uv * speed, 0.0, 1.0); }
)");
    EXPECT_TRUE (reports().isEmpty()) << reports();

    // Only the uniforms, in order; every one named by a friendly name and identified by its own.
    const struct { const char* identifier; const char* className; } expected[] =
    {
        { "speed",       "Real" },
        { "iChannel0",   "OwnedPointer(TextureGenerator)" },
        { "pattern",     "OwnedPointer(TextureGenerator)" },
        { "environment", "OwnedPointer(DirectionalMapGenerator)" },
        { "tint",        "Vector3d(Real)" },
        { "placement",   "Matrix4d" },
        { "cells",       "IVector2d" },
        { "mirrored",    "Boolean" },
    };
    // Stops the test on a mismatch, because the loop indexes expected by the position in declared.
    ASSERT_EQ (spy.declared.size(), std::size (expected));

    for (size_t i = 0; i < spy.declared.size(); ++i)
    {
        SCOPED_TRACE (expected[i].identifier);
        const auto& entry = spy.declared[i];
        EXPECT_EQ (entry.name, zek::makeFriendlyName (expected[i].identifier, true));
        EXPECT_EQ (entry.identifier, expected[i].identifier);
        EXPECT_EQ (entry.className, expected[i].className);
        EXPECT_TRUE (entry.defaultIsValue);
        // The single attribute is the identifier, which keeps the uniform's own spelling next to
        // the friendly name.
        EXPECT_EQ (entry.numAttributes, 1);
    }

    // Written out as a literal, since the loop takes its expected names from makeFriendlyName and
    // would not notice a change in that function.
    EXPECT_EQ (spy.declared[0].name, "Speed");
    EXPECT_EQ (spy.declared[0].real, 2.0);
}

TEST_F (PalvoSDKCustomShaderVariablesTest, APointerToAnInterfaceHoldsItsDefaultImplementation)
{
    const auto spy = declare (R"(
interface CustomShaderVariablesShape { float at(float x); };
uniform CustomShaderVariablesShape shape;
uniform Texture pattern;
)");
    // The interface is declared in the source itself but shares its name with a registered class,
    // and that class decides the pointer's type and what it holds.
    ASSERT_EQ (spy.declared.size(), 2u) << reports();
    EXPECT_EQ (spy.declared[0].className, "OwnedPointer(CustomShaderVariablesShape)");
    EXPECT_EQ (spy.declared[0].heldClassName, "CustomShaderVariablesShapeImpl");

    // Texture generators name no default implementation: the pointer stays empty.
    EXPECT_TRUE (spy.declared[1].heldClassName.isEmpty());
}

TEST_F (PalvoSDKCustomShaderVariablesTest, TheVectorHoldsTheDeclaredVariablesWithTheirDefaultsAndSignsTheirChanges)
{
    owner->source.setValue ("uniform float speed = 2.0;\nuniform float intensity = Percentage(0.25);\n"
                            "uniform float clock = StandalonePlayableCueTransport;\n"
                            "uniform vec3 axis = vec3(0.25, 0.5, 1.0);\n", zek::Notify::no);
    auto& variables = owner->variables;
    // Fills the vector from the current source. Elements follow the order of the uniforms, so
    // speed is element 0 and axis element 3.
    variables.updateDynamicVariables();
    ASSERT_TRUE (reports().isEmpty()) << reports();
    ASSERT_EQ (variables.size(), 4);

    auto* speed = dynamic_cast<zek::DynamicVariable*> (variables.getElements()[0]);
    ASSERT_NE (speed, nullptr);
    EXPECT_EQ (speed->getName(), "Speed");
    EXPECT_EQ (speed->getIdentifier(), "speed");
    auto* value = dynamic_cast<zek::Real*> (speed->getValue());
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getValue(), 2.0);
    // The default is also kept in the variable's signature, so it is checked there separately from
    // the current value.
    auto* declaredDefault = dynamic_cast<zek::Real*> (speed->getSignature().defaultValue.get());
    ASSERT_NE (declaredDefault, nullptr);
    EXPECT_EQ (declaredDefault->getValue(), 2.0);

    // A parameterised class name in the initialiser chooses the class and gives the default.
    auto* intensity = variables.findIntensity();
    // The uniform's type, float, would give a Real; the initialiser Percentage(0.25) overrides
    // that, and findIntensity depends on it.
    ASSERT_NE (intensity, nullptr);
    EXPECT_EQ (intensity->getValue(), 0.25);

    // A cue transport named by its class runs without end.
    auto* transport = dynamic_cast<StandalonePlayableCueTransport*> (variables.findCueTransport());
    ASSERT_NE (transport, nullptr);
    EXPECT_EQ (transport->length.getValue(), std::numeric_limits<double>::max());

    // A constructor's arguments are the default of the type's class.
    auto* axis = dynamic_cast<zek::DynamicVariable*> (variables.getElements()[3]);
    ASSERT_NE (axis, nullptr);
    ASSERT_NE (axis->getValue(), nullptr);
    EXPECT_EQ (axis->getValue()->getClassName(), "Vector3d(Real)");
    // Three different numbers, so that swapped components fail: x must be 0.25, y 0.5 and z 1.0.
    // The counter below advances once for each name.
    const double axisExpected[] = { 0.25, 0.5, 1.0 };
    int component = 0;

    for (auto* name : { "x", "y", "z" })
    {
        auto* real = dynamic_cast<zek::Real*> (axis->getValue()->findVariable (name));
        ASSERT_NE (real, nullptr) << name;
        EXPECT_EQ (real->getValue(), axisExpected[component++]) << name;
    }

    // The signature follows every value change and the number of variables.
    const auto signature = variables.getChangeSignature();
    // Going from 2.0 to 3.0 must raise the signature. Setting 3.0 a second time changes nothing,
    // so the signature must then stay the same.
    value->setValue (3.0, zek::Notify::yes);
    EXPECT_GT (variables.getChangeSignature(), signature);
    const auto changed = variables.getChangeSignature();
    value->setValue (3.0, zek::Notify::yes);
    EXPECT_EQ (variables.getChangeSignature(), changed);

    owner->source.setValue ("uniform float speed = 2.0;\n", zek::Notify::no);
    variables.updateDynamicVariables();
    ASSERT_EQ (variables.size(), 1);
    // With one variable left the signature is 1 for the count plus the number of changes of its
    // value. The element is fetched again rather than reached through pointers taken before the
    // update.
    EXPECT_EQ (variables.getChangeSignature(), 1 + dynamic_cast<zek::DynamicVariable*> (variables.getElements()[0])->getValue()->getNumChanges());
    EXPECT_EQ (variables.findIntensity(), nullptr);
    EXPECT_EQ (variables.findCueTransport(), nullptr);
}

TEST_F (PalvoSDKCustomShaderVariablesTest, AnIntensityThatIsNoPercentageIsNotFound)
{
    // A plain number leaves the uniform with the class of its type, Real. The variable exists
    // under the name Intensity, yet findIntensity returns null, so the name alone is not enough.
    owner->source.setValue ("uniform float intensity = 0.5;\n", zek::Notify::no);
    owner->variables.updateDynamicVariables();
    ASSERT_EQ (owner->variables.size(), 1);
    EXPECT_EQ (owner->variables.indexOfName ("Intensity"), 0);
    EXPECT_EQ (owner->variables.findIntensity(), nullptr);
}

TEST_F (PalvoSDKCustomShaderVariablesTest, UniformsThatCannotBeMappedAreReportedAndSkipped)
{
    // Six uniforms, of which three are declared: count, nothing and local have no usable class,
    // while speed has a class but an initialiser that cannot be read.
    const auto spy = declare (R"(
struct CustomShaderVariablesLocal { float a; };
uniform float before = 1.0;
uniform uint count;
uniform void nothing;
uniform CustomShaderVariablesLocal local;
uniform float speed = 1.0 + 2.0;
uniform float after = 3.0;
)");

    // The others are still declared, in order; a bad initialiser keeps its type's class, no default.
    ASSERT_EQ (spy.declared.size(), 3u) << reports();
    EXPECT_EQ (spy.declared[0].identifier, "before");
    EXPECT_EQ (spy.declared[1].identifier, "speed");
    EXPECT_EQ (spy.declared[1].className, "Real");
    // The sum 1.0 + 2.0 is not evaluated: the value is the Real's 0.0, not 3.0, and the report
    // mentions the default of speed.
    EXPECT_EQ (spy.declared[1].real, 0.0);
    EXPECT_EQ (spy.declared[2].identifier, "after");
    EXPECT_EQ (spy.declared[2].real, 3.0);

    const auto text = reports();
    EXPECT_TRUE (text.contains ("Could not find class for variable count")) << text;
    EXPECT_TRUE (text.contains ("Unrecognized glsl variable type for nothing")) << text;
    EXPECT_TRUE (text.contains ("Could not find class for variable local")) << text;
    EXPECT_TRUE (text.contains ("Default value of speed")) << text;
    // Guards against reports that also name uniforms which were mapped without trouble.
    EXPECT_FALSE (text.contains ("variable before")) << text;
}

TEST_F (PalvoSDKCustomShaderVariablesTest, ASourceThatDoesNotCompileDeclaresNothingAndIsReported)
{
    // Each source contains a valid uniform speed that must not be declared either. A source that
    // fails to compile is dropped as a whole, unlike one with a single unmappable uniform. The
    // failures are a missing initialiser, a malformed parameter list and an include that cannot be
    // found.
    const juce::String sources[] =
    {
        "uniform float speed = 2.0;\nuniform float broken = ;\n",
        "uniform float speed = 2.0;\nvec4 shade( { return vec4(1.0); }\n",
        "#include \"Missing.pglsl\"\nuniform float speed = 2.0;\n",
    };

    for (auto& source : sources)
    {
        SCOPED_TRACE (source);
        // Without this, the report of an earlier source would satisfy the check for a non-empty
        // text.
        clearReports();
        EXPECT_TRUE (declare (source).declared.empty());
        EXPECT_TRUE (reports().isNotEmpty());
    }

    // The source is named after its owner, or as the class default when the owner is one.
    clearReports();
    declare (sources[0]);
    EXPECT_TRUE (reports().contains ("Parsing " + owner->getName() + ":")) << reports();

    clearReports();
    // Parenting the owner to its class object is what makes it count as the class default. The
    // parent is taken away again right after the declaration.
    owner->setParent (zek::findClass ("CustomShaderVariablesOwner"));
    declare (sources[0]);
    owner->setParent (nullptr);
    EXPECT_TRUE (reports().contains ("Parsing Class default:")) << reports();

    // Without the classes it builds on, a source using their interfaces does not compile either.
    owner->baseClassNames.clear();
    clearReports();
    EXPECT_TRUE (declare ("uniform Texture pattern;\n").declared.empty());
    EXPECT_TRUE (reports().isNotEmpty());
}

TEST_F (PalvoSDKCustomShaderVariablesTest, NothingIsDeclaredWithoutAnOwnerOrASource)
{
    // No owner at all.
    CustomShaderDynamicVariableVector loose;
    CustomShaderVariablesSpy spy;
    loose.declareDynamicVariables (spy);
    // Called directly with a context, as there is no owner to supply one. The same context is
    // checked at the end: a missing owner or source is not an error and leaves no report.
    loose.declareShaderVariables (spy, *owner->reports);
    loose.updateDynamicVariables();
    EXPECT_TRUE (spy.declared.empty());
    EXPECT_EQ (loose.size(), 0);

    // A parent that holds no shader source.
    zek::Real parent;
    loose.setParent (&parent);
    loose.declareShaderVariables (spy, *owner->reports);
    EXPECT_TRUE (spy.declared.empty());
    // The parent is declared after loose and so is destroyed first; detaching it keeps loose from
    // pointing at a dead object.
    loose.setParent (nullptr);
    EXPECT_TRUE (reports().isEmpty()) << reports();
}

TEST_F (PalvoSDKCustomShaderVariablesTest, TypeNamesMapToTheirClassesAndNothingElse)
{
    using Vector = CustomShaderDynamicVariableVector;
    const std::pair<const char*, const char*> builtIn[] =
    {
        { "bool", "Boolean" }, { "int", "Integer" }, { "float", "Real" }, { "vec2", "Vector2d" },
        { "vec3", "Vector3d(Real)" }, { "vec4", "Vector4d" }, { "ivec2", "IVector2d" }, { "ivec3", "IVector3d" },
        { "ivec4", "IVector4d" }, { "mat3", "Matrix3d" }, { "mat4", "Matrix4d" },
        { "sampler2D", "OwnedPointer(TextureGenerator)" },
    };

    for (auto& [type, cls] : builtIn)
    {
        // Checked before the comparison, because two failed lookups would both be null and compare
        // equal.
        ASSERT_NE (Vector::glslTypeToClass (type), nullptr) << type;
        EXPECT_EQ (Vector::glslTypeToClass (type), zek::findClass (cls)) << type;
    }

    // The match is exact and case-sensitive, so Float is not float. Texture is refused here
    // because it is a struct name, which structTypeToClass handles.
    for (auto* type : { "uint", "Float", "mat2", "samplerCube", "", "Texture" })
        EXPECT_EQ (Vector::glslTypeToClass (type), nullptr) << type;

    // Struct names become owned pointers: Texture and DirectionalMap lead to their generator
    // classes, while Transform2d is wrapped under its own name.
    EXPECT_EQ (Vector::structTypeToClass ("Texture"), zek::findClass ("OwnedPointer(TextureGenerator)"));
    EXPECT_EQ (Vector::structTypeToClass ("DirectionalMap"), zek::findClass ("OwnedPointer(DirectionalMapGenerator)"));
    EXPECT_EQ (Vector::structTypeToClass ("Transform2d"), zek::findClass ("OwnedPointer(Transform2d)"));
    // Rules out that the comparison above passed only because both sides were null.
    EXPECT_NE (Vector::structTypeToClass ("Transform2d"), nullptr);

    // Unknown classes, and names that would say more than a class name, give nothing.
    for (auto* type : { "NoSuchShaderStruct", " Transform2d", "Transform2d),Real(", "Real:value", "", "2d" })
        EXPECT_EQ (Vector::structTypeToClass (type), nullptr) << type;
}

} // namespace
} // namespace palvo
