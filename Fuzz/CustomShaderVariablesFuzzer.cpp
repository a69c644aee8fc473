// Feeds arbitrary text as the shader source of an element with a custom shader, as a document could
// hold it, and derives the element's dynamic variables from it. The source builds on the texture
// and directional-map snippets, as such elements do. Whatever the text says, nothing reads out of
// bounds or leaks; the fuzzer traps when a declaration has no name or no identifier, when its
// default is not its value, or when the vector does not end up with exactly what was declared.

#include "SdkFuzzSupport.h"

#include "Graphics/Context/ShaderSourceCode.h"
#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"

#include <cstdlib>

namespace
{
    /** An element with a custom shader: its source and its variables, declared from the source. */
    class FuzzedCustomShaderOwner : public zek::Object,
                                    public palvo::ElementWithCustomShaderDynamicVariablesInterface
    {
    public:
        FuzzedCustomShaderOwner()
        {
            source.setParent (this);
            variables.setParent (this);
        }

        juce::StringArray getCustomShaderBaseClassNames() const override   { return { "Texture", "DirectionalMap" }; }

        void declareCustomShaderDynamicVariables (zek::DynamicVariableDeclarator& declarator) override
        {
            zek::ToStringExecutionContext context;
            variables.declareShaderVariables (declarator, context);
        }

        graphics::ShaderSourceCode source;
        palvo::CustomShaderDynamicVariableVector variables;
    };

    class FuzzedCustomShaderOwnerClass : public zek::CppClassOf<FuzzedCustomShaderOwner, FuzzedCustomShaderOwnerClass>
    {
    public:
        FuzzedCustomShaderOwnerClass()
            : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (FuzzedCustomShaderOwner, source, "ShaderSourceCode", false) } }) {}
    };

    class FuzzedCustomShaderLibrary : public zek::Library
    {
    public:
        FuzzedCustomShaderLibrary()             { addRegistrations (rows); }
        ~FuzzedCustomShaderLibrary() override   { removeRegistrations (rows); }
        juce::String getLibraryName() const override    { return "CustomShaderVariablesFuzzer"; }

    private:
        static constexpr zek::LibraryRegistration rows[] =
        {
            zek::registerClass<FuzzedCustomShaderOwnerClass> ("FuzzedCustomShaderOwner"),
        };
    };

    /** Checks each declaration as it comes. */
    struct CheckingDeclarator : zek::DynamicVariableDeclarator
    {
        void declare (const juce::String& name, const zek::Object& value, const zek::Object* defaultValue,
                      const zek::DynamicVariableAttributes& attributes) override
        {
            if (name.isEmpty() || defaultValue != &value || attributes.size() != 1 || attributes[0].first != "identifier"
                 || attributes[0].second == nullptr || attributes[0].second->getString().isEmpty())
                std::abort();

            ++numDeclared;
        }

        int numDeclared = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool registered = []
    {
        palvo::fuzz::initialiseSdkObjectModelOnce();
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FuzzedCustomShaderLibrary>());
        return true;
    }();
    juce::ignoreUnused (registered);

    // A source of a few pages shows everything a longer one would.
    const auto text = zek::fuzz::inputAsText (data, size, 1u << 14);

    if (! text.has_value())
        return 0;

    auto* cls = zek::findClass ("FuzzedCustomShaderOwner");

    if (cls == nullptr)
        std::abort();

    palvo::fuzz::ObjectHandle made (cls->createObject());
    auto* owner = dynamic_cast<FuzzedCustomShaderOwner*> (made.get());

    if (owner == nullptr)
        std::abort();

    owner->source.setValue (*text, zek::Notify::no);

    CheckingDeclarator checking;
    owner->variables.declareDynamicVariables (checking);

    // The vector rebuilt from the same source holds what was declared.
    owner->variables.updateDynamicVariables();

    if (owner->variables.size() != checking.numDeclared)
        std::abort();

    owner->variables.getChangeSignature();
    owner->variables.findIntensity();
    owner->variables.findCueTransport();
    return 0;
}
