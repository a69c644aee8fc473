#include "PalvoSDK/Layer/VideoRasterizer.h"

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** The component type of the frames a rasterizer of this pixel type makes (as a colour render
        target of that type stores them). */
    juce::int64 getFrameComponentType (juce::int64 pixelType) noexcept
    {
        switch (pixelType)
        {
            case graphics::PixelType::clamped10Bits:  return zek::BufferComponentType::int2_10_10_10;
            case graphics::PixelType::clamped16Bits:  return zek::BufferComponentType::int16;
            case graphics::PixelType::hdr16Bits:      return zek::BufferComponentType::float16;
            case graphics::PixelType::hdr32Bits:      return zek::BufferComponentType::float32;
            default:                                  return zek::BufferComponentType::int8;
        }
    }
}

VideoRasterizer::VideoRasterizer() : alphaLayer (true)
{
    resolution.setParent (this);
    quality.setParent (this);
    alphaLayer.setParent (this);
}

VideoRasterizer::~VideoRasterizer() = default;

glm::vec2 VideoRasterizer::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

std::unique_ptr<graphics::PixelFormat> VideoRasterizer::getOutputPixelFormat() const
{
    const auto colorSpace = alphaLayer.getValue() ? graphics::PixelColorSpace::rgba : graphics::PixelColorSpace::rgb;
    return std::make_unique<graphics::PixelFormat> (colorSpace, graphics::PixelFormat::premultipliedAlpha, graphics::PixelSubSampling::none,
                                                    getFrameComponentType (quality.pixelType.getValue()), graphics::PixelCompression::none);
}

CompoVideoRasterizer::CompoVideoRasterizer() = default;

PALVO_DEFINE_STATIC_CLASS (VideoRasterizer)
PALVO_DEFINE_STATIC_CLASS (CompoVideoRasterizer)

VideoRasterizerClass::VideoRasterizerClass()
    : CppClassOf ({ "Element", true, {},
                    { ZEK_VARIABLE (VideoRasterizer, resolution, "InheritableImageResolution", false),
                      ZEK_VARIABLE (VideoRasterizer, quality, "RenderingParameters", false,
                                    { { "default", "{ gammaValue = 2.2, pixelType = \"clamped8Bits\" }" } }),
                      ZEK_VARIABLE (VideoRasterizer, alphaLayer, "Boolean", false, { { "default", "true" } }) } })
{
}

CompoVideoRasterizerClass::CompoVideoRasterizerClass() : CppClassOf ({ "VideoRasterizer", false, {}, {} }) {}

} // namespace palvo
