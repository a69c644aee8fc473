#pragma once

#include "Zek/Container/DynamicVariableVector.h"

namespace palvo
{

//==============================================================================
/** An element with a shader source of its own, whose parameters are derived from that source. */
class ElementWithCustomShaderDynamicVariablesInterface
{
public:
    virtual ~ElementWithCustomShaderDynamicVariablesInterface() = default;

    /** The names of the classes whose snippets the custom source builds on. */
    virtual juce::StringArray getCustomShaderBaseClassNames() const = 0;
    /** Declares the element's dynamic variables to declarator, in order. */
    virtual void declareCustomShaderDynamicVariables (zek::DynamicVariableDeclarator& declarator) = 0;
};

//==============================================================================
/**
    The dynamic variables of an element with a custom shader: the nearest object among its parent and
    the parent's ancestors that implements ElementWithCustomShaderDynamicVariablesInterface (its owner)
    declares them. Created by name as an empty vector. Thread of its object space.
*/
class CustomShaderDynamicVariableVector : public zek::DynamicVariableVector
{
public:
    CustomShaderDynamicVariableVector();

    /** Forwards declarator to the owner; declares nothing without one. */
    void declareDynamicVariables (zek::DynamicVariableDeclarator& declarator) override;

    /** The owner (not owned), or null. */
    ElementWithCustomShaderDynamicVariablesInterface* findOwner() const;

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CustomShaderDynamicVariableVector": base "DynamicVariableVector". */
class CustomShaderDynamicVariableVectorClass
    : public zek::CppClassOf<CustomShaderDynamicVariableVector, CustomShaderDynamicVariableVectorClass>
{ public: CustomShaderDynamicVariableVectorClass(); };

} // namespace palvo
