#pragma once

#include <juce_core/juce_core.h>

namespace palvo
{

class FragmentColorShader;
class Geometry;
class GraphicsRenderer;
class PipelineRenderer;
class SceneTarget;
class TextureGenerationResult;
class TextureRenderer;
class VideoRasterizer;

//==============================================================================
/**
    The strategy handed to every layer draw: it answers what the pass admits (2D content, 3D
    content, a given scene target, lights, nested compositions, the pipeline's channels) and performs
    the final texture and geometry draws. One tree is walked several times a frame, once per consumer
    (a composition's camera pass, a content map's rasterizer, the preload, the pipeline's channel
    walk, the 3D helpers), each walk drawing what its interpreter admits.

    Interpreters are built on the stack of the code that runs the pass, live for that pass only and
    hold a few pointers and flags: none allocates. Not reflected. Rendering thread.
*/
class LayerInterpreter
{
public:
    virtual ~LayerInterpreter() = default;

    /** The pipeline renderer on whose behalf the pass runs, or null. */
    virtual PipelineRenderer* getPipelineRenderer() const = 0;
    /** The video rasterizer whose picture is being drawn, or null. */
    virtual VideoRasterizer* getVideoRasterizer() const = 0;
    /** Whether 2D content (texture and shape layers, layer-based off-screen passes) is drawn. */
    virtual bool renders2d() const = 0;
    /** Whether a texture renderer aimed at target is drawn in this pass. */
    virtual bool rendersTarget (SceneTarget& target) const = 0;
    /** Draws the finished texture of a leaf texture renderer; whether it was drawn. */
    virtual bool renderTexture (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                                const TextureGenerationResult& result, double opacityFactor) = 0;
    /** In a pass that draws no 2D content, whether a texture layer whose generator is a composition
        has that composition's layers walked in place with this interpreter. True here. */
    virtual bool entersNestedCompos() const         { return true; }
    /** Whether 3D content (geometry layers, 3D texture renderers) is drawn. */
    virtual bool renders3d() const = 0;
    /** Whether collected lights are kept out of the graphics renderer. False here. */
    virtual bool skipsLights() const                { return false; }
    /** Whether the pass writes depth only: content is drawn, helpers are not registered. False here. */
    virtual bool isDepthOnly() const                { return false; }
    /**
        Draws one geometry; whether it was drawn. Here: nothing, and false, when the pass draws no 3D
        content or primitiveKind is the GeometryType `volume` (5); else the geometry draws itself
        with shader (may be null) in primitiveKind, instanceCount instances (one instance: by side, a
        SurfaceSide value, for triangles), inside the renderer's camera: a renderer that is not
        inside it enters it for the draw and leaves it after; one already inside stays so.
    */
    virtual bool renderGeometry (GraphicsRenderer& graphicsRenderer, Geometry& geometry, juce::int64 primitiveKind,
                                 FragmentColorShader* shader, int instanceCount, int side);
    /** Whether the walk fills the pipeline's channels. False here. */
    virtual bool fillsChannels() const              { return false; }

protected:
    /** The draw of the compo and preload kinds: the leaf renderer's blending mode pushed (pass-through
        counts as normal), its texture drawn at opacityFactor, the mode popped; true. */
    static bool renderTextureDirectly (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                                       const TextureGenerationResult& result, double opacityFactor);
};

} // namespace palvo
