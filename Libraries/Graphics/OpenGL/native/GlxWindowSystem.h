#pragma once

#include "Graphics/OpenGL/GLWindowSystem.h"

namespace graphics
{

//==============================================================================
/**
    GLX as the window system of a native context: the extension string of a display's screen and
    the swap control (GLX_EXT_swap_control) of one drawable. The display stays the caller's and must
    outlive this object; it is given untyped so that X11's headers stay out of this one.
*/
class GlxWindowSystem : public GLWindowSystem
{
public:
    /** display: an X Display*; drawable: a GLX drawable of it (0 when there is none: the interval
        is then neither read nor set). */
    GlxWindowSystem (void* display, int screen, unsigned long drawable);
    ~GlxWindowSystem() override;

    juce::String getExtensionsString() override;
    int getSwapInterval() override;
    /** False when the drawable is missing or the server refuses the interval. */
    bool setSwapInterval (int interval) override;

private:
    void* display;
    int screen;
    unsigned long drawable;
};

} // namespace graphics
