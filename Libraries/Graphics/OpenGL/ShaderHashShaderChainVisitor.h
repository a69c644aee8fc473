#pragma once

#include "Graphics/OpenGL/ShaderChainVisitor.h"

namespace graphics
{

//==============================================================================
/**
    Folds into a seed what of a chain shapes the generated GLSL: each object's structure hash and
    custom hash, the number of elements of each selection and vector (inactive ones included), each
    static value, and a null hash for each missing link. Uniform values and the identity of the
    objects are left out, so that other objects of the same classes and constants share a shader.

    The seed is borrowed and must outlive the visitor. A cycle is reported and fails the walk; the
    seed then holds what was folded so far.
*/
class ShaderHashShaderChainVisitor : public ShaderChainVisitor
{
public:
    ShaderHashShaderChainVisitor (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                  ShaderStructureCache& cache, juce::uint64& seed);

    void visitObject (zek::Object& object, const ShaderStructure& structure) override;
    void visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object) override;
    void visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection) override;
    void visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector) override;
    void visitValue (const zek::VariableDeclaration* declaration, zek::Object& value) override;

    /** The hash of a static value (Boolean: one byte; Enumeration: its 64-bit value; Integer: its
        value sign-extended to 64 bits; Real: its 8 bytes, -0.0 as 0.0); false for any other value,
        which adds nothing. */
    static bool hashValue (zek::Object& value, juce::uint64& hash);

protected:
    void combine (juce::uint64 hash) noexcept;

private:
    juce::uint64& seed;
};

/** The shader hash of a stage root: seed 0, the walk of its chain. The walk's failure is not
    consulted here; building the signature reports it. */
juce::uint64 computeShaderHash (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                ShaderStructureCache& cache, zek::Object& root);

/** The same with the settings of a graphics context. */
juce::uint64 computeShaderHash (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                ShaderStructureCache& cache, zek::Object& root);

} // namespace graphics
