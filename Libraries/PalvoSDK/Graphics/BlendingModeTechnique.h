#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace graphics
{
class FrameBuffer;
class GraphicsContext;
}

namespace palvo
{

class BlendFragmentShader;

//==============================================================================
/**
    Carries out one blending mode on the graphics card for one draw: it puts the context into its
    blending state and hands the renderer the top-level fragment shader of the draw, into which the
    renderer plugs the draw's colour shader. The renderer calls apply, then getFragmentShader, then
    (after the draw) finish; releaseContextObjects once, before the technique goes. Its class carries
    the snippet every technique's snippet implements. Rendering thread.
*/
class BlendingModeTechnique : public zek::Object
{
public:
    BlendingModeTechnique();
    ~BlendingModeTechnique() override;

    /** Sets the context's blending state for one draw into frameBuffer (null: the context's default
        frame buffer) and prepares the shader getFragmentShader returns. */
    virtual void apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer) = 0;
    /** Undoes apply after the draw; nothing by default. */
    virtual void finish (graphics::GraphicsContext& context);
    /** The draw's top-level fragment shader, owned by the technique. */
    virtual BlendFragmentShader* getFragmentShader() = 0;
    /** Frees what the technique holds on context; nothing by default. */
    virtual void releaseContextObjects (graphics::GraphicsContext& context);

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The name of the technique class that carries out a blending mode (a BlendingMode value):
    "ReplaceBlendingModeTechnique" for "replace", "NormalBlendingModeTechnique" for "normal" and so
    on, each mode's name capitalised before "BlendingModeTechnique"; null for "passThrough" and for
    any value outside 1 to 29. */
const char* getBlendingModeTechniqueClassName (int mode) noexcept;

/** The meta-class "BlendingModeTechnique": abstract, base "Object", the technique snippet. */
class BlendingModeTechniqueClass : public ShaderClassOf<BlendingModeTechnique, BlendingModeTechniqueClass>
{ public: BlendingModeTechniqueClass(); };

} // namespace palvo
