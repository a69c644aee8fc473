#pragma once

#include "Graphics/OpenGL/ShaderHashShaderChainVisitor.h"

namespace zek
{
class BufferArray;
}

namespace graphics
{

//==============================================================================
/**
    The shader hash's walk with the address of every object folded in first: two draws share an
    instance hash only when they draw the very same objects with the same static values. A cycle
    fails the walk without a report (the instance hash is then 0).
*/
class InstanceHashShaderChainVisitor : public ShaderHashShaderChainVisitor
{
public:
    using ShaderHashShaderChainVisitor::ShaderHashShaderChainVisitor;

    void visitObject (zek::Object& object, const ShaderStructure& structure) override;
    bool acceptsCycles() const override                 { return true; }
};

/** The key of a draw's program instance: the globals object's address, the settings' constant
    folding, the instance walks of the vertex, geometry and fragment roots (a null hash for a missing
    root), then the number of transform-feedback outputs and the hash of each output's layout name.
    0 when a walk failed. Computed at every draw: it walks recorded positions and builds no text. */
juce::uint64 computeInstanceHash (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                  ShaderStructureCache& cache, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                  zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals);

/** The same with the settings of a graphics context. */
juce::uint64 computeInstanceHash (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                  ShaderStructureCache& cache, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                  zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals);

} // namespace graphics
