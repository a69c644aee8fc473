#pragma once

#include <juce_core/juce_core.h>

namespace graphics
{

//==============================================================================
/**
    The window system behind a native context (GLX on Linux): its extension string and its swap
    control. The native context that knows its display and drawable gives one to its table; a table
    without one answers an empty extension string, a swap interval of 1 and refuses to set another.
*/
class GLWindowSystem
{
public:
    virtual ~GLWindowSystem() = default;
    /** The window system's extensions, separated by spaces. */
    virtual juce::String getExtensionsString() = 0;
    /** The drawable's swap interval (only asked when the swap-control extension is there). */
    virtual int getSwapInterval() = 0;
    /** Sets the drawable's swap interval; false when the window system refuses. */
    virtual bool setSwapInterval (int interval) = 0;
};

} // namespace graphics
