#pragma once

#include "Graphics/OpenGL/ShaderChainVisitor.h"

namespace graphics
{

//==============================================================================
/**
    A diagnostic: the instance walk of a chain as text, one entry per step, separated by ", ":
    "Pointer(<class> <address in lower-case hexadecimal>)" per object (then "Int(<custom hash>)" for
    a custom interface), "Pointer(<null>)" per missing link, "Int(<count>)" per selection or vector,
    and "Bool(0|1)", "Enum(<element>)", "Int(<value>)" or "Real(<value>)" per static value. It keeps
    a hash of the entries' values of its own, which is not the instance hash (the structure hashes
    are not in it). Nothing on the draw path uses it: it builds text.
*/
class InstanceStringShaderChainVisitor : public ShaderChainVisitor
{
public:
    using ShaderChainVisitor::ShaderChainVisitor;

    void visitObject (zek::Object& object, const ShaderStructure& structure) override;
    void visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object) override;
    void visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection) override;
    void visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector) override;
    void visitValue (const zek::VariableDeclaration* declaration, zek::Object& value) override;

    const juce::String& getText() const noexcept        { return text; }
    juce::uint64 getHash() const noexcept               { return hash; }

private:
    void append (const juce::String& entry, juce::uint64 valueHash);

    juce::String text;
    juce::uint64 hash = 0;
};

} // namespace graphics
