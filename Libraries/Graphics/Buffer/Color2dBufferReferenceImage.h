#pragma once

#include <juce_graphics/juce_graphics.h>

namespace graphics
{

class Color2dBuffer;
class GraphicsContext;
class NativeGraphicsContext;
class NativeGraphicsContextManager;
class NativeGraphicsContextScope;

//==============================================================================
/**
    JUCE pixel data whose pixels are those of a colour buffer: a JUCE image over it reads and draws
    into the buffer's own bytes, with no copy. The buffer is not owned and must outlive every image
    made over it.

    Each JUCE bitmap access locks the buffer (for reading, writing or both, as JUCE asks) until JUCE
    releases the bitmap data. For a buffer that lives in a graphics context's GPU memory, the lock
    is taken with a new off-screen native context current on the locking thread, so that JUCE can
    read or draw from a thread that has no native context of its own.
*/
class Color2dBufferRerefenceImage : public juce::ImagePixelData
{
public:
    /** Pixel data of the buffer's width and height, seen by JUCE in jucePixelFormat. */
    Color2dBufferRerefenceImage (Color2dBuffer& buffer, juce::Image::PixelFormat jucePixelFormat);
    ~Color2dBufferRerefenceImage() override;

    /** A software renderer drawing into an image over this pixel data. */
    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    /** A software copy of the pixels in this data's JUCE format (JUCE clones pixel data that an
        image is about to change while others share it). */
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    /** Locks the buffer as mode says and points bitmap at pixel (x, y); a bottom-up buffer is seen
        top-down through a negative line stride. */
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;

    Color2dBuffer& getColorBuffer() const noexcept                      { return colorBuffer; }
    /** The graphics context that owns a GPU-side buffer; null for an in-memory one. */
    GraphicsContext* getGraphicsContext() const noexcept                { return graphicsContext; }

    //==============================================================================
    /**
        Holds a colour buffer locked for one JUCE bitmap access and unlocks it when JUCE releases the
        bitmap data; with a graphics context, also holds an off-screen native context current on the
        locking thread from before the lock until after the unlock. The native context that was
        current on the thread before (a pooled one, a window's) is current again afterwards.
    */
    class Color2dBufferReleaser : public juce::Image::BitmapData::BitmapDataReleaser
    {
    public:
        /** Makes an off-screen native context current when graphicsContext is given (going on without
            one when it cannot), then locks buffer for mode. */
        Color2dBufferReleaser (Color2dBuffer& buffer, juce::Image::BitmapData::ReadWriteMode mode,
                               GraphicsContext* graphicsContext);
        /** The matching unlock; then the native context, if any, is made not current and destroyed,
            and the thread's previous native context, if it still lives, is made current again. */
        ~Color2dBufferReleaser() override;

        /** The locked bytes; null when the buffer could not be locked. */
        juce::uint8* getData() const noexcept                           { return data; }
        /** The off-screen native context held current; null when none. */
        NativeGraphicsContext* getNativeContext() const noexcept        { return nativeContext; }

    private:
        Color2dBuffer& colorBuffer;
        const juce::Image::BitmapData::ReadWriteMode mode;
        juce::uint8* data = nullptr;
        NativeGraphicsContext* nativeContext = nullptr;
        NativeGraphicsContextManager* manager = nullptr;
        std::unique_ptr<NativeGraphicsContextScope> scope;

        JUCE_DECLARE_NON_COPYABLE (Color2dBufferReleaser)
    };

private:
    Color2dBuffer& colorBuffer;
    GraphicsContext* graphicsContext = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Color2dBufferRerefenceImage)
};

} // namespace graphics
