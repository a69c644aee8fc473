#pragma once

#include "Graphics/Output/GraphicsOutput.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/PixelRectangle.h"

namespace juce
{
class Graphics;
}

namespace palvo
{

//==============================================================================
/**
    A graphics output without a window: its content is rendered off screen, read back and handed to
    a consumer in the same process. `bounds` ("PixelRectangle") gives its size, `visible` ("Boolean")
    whether it is shown. Abstract. Rendering thread, except getFrameNumber and drawFrame, which any
    thread may call.
*/
class PipeGraphicsOutput : public graphics::GraphicsOutput
{
public:
    PipeGraphicsOutput();
    ~PipeGraphicsOutput() override;

    zek::PixelRectangle bounds;
    zek::Boolean visible;

    /** The size of `bounds`. */
    std::pair<juce::int32, juce::int32> getSize() const override;

    /** The number of the latest frame a consumer can draw; 0 before any. */
    virtual juce::int32 getFrameNumber() const = 0;
    /** Draws the latest frame at (x, y), reporting its size in width and height; returns its frame
        number, 0 (nothing drawn, width and height 0) when there is none. */
    virtual juce::int32 drawFrame (juce::Graphics& g, int x, int y, int& width, int& height) const = 0;

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A pipe output that renders its content into a frame buffer of its own each frame and reads the
    result back. Abstract. */
class RasterizedPipeGraphicsOutput : public PipeGraphicsOutput
{
public:
    RasterizedPipeGraphicsOutput();
    ~RasterizedPipeGraphicsOutput() override;

    /** Sets how many colour targets the output renders; nothing by default. */
    virtual void setNumOutputs (int numOutputs);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A rasterized pipe output whose frames any thread of the process can draw. Created by name.

    Off-screen rendering of pipe outputs is not available yet: create() reports that and fails, and
    the output never has a frame to draw.
*/
class LocalPipeGraphicsOutput : public RasterizedPipeGraphicsOutput
{
public:
    LocalPipeGraphicsOutput();
    ~LocalPipeGraphicsOutput() override;

    /** False, with the reason reported to context. */
    bool create (zek::ExecutionContext& context) override;
    void destroy (zek::ExecutionContext& context) override;
    /** Renders nothing while the output cannot be created. */
    void render (graphics::GraphicsContext& graphicsContext) override;

    juce::int32 getFrameNumber() const override;
    juce::int32 drawFrame (juce::Graphics& g, int x, int y, int& width, int& height) const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "PipeGraphicsOutput": abstract, base "GraphicsOutput", `bounds`, `visible`. */
class PipeGraphicsOutputClass : public zek::CppClassOf<PipeGraphicsOutput, PipeGraphicsOutputClass>
{ public: PipeGraphicsOutputClass(); };
/** The meta-class "RasterizedPipeGraphicsOutput": abstract, base "PipeGraphicsOutput". */
class RasterizedPipeGraphicsOutputClass : public zek::CppClassOf<RasterizedPipeGraphicsOutput, RasterizedPipeGraphicsOutputClass>
{ public: RasterizedPipeGraphicsOutputClass(); };
/** The meta-class "LocalPipeGraphicsOutput": base "RasterizedPipeGraphicsOutput". */
class LocalPipeGraphicsOutputClass : public zek::CppClassOf<LocalPipeGraphicsOutput, LocalPipeGraphicsOutputClass>
{ public: LocalPipeGraphicsOutputClass(); };

} // namespace palvo
