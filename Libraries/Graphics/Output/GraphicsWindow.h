#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Output/GraphicsOutput.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"

namespace zek
{
class MemoryBlockDescription;
}

namespace graphics
{

class NativeGraphicsContext;

//==============================================================================
/**
    An output shown as a borderless top-level window with its own native context. This class holds
    the window's configuration and describes it; the platform layer derives the window that the
    system shows (created through the graphics device), and its objects report this class.

    A plain GraphicsWindow has no system window: create() fails and render() only calls the callback.
*/
class GraphicsWindow : public GraphicsOutput
{
public:
    GraphicsWindow();
    ~GraphicsWindow() override;

    /** Title, card, bounds, synchronisation and device options of the window. */
    GraphicsWindowConfiguration configuration;

    //==============================================================================
    /** The size of the configuration's bounds. */
    std::pair<juce::int32, juce::int32> getSize() const override;
    /** No system window here: false. */
    bool create (zek::ExecutionContext& context) override;
    void destroy (zek::ExecutionContext& context) override;
    /** The callback's render (graphicsContext, this window), when there is a callback. */
    void render (GraphicsContext& graphicsContext) override;

    /** The system window; null here. */
    virtual NativeHandle getNativeWindowHandle()                { return nullptr; }
    /** The window's native context; null here. */
    virtual NativeGraphicsContext* getNativeContext()           { return nullptr; }
    /** Names description after the window and adds its size, its multisampling and one block per
        frame buffer the window holds: here the buffers the configuration asks for (front and back,
        multisample, depth, four auxiliary ones), each width × height × samples × component size. */
    virtual void describeMemory (zek::MemoryBlockDescription& description);
};

/** The meta-class "GraphicsWindow": base "GraphicsOutput", variable configuration. */
class GraphicsWindowClass : public zek::CppClassOf<GraphicsWindow, GraphicsWindowClass>
{
public:
    GraphicsWindowClass();
};

} // namespace graphics
