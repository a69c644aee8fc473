#include "Graphics/Type/DepthRenderTargetParameters.h"

namespace graphics
{

DepthRenderTargetParameters::DepthRenderTargetParameters()
    : DepthRenderTargetParameters (RenderTargetType::buffer, DepthPixelType::clamped24Bits, true, CubeFace::positiveX)
{
}

DepthRenderTargetParameters::DepthRenderTargetParameters (juce::int64 initialTargetType, juce::int64 initialDepthPixelType,
                                                          bool initialBottomToTop, juce::int64 initialFace)
    : RenderTargetParameters (DepthRenderTargetParametersClass::getInstance(), initialTargetType, initialBottomToTop,
                              initialFace),
      type (initialDepthPixelType)
{
    type.setParent (this);
}

DepthRenderTargetParametersClass::DepthRenderTargetParametersClass()
    : CppClassOf ({ "RenderTargetParameters", false, {},
                    { ZEK_VARIABLE (DepthRenderTargetParameters, type, "DepthPixelType", false,
                                    { { "default", "\"clamped24Bits\"" } }) } })
{
}

} // namespace graphics
