#pragma once

#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetParameters.h"

namespace graphics
{

//==============================================================================
/**
    A colour attachment of a frame buffer: after the four common variables, its components, its
    pixel type and whether its colours are stored with premultiplied alpha.
*/
class ColorRenderTargetParameters : public RenderTargetParameters
{
public:
    /** A buffer of 8-bit clamped colour without alpha, premultiplied, bottom to top, face positiveX. */
    ColorRenderTargetParameters();
    ColorRenderTargetParameters (juce::int64 targetType, juce::int64 components, juce::int64 pixelType,
                                 bool premultipliedAlpha, bool bottomToTop, juce::int64 face);

    PixelComponents components;
    PixelType type;
    zek::Boolean premultipliedAlpha;

    std::unique_ptr<PixelFormat> toPixelFormat() const override;
};

/** The meta-class "ColorRenderTargetParameters" (base "RenderTargetParameters"). */
class ColorRenderTargetParametersClass : public zek::CppClassOf<ColorRenderTargetParameters, ColorRenderTargetParametersClass>
{
public:
    ColorRenderTargetParametersClass();
};

} // namespace graphics
