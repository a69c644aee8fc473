/*
 * Describes one depth attachment and translates it into a PixelFormat. The depth type selects the
 * component type, and the orientation is the one flag that can be set.
 * FrameBufferParameters::addRenderTarget does the reverse mapping, so the two switches must change
 * together.
 */
#include "Graphics/Type/DepthRenderTargetParameters.h"

#include "Graphics/Type/PixelFormat.h"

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
    // The base constructor does not know this member, so it is parented here.
    type.setParent (this);
}

std::unique_ptr<PixelFormat> DepthRenderTargetParameters::toPixelFormat() const
{
    // Serves clamped24Bits, which has no case below, and a value that matches none.
    juce::int64 componentType = zek::BufferComponentType::int24;

    switch (type.getValue())
    {
        case DepthPixelType::clamped16Bits:  componentType = zek::BufferComponentType::int16; break;
        case DepthPixelType::clamped32Bits:  componentType = zek::BufferComponentType::int32; break;
        case DepthPixelType::hdr32Bits:      componentType = zek::BufferComponentType::float32; break;
        default:                             break;
    }

    // The colour space is fixed to depth, which is what addRenderTarget tests to recognise such a
    // format.
    return std::make_unique<PixelFormat> (PixelColorSpace::depth, bottomToTop.getValue() ? PixelFormat::bottomUp : 0,
                                          PixelSubSampling::none, componentType, PixelCompression::none);
}

// The default is a quoted element name, and it matches the default constructor.
DepthRenderTargetParametersClass::DepthRenderTargetParametersClass()
    : CppClassOf ({ "RenderTargetParameters", false, {},
                    { ZEK_VARIABLE (DepthRenderTargetParameters, type, "DepthPixelType", false,
                                    { { "default", "\"clamped24Bits\"" } }) } })
{
}

} // namespace graphics
