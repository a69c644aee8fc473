// The instance hash: the shader hashes of a draw's roots with the identity of every object, the
// globals, the constant folding and the transform-feedback outputs.

#include "Graphics/OpenGL/InstanceHashShaderChainVisitor.h"

#include "Graphics/OpenGL/ShaderHashing.h"
#include "Zek/Standard/BufferArray.h"

namespace graphics
{

// The address goes in before the inherited walk, so two objects of identical structure and values
// still give different hashes. Being built on addresses, the hash means something only within this
// process and while the objects live.
void InstanceHashShaderChainVisitor::visitObject (zek::Object& object, const ShaderStructure& structure)
{
    combine (shaderhash::hashOfAddress (&object));
    ShaderHashShaderChainVisitor::visitObject (object, structure);
}

juce::uint64 computeInstanceHash (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                  ShaderStructureCache& cache, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                  zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals)
{
    juce::uint64 seed = 0;
    shaderhash::combine (seed, shaderhash::hashOfAddress (globals));
    shaderhash::combine (seed, shaderhash::hashOfByte (settings.constantFolding ? 1 : 0));

    // The visitor folds into seed itself, so its walks and the direct combines around them build
    // one value.
    InstanceHashShaderChainVisitor visitor (settings, library, cache, seed);
    visitor.visit (vertexRoot);
    // The marker for a missing root keeps the positions apart: without it, an object given as
    // geometry root alone and the same object given as fragment root alone would fold in the same
    // sequence.
    for (auto* root : { geometryRoot, fragmentRoot })
    {
        if (root != nullptr)
            visitor.visit (*root);
        else
            shaderhash::combine (seed, shaderhash::nullHash);
    }

    // Checked once after all the roots; a failed walk may have covered only part of a chain, so
    // the partial seed is discarded.
    if (visitor.hasFailed())
        return 0;

    // No array and an empty array both count as 0 and so give the same hash.
    const int outputs = feedbackOutputs != nullptr ? feedbackOutputs->getNumElements() : 0;
    shaderhash::combine (seed, shaderhash::hashOf ((juce::uint64) outputs));
    for (int i = 0; i < outputs; ++i)
    {
        // A missing element (none in a well-formed array) hashes as an empty name.
        auto* output = feedbackOutputs->getTypedElement (i);
        shaderhash::combineValue (seed, output != nullptr ? shaderhash::hashText (output->layout.name.getValue()) : 0);
    }
    return seed;
}

juce::uint64 computeInstanceHash (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                  ShaderStructureCache& cache, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                  zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals)
{
    return computeInstanceHash (ShaderChainSettings::fromContext (context), library, cache, vertexRoot, geometryRoot,
                                fragmentRoot, feedbackOutputs, globals);
}

} // namespace graphics
