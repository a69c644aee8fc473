/*
 * Implements a window that exists only as configuration: its size comes from the configured
 * bounds, drawing is handed to the callback, and its memory use is worked out from the configured
 * buffers. No buffer is allocated or measured here, so the description is an estimate.
 */
#include "Graphics/Output/GraphicsWindow.h"

#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{

GraphicsWindow::GraphicsWindow()
{
    configuration.setParent (this);
}

GraphicsWindow::~GraphicsWindow() = default;

std::pair<juce::int32, juce::int32> GraphicsWindow::getSize() const
{
    const auto& size = configuration.bounds.size;
    return { size.width.getValue(), size.height.getValue() };
}

// Failing keeps the window from counting as created, so each renderFrame() asks again and still
// goes on to render().
bool GraphicsWindow::create (zek::ExecutionContext&)
{
    return false;
}

void GraphicsWindow::destroy (zek::ExecutionContext&)
{
}

void GraphicsWindow::render (GraphicsContext& graphicsContext)
{
    if (auto* drawer = callback.get())
        drawer->render (graphicsContext, *this);
}

void GraphicsWindow::describeMemory (zek::MemoryBlockDescription& description)
{
    const auto size = getSize();
    const int width = size.first, height = size.second;
    const auto& device = configuration.graphicsDeviceParameters;
    const int samples = device.multiSampling.getValue();

    description.identifier.setValue (configuration.name.getValue());
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Multi sampling", juce::String (samples));

    const auto addBuffer = [&] (const juce::String& name, int bufferSamples, int componentSize)
    {
        // Each factor is widened before multiplying, so 40000 × 40000 × 4 = 6400000000 does not
        // overflow 32 bits. A negative width or height counts as 0, and 0 samples count as 1; the
        // properties below still show the values as given.
        const auto bytes = (juce::uint64) juce::jmax (0, width) * (juce::uint64) juce::jmax (0, height)
                            * (juce::uint64) juce::jmax (1, bufferSamples) * (juce::uint64) juce::jmax (0, componentSize);
        auto block = std::make_unique<zek::MemoryBlockDescription> (name, bytes);
        block->addProperty ("Width", juce::String (width));
        block->addProperty ("Height", juce::String (height));
        block->addProperty ("Component size", juce::String (componentSize));
        block->addProperty ("Multi sampling", juce::String (bufferSamples));
        description.addChild (std::move (block));
    };

    addBuffer ("Front Buffer", 0, 4);
    addBuffer ("Back Buffer", 0, 4);

    if (samples != 0)
        addBuffer ("Multisample Buffer", samples, 4);

    if (device.depthBufferBits.getValue() != 0)
        addBuffer ("Depth Buffer", samples, 3);

    for (int aux = 1; aux <= 4; ++aux)
        addBuffer ("Aux. Buffer " + juce::String (aux), 0, 4);
}

// Only configuration is declared here; callback comes with the base, which is why the tests expect
// both, callback first.
GraphicsWindowClass::GraphicsWindowClass()
    : CppClassOf ({ "GraphicsOutput", false, {},
                    { ZEK_VARIABLE (GraphicsWindow, configuration, "GraphicsWindowConfiguration", false) } })
{
}

} // namespace graphics
