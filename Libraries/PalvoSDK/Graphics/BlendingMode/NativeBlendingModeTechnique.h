#pragma once

#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"

namespace palvo
{

//==============================================================================
/** The six values of a fixed-function blending function: equations are graphics::BlendingEquation
    values, factors graphics::BlendingFactor values. */
struct BlendingFunction
{
    int rgbEquation = graphics::BlendingEquation::add;
    int alphaEquation = graphics::BlendingEquation::add;
    int rgbSourceFactor = graphics::BlendingFactor::zero;
    int rgbDestinationFactor = graphics::BlendingFactor::zero;
    int alphaSourceFactor = graphics::BlendingFactor::one;
    int alphaDestinationFactor = graphics::BlendingFactor::oneMinusSourceAlpha;
};

//==============================================================================
/**
    A blending mode done by the fixed-function blender with fixed factors, fed by a blend shader
    that shapes the source for them; no copy of the target is made and no state kept. apply starts
    from the defaults (both equations "add", alpha factors "one" and "oneMinusSourceAlpha"), lets
    getBlendingFunction set what the mode needs (every mode sets both RGB factors) and turns
    blending on with the result; the frame buffer does not matter. Abstract
    ("BlendingModeTechnique"); its class carries the interface snippet. Rendering thread.
*/
class NativeBlendingModeTechnique : public BlendingModeTechnique
{
public:
    NativeBlendingModeTechnique();
    ~NativeBlendingModeTechnique() override;

    void apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer) override;

    /** Sets the values of function the mode needs; function holds the defaults on entry. */
    virtual void getBlendingFunction (BlendingFunction& function) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NativeBlendingModeTechnique": abstract, base "BlendingModeTechnique". */
class NativeBlendingModeTechniqueClass : public zek::CppClassOf<NativeBlendingModeTechnique, NativeBlendingModeTechniqueClass>
{ public: NativeBlendingModeTechniqueClass(); };

//==============================================================================
/** A native technique whose blend shader is a member of type ShaderType, with the technique as
    its parent; getFragmentShader gives it. */
template <class ShaderType>
class NativeBlendingModeTechniqueWithShader : public NativeBlendingModeTechnique
{
public:
    NativeBlendingModeTechniqueWithShader()     { shader.setParent (this); }

    BlendFragmentShader* getFragmentShader() override    { return &shader; }

private:
    ShaderType shader;
};

} // namespace palvo
