#include "Graphics/Buffer/Color2dBufferReferenceImage.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/GraphicsContextColorBuffer.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/Context/NativeGraphicsContextScope.h"

namespace graphics
{

Color2dBufferRerefenceImage::Color2dBufferRerefenceImage (Color2dBuffer& buffer, juce::Image::PixelFormat jucePixelFormat)
    : juce::ImagePixelData (jucePixelFormat, buffer.getWidth(), buffer.getHeight()),
      colorBuffer (buffer)
{
    if (auto* gpuSide = dynamic_cast<GraphicsContextColorBuffer*> (&buffer))
        graphicsContext = &gpuSide->getOwningGraphicsContext();
}

Color2dBufferRerefenceImage::~Color2dBufferRerefenceImage() = default;

std::unique_ptr<juce::LowLevelGraphicsContext> Color2dBufferRerefenceImage::createLowLevelContext()
{
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
}

juce::ImagePixelData::Ptr Color2dBufferRerefenceImage::clone()
{
    // JUCE replaces shared pixel data by its clone before changing it; a null clone would leave the
    // image null under the caller's feet, so the clone is a software copy of the pixels.
    auto copy = colorBuffer.copyToJuceImage();

    if (copy.isNull())
        copy = juce::Image (pixelFormat, width, height, true);
    else if (copy.getFormat() != pixelFormat)
        copy = copy.convertedToFormat (pixelFormat);

    return copy.getPixelData();
}

std::unique_ptr<juce::ImageType> Color2dBufferRerefenceImage::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void Color2dBufferRerefenceImage::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                                        juce::Image::BitmapData::ReadWriteMode mode)
{
    // Lines lie |line stride| bytes apart from the locked byte on; only flag V makes JUCE walk them
    // backwards (a negative stride alone would step before the first byte).
    const auto strideMagnitude = std::abs (colorBuffer.getLineStride());
    bitmap.lineStride = strideMagnitude;
    bitmap.pixelStride = colorBuffer.getBytesPerPixel();
    bitmap.pixelFormat = pixelFormat;

    auto releaser = std::make_unique<Color2dBufferReleaser> (colorBuffer, mode, graphicsContext);
    bitmap.data = releaser->getData();
    bitmap.dataReleaser = std::move (releaser);
    bitmap.size = 0;

    if (bitmap.data == nullptr)
        return;

    if (colorBuffer.getPixelFormat().hasFlag (PixelFormat::bottomUp))
    {
        // JUCE sees the bottom line in memory as its top line.
        bitmap.lineStride = -strideMagnitude;
        bitmap.data += (size_t) strideMagnitude * (size_t) juce::jmax (0, height - 1);
    }

    bitmap.data += (juce::int64) x * bitmap.pixelStride + (juce::int64) y * bitmap.lineStride;
    bitmap.size = (size_t) strideMagnitude * (size_t) juce::jmax (0, height - y) - (size_t) x * (size_t) bitmap.pixelStride;

    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

//==============================================================================
Color2dBufferRerefenceImage::Color2dBufferReleaser::Color2dBufferReleaser (Color2dBuffer& buffer,
                                                                           juce::Image::BitmapData::ReadWriteMode readWriteMode,
                                                                           GraphicsContext* graphicsContext)
    : colorBuffer (buffer), mode (readWriteMode)
{
    if (graphicsContext != nullptr)
    {
        manager = graphicsContext->getNativeContextManager();

        if (manager != nullptr)
        {
            if (auto* offscreen = manager->createOffscreenContext())
            {
                // The thread's own context steps aside for the lock and comes back after it.
                scope = std::make_unique<NativeGraphicsContextScope> (*manager, offscreen);

                if (scope->hasSucceeded())
                {
                    nativeContext = offscreen;
                }
                else
                {
                    // The lock goes ahead without a native context of its own.
                    scope.reset();
                    manager->releaseOffscreenContext (offscreen);
                }
            }
        }
    }

    switch (mode)
    {
        case juce::Image::BitmapData::readOnly:     data = const_cast<juce::uint8*> (colorBuffer.lockForReading()); break;
        case juce::Image::BitmapData::writeOnly:    data = colorBuffer.lockForWriting(); break;
        case juce::Image::BitmapData::readWrite:    data = colorBuffer.lockForReadWrite(); break;
        default:                                    break;
    }
}

Color2dBufferRerefenceImage::Color2dBufferReleaser::~Color2dBufferReleaser()
{
    if (data != nullptr)
    {
        switch (mode)
        {
            case juce::Image::BitmapData::readOnly:     colorBuffer.unlockReading (data); break;
            case juce::Image::BitmapData::writeOnly:    colorBuffer.unlockWriting (data); break;
            case juce::Image::BitmapData::readWrite:    colorBuffer.unlockReadWrite (data); break;
            default:                                    break;
        }
    }

    if (nativeContext != nullptr)
    {
        scope.reset();
        manager->releaseOffscreenContext (nativeContext);
    }
}

} // namespace graphics
