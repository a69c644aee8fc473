// The shader hash: what of a chain decides the GLSL of its stage, and nothing that only changes
// uniform values or which objects are drawn.

#include "Graphics/OpenGL/ShaderHashShaderChainVisitor.h"

#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/OpenGL/ShaderHashing.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

namespace graphics
{

ShaderHashShaderChainVisitor::ShaderHashShaderChainVisitor (const ShaderChainSettings& s, pglsl::SourceLibrary& l,
                                                            ShaderStructureCache& c, juce::uint64& seedToFold)
    : ShaderChainVisitor (s, l, c), seed (seedToFold)
{
}

void ShaderHashShaderChainVisitor::combine (juce::uint64 hash) noexcept
{
    // The result depends on the order of the calls, so the same parts met in another order give
    // another hash.
    shaderhash::combine (seed, hash);
}

void ShaderHashShaderChainVisitor::visitObject (zek::Object& object, const ShaderStructure& structure)
{
    // Folded before the members, so that what an object is precedes what it holds.
    combine (shaderhash::hashOf (structure.hash));
    // The flag spares other objects the cast; an object that is flagged but lacks the interface
    // adds nothing here.
    if (structure.custom)
        if (auto* custom = dynamic_cast<CustomShaderInterface*> (&object))
            combine (shaderhash::hashOf (custom->customHash));
    ShaderChainVisitor::visitObject (object, structure);
}

void ShaderHashShaderChainVisitor::visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object)
{
    // The null hash keeps the place of the missing link: the links (null, X) and (X, null) fold
    // the same parts in a different order and so get different hashes.
    if (object == nullptr)
        combine (shaderhash::nullHash);
    else
        ShaderChainVisitor::visitPointer (declaration, object);
}

void ShaderHashShaderChainVisitor::visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection)
{
    // The count marks where a list ends. Selections of one and two objects fold 1, a, 2, b, c,
    // while two and one fold 2, a, b, 1, c; without the counts both would fold a, b, c.
    combine (shaderhash::hashOf ((juce::uint64) selection.getNumSelected()));
    ShaderChainVisitor::visitSelection (declaration, selection);
}

void ShaderHashShaderChainVisitor::visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector)
{
    // The count includes the inactive elements that the walk skips.
    combine (shaderhash::hashOf ((juce::uint64) vector.getNumElements()));
    // A vector of three elements with one inactive thus folds the count 3 and then only two
    // elements.
    ShaderChainVisitor::visitVector (declaration, vector);
}

void ShaderHashShaderChainVisitor::visitValue (const zek::VariableDeclaration*, zek::Object& value)
{
    juce::uint64 hash = 0;
    // A value of another type leaves the seed untouched, so changing it does not ask for a new
    // shader.
    if (hashValue (value, hash))
        combine (hash);
}

bool ShaderHashShaderChainVisitor::hashValue (zek::Object& value, juce::uint64& hash)
{
    // The first matching type decides. A Boolean feeds one byte and the others eight, so true and
    // the Integer 1 are hashed over different bytes; the Integer -1 is sign-extended to eight
    // bytes of 0xff.
    if (auto* boolean = dynamic_cast<zek::Boolean*> (&value))
        hash = shaderhash::hashOfByte (boolean->getValue() ? 1 : 0);
    else if (auto* enumeration = dynamic_cast<zek::Enumeration*> (&value))
        hash = shaderhash::hashOf ((juce::uint64) enumeration->getValue());
    else if (auto* integer = dynamic_cast<zek::Integer*> (&value))
        hash = shaderhash::hashOf ((juce::uint64) (juce::int64) integer->getValue());
    else if (auto* real = dynamic_cast<zek::Real*> (&value))
        hash = shaderhash::hashOfReal (real->getValue());
    else
        return false;
    return true;
}

juce::uint64 computeShaderHash (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                ShaderStructureCache& cache, zek::Object& root)
{
    // Starts afresh for each root, so the hash does not depend on stages hashed before. It is
    // declared before the visitor, which holds a reference to it.
    juce::uint64 seed = 0;
    ShaderHashShaderChainVisitor visitor (settings, library, cache, seed);
    visitor.visit (root);
    return seed;
}

juce::uint64 computeShaderHash (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                ShaderStructureCache& cache, zek::Object& root)
{
    // Both overloads share one walk, so equal settings give equal hashes whichever is called.
    return computeShaderHash (ShaderChainSettings::fromContext (context), library, cache, root);
}

} // namespace graphics
