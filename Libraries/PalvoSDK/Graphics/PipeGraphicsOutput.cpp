#include "PalvoSDK/Graphics/PipeGraphicsOutput.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

PipeGraphicsOutput::PipeGraphicsOutput()
{
    bounds.setParent (this);
    visible.setParent (this);
}

PipeGraphicsOutput::~PipeGraphicsOutput() = default;

std::pair<juce::int32, juce::int32> PipeGraphicsOutput::getSize() const
{
    return { bounds.size.width.getValue(), bounds.size.height.getValue() };
}

//==============================================================================
RasterizedPipeGraphicsOutput::RasterizedPipeGraphicsOutput() = default;
RasterizedPipeGraphicsOutput::~RasterizedPipeGraphicsOutput() = default;

void RasterizedPipeGraphicsOutput::setNumOutputs (int) {}

//==============================================================================
LocalPipeGraphicsOutput::LocalPipeGraphicsOutput() = default;

LocalPipeGraphicsOutput::~LocalPipeGraphicsOutput()
{
    // The output goes through its object space, which destroys it first: nothing is left to undo.
}

bool LocalPipeGraphicsOutput::create (zek::ExecutionContext& context)
{
    context.error ("Could not create the local pipe output: pipe outputs cannot render off screen yet");
    return false;
}

void LocalPipeGraphicsOutput::destroy (zek::ExecutionContext&) {}

void LocalPipeGraphicsOutput::render (graphics::GraphicsContext&) {}

juce::int32 LocalPipeGraphicsOutput::getFrameNumber() const
{
    return 0;
}

juce::int32 LocalPipeGraphicsOutput::drawFrame (juce::Graphics&, int, int, int& width, int& height) const
{
    width = 0;
    height = 0;
    return 0;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PipeGraphicsOutput)
PALVO_DEFINE_STATIC_CLASS (RasterizedPipeGraphicsOutput)
PALVO_DEFINE_STATIC_CLASS (LocalPipeGraphicsOutput)

PipeGraphicsOutputClass::PipeGraphicsOutputClass()
    : CppClassOf ({ "GraphicsOutput", true, {},
                    { ZEK_VARIABLE (PipeGraphicsOutput, bounds, "PixelRectangle", false),
                      ZEK_VARIABLE (PipeGraphicsOutput, visible, "Boolean", false) } })
{
}

RasterizedPipeGraphicsOutputClass::RasterizedPipeGraphicsOutputClass()
    : CppClassOf ({ "PipeGraphicsOutput", true })
{
}

LocalPipeGraphicsOutputClass::LocalPipeGraphicsOutputClass()
    : CppClassOf ({ "RasterizedPipeGraphicsOutput", false })
{
}

} // namespace palvo
