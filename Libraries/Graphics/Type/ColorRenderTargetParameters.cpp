/*
 * Describes one colour attachment and translates it into a PixelFormat. The components choose the
 * colour space, the pixel type chooses the component storage, and the two booleans become format
 * flags. The target type and the face are handed to the base class and play no part in the format.
 */
#include "Graphics/Type/ColorRenderTargetParameters.h"

#include "Graphics/Type/PixelFormat.h"

namespace graphics
{

// Delegates to the full constructor, so that the parent links are set up there for both ways of
// construction.
ColorRenderTargetParameters::ColorRenderTargetParameters()
    : ColorRenderTargetParameters (RenderTargetType::buffer, PixelComponents::color, PixelType::clamped8Bits,
                                   true, true, CubeFace::positiveX)
{
}

ColorRenderTargetParameters::ColorRenderTargetParameters (juce::int64 initialTargetType, juce::int64 initialComponents,
                                                          juce::int64 initialPixelType, bool initialPremultipliedAlpha,
                                                          bool initialBottomToTop, juce::int64 initialFace)
    : RenderTargetParameters (ColorRenderTargetParametersClass::getInstance(), initialTargetType, initialBottomToTop,
                              initialFace),
      components (initialComponents),
      type (initialPixelType),
      premultipliedAlpha (initialPremultipliedAlpha)
{
    // The base constructor is not given these three members, so their parent is set here, once
    // they exist.
    for (auto* variable : std::initializer_list<zek::Object*> { &components, &type, &premultipliedAlpha })
        variable->setParent (this);
}

std::unique_ptr<PixelFormat> ColorRenderTargetParameters::toPixelFormat() const
{
    // Also covers PixelComponents::color, which has no case of its own and takes the default
    // branch.
    juce::int64 space = PixelColorSpace::rgb;

    switch (components.getValue())
    {
        case PixelComponents::colorWithAlpha:      space = PixelColorSpace::rgba; break;
        case PixelComponents::grayscale:           space = PixelColorSpace::grayScale; break;
        case PixelComponents::grayscaleWithAlpha:  space = PixelColorSpace::grayScaleAndAlpha; break;
        default:                                   break;
    }

    // Stands for clamped8Bits and for a value without a case.
    juce::int64 componentType = zek::BufferComponentType::int8;

    switch (type.getValue())
    {
        case PixelType::clamped10Bits:  componentType = zek::BufferComponentType::int2_10_10_10; break;
        case PixelType::clamped16Bits:  componentType = zek::BufferComponentType::int16; break;
        case PixelType::hdr16Bits:      componentType = zek::BufferComponentType::float16; break;
        case PixelType::hdr32Bits:      componentType = zek::BufferComponentType::float32; break;
        default:                        break;
    }

    // Each boolean contributes its flag or 0. A default-constructed object therefore yields rgb
    // with int8 components and both flags set.
    const auto flags = (bottomToTop.getValue() ? PixelFormat::bottomUp : 0)
                        | (premultipliedAlpha.getValue() ? PixelFormat::premultipliedAlpha : 0);
    return std::make_unique<PixelFormat> (space, flags, PixelSubSampling::none, componentType, PixelCompression::none);
}

// The declared default of premultipliedAlpha agrees with the default constructor; keep the two in
// step.
ColorRenderTargetParametersClass::ColorRenderTargetParametersClass()
    : CppClassOf ({ "RenderTargetParameters", false, {},
                    { ZEK_VARIABLE (ColorRenderTargetParameters, components, "PixelComponents", false),
                      ZEK_VARIABLE (ColorRenderTargetParameters, type, "PixelType", false),
                      ZEK_VARIABLE (ColorRenderTargetParameters, premultipliedAlpha, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace graphics
