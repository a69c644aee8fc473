#pragma once

#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/RenderTargetParameters.h"

namespace graphics
{

//==============================================================================
/**
    A depth attachment of a frame buffer: after the four common variables, its depth format. New
    instances made through the class hold clamped24Bits (the declared default), although a bare
    DepthPixelType starts at clamped16Bits.
*/
class DepthRenderTargetParameters : public RenderTargetParameters
{
public:
    /** A buffer of 24-bit clamped depth, bottom to top, face positiveX. */
    DepthRenderTargetParameters();
    DepthRenderTargetParameters (juce::int64 targetType, juce::int64 depthPixelType, bool bottomToTop, juce::int64 face);

    DepthPixelType type;

    std::unique_ptr<PixelFormat> toPixelFormat() const override;
};

/** The meta-class "DepthRenderTargetParameters" (base "RenderTargetParameters"). */
class DepthRenderTargetParametersClass : public zek::CppClassOf<DepthRenderTargetParameters, DepthRenderTargetParametersClass>
{
public:
    DepthRenderTargetParametersClass();
};

} // namespace graphics
