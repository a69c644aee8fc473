#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

namespace graphics
{

class GraphicsDeviceParameters;

//==============================================================================
/**
    What an output window offers the native contexts on Linux: the X connection it is on, its X window
    and the GLX frame-buffer configuration it was made with, and its device parameters. The device's
    main window is one of these: the root and pool contexts are made on its connection and
    configuration. The window owns all of it; every getter may be called from any thread while the
    window exists.
*/
class GlxWindowSurface
{
public:
    virtual ~GlxWindowSurface() = default;

    /** The window's X connection (a Display*, the layer's shared one), opened after XInitThreads. */
    virtual NativeHandle getXDisplay() = 0;
    /** The X window; 0 when there is none (yet). */
    virtual juce::uint64 getXWindow() = 0;
    /** The GLXFBConfig of the window's visual. */
    virtual NativeHandle getFBConfig() = 0;
    /** The pixel-format and context options of the window. */
    virtual const GraphicsDeviceParameters& getDeviceParameters() = 0;
};

} // namespace graphics
