#include "PalvoSDK/Layer/VideoRasterizer.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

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

bool VideoRasterizer::render (PipelineRenderer*, GraphicsRenderer&)
{
    return false;
}

bool VideoRasterizer::needsDepthBuffer (Layer& rootLayer)
{
    return rootLayer.usesDepthBuffer();
}

std::unique_ptr<graphics::PixelFormat> VideoRasterizer::getOutputPixelFormat() const
{
    // The frames are what the colour target the rasterizer renders into holds, read top to bottom.
    const graphics::ColorRenderTargetParameters target (graphics::RenderTargetType::buffer,
                                                        alphaLayer.getValue() ? graphics::PixelComponents::colorWithAlpha
                                                                              : graphics::PixelComponents::color,
                                                        quality.pixelType.getValue(), true, false, graphics::CubeFace::positiveX);
    return target.toPixelFormat();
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
