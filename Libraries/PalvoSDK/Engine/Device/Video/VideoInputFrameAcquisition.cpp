/*
 * Keeps two identical decoder sets in step with the incoming pixel format and frame size, so that
 * both fields of an interlaced frame decode alike. The constructor and update share
 * buildDecoderSets; update rebuilds on a difference only, while the deinterlacer is made once and
 * outlives each rebuild.
 */
#include "PalvoSDK/Engine/Device/Video/VideoInputFrameAcquisition.h"

namespace palvo
{

VideoInputFrameAcquisition::VideoInputFrameAcquisition (graphics::GraphicsContext* graphicsContext, const graphics::PixelFormat& format,
                                                        int frameWidth, int frameHeight)
    : context (graphicsContext), width (frameWidth), height (frameHeight)
{
    pixelFormat.setValues (format, zek::Notify::no);
    buildDecoderSets();
    deinterlacer = std::make_unique<BlendFieldsDeinterlacedTexture>();
}

VideoInputFrameAcquisition::~VideoInputFrameAcquisition()
{
    // The deinterlacer only points at the decoders (weakly): it goes first.
    deinterlacer.reset();
    setB.reset();
    setA.reset();
}

bool VideoInputFrameAcquisition::update (const graphics::PixelFormat& format, int newWidth, int newHeight)
{
    if (pixelFormat.equals (format) && newWidth == width && newHeight == height)
        return false;

    pixelFormat.setValues (format, zek::Notify::no);
    width = newWidth;
    height = newHeight;
    buildDecoderSets();
    return true;
}

void VideoInputFrameAcquisition::buildDecoderSets()
{
    // Both old sets are released before the first new one is made, so two generations never exist
    // together.
    setB.reset();
    setA.reset();
    setA = std::make_unique<DecoderTextureSet> (context, pixelFormat, width, height);
    setB = std::make_unique<DecoderTextureSet> (context, pixelFormat, width, height);
}

} // namespace palvo
