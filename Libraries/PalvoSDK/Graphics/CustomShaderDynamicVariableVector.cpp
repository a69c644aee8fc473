/*
 * Turns the uniforms of an element's shader source into dynamic variables. A request for
 * declarations climbs from the vector to its nearest owner, which can come back through
 * declareShaderVariables. That compiles the common source, then the base snippets, then the
 * element's own source, and walks the resulting globals. Each uniform gets a class from its
 * initialiser or, failing that, from its declared type, and a new object of that class goes to the
 * declarator. The lookups for intensity, cue transport and change signature work on the variables
 * the vector then holds.
 */
#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"

#include "Graphics/Context/ShaderSourceCode.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/DefaultPglslImpl.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"

#include <limits>
#include <memory>

namespace palvo
{

namespace
{
    constexpr const char* commonSourceName = "Common.pglsl";

    /** Whether text is one shader identifier: a struct name becomes part of a class expression, which
        must not be able to say more than "OwnedPointer(name)". */
    bool isShaderIdentifier (const juce::String& text)
    {
        if (text.isEmpty() || juce::CharacterFunctions::isDigit (text[0]))
            return false;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            // The limit of 127 comes first because the letter test alone also accepts letters
            // outside ASCII. "Noise_2" passes, while "Noise(2)" stops at the parenthesis.
            if (c > 127 || ! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_'))
                return false;
        }

        return true;
    }

    /** Passes every report on to another context, counting the errors: the compiler goes on after
        some of its errors (an include it cannot find), and a source with any error declares nothing. */
    class ErrorCountingContext : public zek::ExecutionContext
    {
    public:
        explicit ErrorCountingContext (zek::ExecutionContext& destination) : target (destination) {}

        void enterSection (const juce::String& name) override   { target.enterSection (name); }
        void leaveSection() override                            { target.leaveSection(); }
        void warning (const juce::String& text) override        { target.warning (text); }
        void information (const juce::String& text) override    { target.information (text); }
        void error (const juce::String& text) override          { ++numErrors; target.error (text); }

        int getNumErrors() const noexcept                       { return numErrors; }

    private:
        // Held by reference, so the destination must outlive this context.
        zek::ExecutionContext& target;
        int numErrors = 0;
    };

    /** The class and default State that a uniform's initialiser names, read as State text. */
    struct InitialiserMeaning
    {
        // Null leaves the choice to the uniform's declared type.
        zek::Class* cls = nullptr;
        // Null lets makeValue choose the starting content.
        zek::StatePtr defaultValue;
    };

    // A plain value fills only the default, a bare class name only the class, and Name(argument)
    // both. An initialiser of 0.5 on a float therefore returns a null class, and the caller takes
    // "Real" from the type table and loads 0.5 into it.
    InitialiserMeaning readInitialiser (zek::ExecutionContext& context, const juce::String& text, const juce::String& name)
    {
        InitialiserMeaning meaning;
        auto state = zek::State::readFromText (context, text, "Default value of " + name);

        // Unreadable text gives an empty meaning, not a failure: the uniform is still declared
        // from its type, without a default from the source.
        if (state == nullptr)
            return meaning;

        if (state->getType() != zek::State::Type::classExpression)
        {
            meaning.defaultValue = state;
            return meaning;
        }

        auto* expression = state->getClassExpressionValue();
        const auto kind = expression != nullptr ? expression->getKind() : zek::ClassExpression::Kind::none;

        if (kind == zek::ClassExpression::Kind::plain)
        {
            meaning.cls = zek::findClass (expression->getName());
        }
        else if (kind == zek::ClassExpression::Kind::templateInstance)
        {
            // Name(argument): the class of the name, with the argument as its default value.
            meaning.cls = zek::findClass (expression->getName());
            meaning.defaultValue = expression->getParameters();
        }
        else
        {
            // Only reported; the empty meaning sends the caller back to the declared type.
            context.error ("Unrecognized class expression '" + text + "' for " + name);
        }

        return meaning;
    }

    /** A new object of cls (no parent) for one uniform, holding its default: the default State when
        there is one; else an unbounded transport, or the default implementation of an owned
        pointer's target. Null when cls makes nothing. */
    std::unique_ptr<zek::Object> makeValue (zek::Class& cls, zek::ExecutionContext& context, const zek::StatePtr& defaultValue)
    {
        std::unique_ptr<zek::Object> value (cls.createObject());

        if (value == nullptr)
            return value;

        // A given State takes precedence, so a transport or owned pointer with an initialiser is
        // not overwritten by the built-in defaults below.
        if (defaultValue != nullptr)
        {
            zek::loadObjectFromState (*value, context, defaultValue, false);
        }
        else if (auto* transport = dynamic_cast<StandalonePlayableCueTransport*> (value.get()))
        {
            transport->length.setValue (std::numeric_limits<double>::max(), zek::Notify::no);
        }
        else if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (value.get()))
        {
            // The result is ignored on purpose of the contract: a pointer whose target names no
            // default implementation stays empty and is still declared.
            fillWithDefaultPglslImpl (*pointer);
        }

        return value;
    }
}

CustomShaderDynamicVariableVector::CustomShaderDynamicVariableVector()
{
    // The static class can be null outside the library's lifetime; the object then keeps the class
    // its base constructor left it with.
    if (auto* cls = getStaticClass())
        setClass (cls);
}

ElementWithCustomShaderDynamicVariablesInterface* CustomShaderDynamicVariableVector::findOwner() const
{
    // The search starts at the parent, so the vector never finds itself, and the nearest match
    // wins when such elements are nested.
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* owner = dynamic_cast<ElementWithCustomShaderDynamicVariablesInterface*> (o))
            return owner;

    return nullptr;
}

void CustomShaderDynamicVariableVector::declareDynamicVariables (zek::DynamicVariableDeclarator& declarator)
{
    // A vector outside such an element (a class's default instance, one not placed yet) has nothing
    // to declare.
    if (auto* owner = findOwner())
        owner->declareCustomShaderDynamicVariables (declarator);
}

//==============================================================================
void CustomShaderDynamicVariableVector::declareShaderVariables (zek::DynamicVariableDeclarator& declarator)
{
    declareShaderVariables (declarator, zek::getCurrentExecutionContext());
}

void CustomShaderDynamicVariableVector::declareShaderVariables (zek::DynamicVariableDeclarator& declarator,
                                                                zek::ExecutionContext& context)
{
    // Only the direct parent counts here, unlike findOwner, which climbs further. The parent need
    // not implement the interface; without it there are simply no base snippets.
    auto* owner = getParent();

    if (owner == nullptr)
        return;

    auto* source = dynamic_cast<zek::StringObject*> (owner->findVariableOfClass (zek::findClass ("ShaderSourceCode")));

    if (source == nullptr)
        return;

    // Declared before the library that reports to it, so it is destroyed after it. Mapping errors
    // further down go straight to context and stay out of the count.
    ErrorCountingContext compilerContext (context);
    pglsl::SourceLibrary library (compilerContext);

    if (auto* resources = GraphicsStandardResources::getStaticClass())
    {
        library.addSource (commonSourceName, pglsl::getShaderIncludeSource (*resources, commonSourceName).toStdString());
        library.setCommonSource (commonSourceName);
    }

    // The snippets the custom source builds on: their structs become type names of the source. One
    // that fails is reported by the compiler and is simply missing afterwards.
    if (auto* custom = dynamic_cast<ElementWithCustomShaderDynamicVariablesInterface*> (owner))
    {
        for (auto& className : custom->getCustomShaderBaseClassNames())
        {
            auto* cls = zek::findClass (className);

            if (cls == nullptr)
                continue;

            const auto fileName = className + ".pglsl";

            // The lookup is made for its effect, and its result is dropped: the snippet has to be
            // compiled before the custom source that uses its structs.
            if (library.addSource (fileName.toStdString(), cls->getStringAttribute ("shaderSourceCode", {}).toStdString()))
                library.findSource (fileName);
        }
    }

    // An owner sitting directly under a class is that class's default instance, so it gets a fixed
    // name instead of an object path.
    auto sourceName = dynamic_cast<zek::Class*> (owner->getParent()) != nullptr ? juce::String ("Class default")
                                                                                : Element::getObjectPath (*owner);

    // The name is the key for both addSource and findSource, so it must not be empty.
    if (sourceName.isEmpty())
        sourceName = owner->getClassName();

    if (! library.addSource (sourceName.toStdString(), source->getValue().toStdString()))
        return;

    // Only errors raised while this source is looked up count against it. If a broken snippet
    // already left the count at 2, a clean compile keeps it at 2 and goes on; a rise to 3 declares
    // nothing.
    const auto errorsBefore = compilerContext.getNumErrors();
    auto* compiled = library.findSource (sourceName);

    if (compiled == nullptr || compilerContext.getNumErrors() != errorsBefore)
        return;

    auto& globals = compiled->globals;

    for (size_t i = 0; i < globals.getNumVariables(); ++i)
    {
        if (! globals.isVariableUniform (i))
            continue;

        const juce::String name (globals.getVariableName (i));
        const int kind = globals.getVariableKind (i);

        // From here on a failure costs only the one uniform: it is reported and the loop
        // continues, so the others keep their order.
        if (kind < 0 || kind > 3)
        {
            context.error ("Unrecognized glsl variable type for " + name);
            continue;
        }

        InitialiserMeaning meaning;
        const juce::String initialiser (globals.getVariableInitializerText (i));

        if (initialiser.isNotEmpty())
            meaning = readInitialiser (context, initialiser, name);

        if (meaning.cls == nullptr)
        {
            const juce::String typeName (globals.getVariableTypeName (i));
            // Kinds 0 and 1 are looked up as built-in types, 2 and 3 as struct types. A vec3
            // without a class in its initialiser becomes "Vector3d(Real)".
            meaning.cls = kind <= 1 ? glslTypeToClass (typeName) : structTypeToClass (typeName);
        }

        if (meaning.cls == nullptr)
        {
            context.error ("Could not find class for variable " + name);
            continue;
        }

        // The object stays owned by this loop and is destroyed at the end of the iteration, after
        // declare has received it as both value and default.
        auto value = makeValue (*meaning.cls, context, meaning.defaultValue);

        if (value == nullptr)
        {
            context.error ("Could not find class for variable " + name);
            continue;
        }

        // The display name is altered by makeFriendlyName, so the exact uniform name is kept in
        // this attribute.
        const zek::DynamicVariableAttributes attributes { { "identifier", zek::makeState (name) } };
        declarator.declare (zek::makeFriendlyName (name, true), *value, value.get(), attributes);
    }
}

//==============================================================================
juce::int64 CustomShaderDynamicVariableVector::getChangeSignature() const
{
    const auto& elements = getElements();
    // Three variables whose values have changed 2, 0 and 5 times give 3 + 7 = 10, and one more
    // change gives 11. A variable without a value still counts through the size.
    auto signature = (juce::int64) elements.size();

    for (auto* element : elements)
        if (auto* variable = dynamic_cast<zek::DynamicVariable*> (element))
            if (auto* value = variable->getValue())
                signature += value->getNumChanges();

    return signature;
}

zek::Percentage* CustomShaderDynamicVariableVector::findIntensity() const
{
    const auto index = indexOfName ("Intensity");

    if (index < 0)
        return nullptr;

    // The test for a negative index must come first, since the cast would turn -1 into a huge
    // index.
    auto* variable = dynamic_cast<zek::DynamicVariable*> (getElements()[(size_t) index]);
    return variable != nullptr ? dynamic_cast<zek::Percentage*> (variable->getValue()) : nullptr;
}

CueTransport* CustomShaderDynamicVariableVector::findCueTransport() const
{
    // A variable without a value casts to null and is passed over.
    for (auto* element : getElements())
        if (auto* variable = dynamic_cast<zek::DynamicVariable*> (element))
            if (auto* transport = dynamic_cast<CueTransport*> (variable->getValue()))
                return transport;

    return nullptr;
}

//==============================================================================
zek::Class* CustomShaderDynamicVariableVector::glslTypeToClass (const juce::String& typeName)
{
    // A type missing from this table, such as mat2, yields null, and the caller then reports the
    // uniform and skips it.
    static constexpr std::pair<const char*, const char*> classes[] =
    {
        { "bool", "Boolean" }, { "int", "Integer" }, { "float", "Real" },
        { "vec2", "Vector2d" }, { "vec3", "Vector3d(Real)" }, { "vec4", "Vector4d" },
        { "ivec2", "IVector2d" }, { "ivec3", "IVector3d" }, { "ivec4", "IVector4d" },
        { "mat3", "Matrix3d" }, { "mat4", "Matrix4d" },
        { "sampler2D", "OwnedPointer(TextureGenerator)" },
    };

    for (auto& [type, cls] : classes)
        if (typeName == type)
            return zek::findClass (cls);

    return nullptr;
}

zek::Class* CustomShaderDynamicVariableVector::structTypeToClass (const juce::String& typeName)
{
    // These two names are handled before the general rule because their target classes carry a
    // different name from the shader type.
    if (typeName == "Texture")
        return zek::findClass ("OwnedPointer(TextureGenerator)");

    if (typeName == "DirectionalMap")
        return zek::findClass ("OwnedPointer(DirectionalMapGenerator)");

    // The name comes from the shader source, so it is checked before being joined into a class
    // expression. "Noise" becomes "OwnedPointer(Noise)", while an empty name or "2d" gives null.
    if (! isShaderIdentifier (typeName))
        return nullptr;

    return zek::findClass ("OwnedPointer(" + typeName + ")");
}

PALVO_DEFINE_STATIC_CLASS (CustomShaderDynamicVariableVector)

CustomShaderDynamicVariableVectorClass::CustomShaderDynamicVariableVectorClass()
    : CppClassOf ({ "DynamicVariableVector", false })
{
}

} // namespace palvo
