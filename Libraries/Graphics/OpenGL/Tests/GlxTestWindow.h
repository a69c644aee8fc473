#pragma once

#include "Graphics/OpenGL/native/GlxWindowSurface.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"

namespace graphics::test
{

//==============================================================================
/**
    A plain X window on a connection of its own (opened after XInitThreads), made on a double-buffered
    RGBA GLX configuration with 24 depth bits: what an output window offers the native contexts, for
    the tests that need GLX. Not mapped. ok() is false when there is no X server or configuration.
*/
class GlxTestWindow : public GlxWindowSurface
{
public:
    GlxTestWindow();
    ~GlxTestWindow() override;

    bool ok() const noexcept                    { return window != 0; }
    /** What failed when not ok(). */
    const juce::String& getFailure() const noexcept { return failure; }

    NativeHandle getXDisplay() override         { return display; }
    juce::uint64 getXWindow() override          { return window; }
    NativeHandle getFBConfig() override         { return config; }
    const GraphicsDeviceParameters& getDeviceParameters() override  { return parameters; }

    GraphicsDeviceParameters parameters;

private:
    void create();

    juce::String failure;
    NativeHandle display = nullptr;
    NativeHandle config = nullptr;
    juce::uint64 window = 0;
};

} // namespace graphics::test
