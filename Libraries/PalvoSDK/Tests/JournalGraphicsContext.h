#pragma once

// A graphics context for tests of what renders into frame buffers: it journals the frame buffers it
// makes and releases and the clears it is asked for, and makes frame buffers that journal their
// binds, whose render targets are pixel buffers of the right size with nothing behind them (never
// on a graphics card).

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelFormat.h"

#include <memory>
#include <vector>

namespace palvo::test
{

/** The alpha form a FakePixels describes its pixels with. */
enum class FakePixelsAlpha { straight, premultiplied };

/** A 2D pixel buffer of a size and an alpha form, with nothing behind it. */
class FakePixels : public graphics::Pixel2dBuffer
{
public:
    FakePixels (juce::uint64 w, juce::uint64 h, FakePixelsAlpha alpha = FakePixelsAlpha::straight)
        : width (w), height (h)
    {
        if (alpha == FakePixelsAlpha::premultiplied)
            format.setFlag (graphics::PixelFormat::premultipliedAlpha, true);
    }

    const graphics::PixelFormat& getPixelFormat() const override    { return format; }
    juce::uint32 getTextureId() override                            { return 0; }
    int getNumMipmaps() const override                              { return 0; }
    graphics::GLPixelBuffer* getGLPixelBuffer() override            { return nullptr; }
    void setMipmaps (bool) override {}
    juce::uint64 getWidth() const override                          { return width; }
    juce::uint64 getHeight() const override                         { return height; }
    bool readLevel (graphics::Color2dBuffer&, int) override         { return false; }

private:
    graphics::PixelFormat format;
    juce::uint64 width, height;
};

/** A frame buffer that journals its binds; render target i holds a FakePixels of its size. */
class FakeFrameBuffer : public graphics::FrameBuffer
{
public:
    FakeFrameBuffer (juce::StringArray& j, const graphics::FrameBufferParameters& p, const juce::String& frameBufferName = {})
        : journal (j)
    {
        name.setValue (frameBufferName);
        p.copyTo (parameters);

        for (int i = 0; i < p.renderTargets.getNumElements(); ++i)
            pixels.push_back (std::make_unique<FakePixels> ((juce::uint64) p.width.getValue(), (juce::uint64) p.height.getValue()));
    }

    bool bind() override                            { journal.add ("bind"); return true; }
    void unbind() override                          { journal.add ("unbind"); }
    const graphics::FrameBufferParameters& getParameters() const override   { return parameters; }
    void setCubeFace (int) override {}
    void setMipmapLevel (int level) override        { mipmapLevel = level; }
    int getMipmapLevel() const override             { return mipmapLevel; }
    int getNumRenderTargets() const override        { return (int) pixels.size(); }
    graphics::Pixel2dBuffer* getPixel2dBuffer (int index) override
    {
        return juce::isPositiveAndBelow (index, (int) pixels.size()) ? pixels[(size_t) index].get() : nullptr;
    }
    graphics::Pixel2dBufferArray* getPixel2dBufferArray (int) override  { return nullptr; }
    graphics::PixelCubeMapBuffer* getPixelCubeMapBuffer (int) override  { return nullptr; }
    void copyColorTo (int, FrameBuffer&, int, bool) override {}
    void copyTo (int, FrameBuffer&, int) override {}
    void copyDepthTo (FrameBuffer&) override {}
    void copyToPixelCubeMapBuffer (int, graphics::PixelCubeMapBuffer&, int, int) override {}
    void copyToPixel2dBuffer (int, graphics::Pixel2dBuffer&, int) override {}

    juce::StringArray& journal;
    graphics::FrameBufferParameters parameters;
    std::vector<std::unique_ptr<FakePixels>> pixels;
    int mipmapLevel = 0;
};

/** A context that makes journalling frame buffers ("create <name> <w>x<h> <n> targets", "release")
    and journals its clears and flushes; refusing, it makes none. */
class JournalContext : public graphics::test::InertGraphicsContext
{
public:
    juce::StringArray journal;
    bool refusing = false;
    int live = 0;

    graphics::FrameBuffer* createFrameBuffer (const graphics::FrameBufferParameters& parameters, zek::Object*,
                                              const juce::String& name) override
    {
        journal.add ("create " + name + " " + juce::String (parameters.width.getValue()) + "x"
                     + juce::String (parameters.height.getValue()) + " " + juce::String (parameters.renderTargets.getNumElements())
                     + " targets");

        if (refusing)
            return nullptr;

        ++live;
        return new FakeFrameBuffer (journal, parameters, name);
    }

    void releaseFrameBuffer (graphics::FrameBuffer*& frameBuffer) override
    {
        if (frameBuffer == nullptr)
            return;

        journal.add ("release");
        --live;
        delete frameBuffer;
        frameBuffer = nullptr;
    }

    void clearColor (const graphics::GraphicsColor& c) override
    {
        journal.add ("clear colour " + juce::String (c.red) + " " + juce::String (c.alpha));
    }

    void clearColorAndDepth (const graphics::GraphicsColor& c) override
    {
        journal.add ("clear colour and depth " + juce::String (c.red) + " " + juce::String (c.alpha));
    }

    void flush() override                           { journal.add ("flush"); }

    /** The journal since the last take, joined with ", ". */
    juce::String take()
    {
        auto text = journal.joinIntoString (", ");
        journal.clear();
        return text;
    }
};

} // namespace palvo::test
