#pragma once

#include "Zek/Container/DynamicVariableVector.h"

namespace zek
{
class ExecutionContext;
class Percentage;
}

namespace palvo
{

class CueTransport;

//==============================================================================
/** An element with a shader source of its own, whose parameters are derived from that source. */
class ElementWithCustomShaderDynamicVariablesInterface
{
public:
    virtual ~ElementWithCustomShaderDynamicVariablesInterface() = default;

    /** The names of the classes whose snippets the custom source builds on. */
    virtual juce::StringArray getCustomShaderBaseClassNames() const = 0;
    /** Declares the element's dynamic variables to declarator, in order (typically through the
        vector's declareShaderVariables). */
    virtual void declareCustomShaderDynamicVariables (zek::DynamicVariableDeclarator& declarator) = 0;
};

//==============================================================================
/**
    The dynamic variables of an element with a custom shader: the nearest object among its parent and
    the parent's ancestors that implements ElementWithCustomShaderDynamicVariablesInterface (its owner)
    declares them. Created by name as an empty vector. Thread of its object space.

    The variables come from the uniforms of the owner's shader source (declareShaderVariables): each
    uniform becomes a variable of a class chosen from its type, or named by its initialiser, whose
    default is the initialiser's value. The source comes from documents: whatever it holds, what
    cannot be compiled or mapped is reported and declares nothing.
*/
class CustomShaderDynamicVariableVector : public zek::DynamicVariableVector
{
public:
    CustomShaderDynamicVariableVector();

    /** Forwards declarator to the owner; declares nothing without one. */
    void declareDynamicVariables (zek::DynamicVariableDeclarator& declarator) override;

    /** The owner (not owned), or null. */
    ElementWithCustomShaderDynamicVariablesInterface* findOwner() const;

    //==============================================================================
    /** Declares one variable per uniform of the source held by the vector's parent (its first
        variable of class "ShaderSourceCode"), in order: display name the uniform's name made
        friendly, value and default one new object, attribute "identifier" = the uniform's name.
        The source is compiled with "Common.pglsl" as common source and, before it, the snippets of
        the classes the parent names when it is an element with a custom shader. Compilation errors
        and uniforms that cannot be mapped are reported to context; a source that does not compile
        declares nothing, an unmapped uniform is skipped. Nothing without a parent or a source. */
    void declareShaderVariables (zek::DynamicVariableDeclarator& declarator, zek::ExecutionContext& context);
    /** The same, reporting to the current execution context. */
    void declareShaderVariables (zek::DynamicVariableDeclarator& declarator);

    /** The number of variables plus the change counts of their values: it changes whenever a
        variable is added or removed or a value changes. */
    juce::int64 getChangeSignature() const;
    /** The value of the variable named "Intensity" when it is a percentage, else null. */
    zek::Percentage* findIntensity() const;
    /** The first variable value, in order, that is a cue transport, or null. */
    CueTransport* findCueTransport() const;

    /** The class of the variables of a built-in shader type ("float" gives "Real", "sampler2D" an
        owned texture generator); null for any other type name. Case-sensitive. */
    static zek::Class* glslTypeToClass (const juce::String& typeName);
    /** The class of the variables of a struct or interface type: "Texture" and "DirectionalMap" give
        owned pointers to their generators, any other name X the class "OwnedPointer(X)"; null when
        that class is not registered. */
    static zek::Class* structTypeToClass (const juce::String& typeName);

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CustomShaderDynamicVariableVector": base "DynamicVariableVector". */
class CustomShaderDynamicVariableVectorClass
    : public zek::CppClassOf<CustomShaderDynamicVariableVector, CustomShaderDynamicVariableVectorClass>
{ public: CustomShaderDynamicVariableVectorClass(); };

} // namespace palvo
