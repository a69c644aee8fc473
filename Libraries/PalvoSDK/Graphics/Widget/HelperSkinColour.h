#pragma once

#include <juce_graphics/juce_graphics.h>

namespace palvo
{

/** The look-and-feel colour identifier whose colour the UI skin gives the graphics helpers: they
    take it as their default colour. */
constexpr int helperSkinColourId = 16777734;

/** The colour that the default look-and-feel holds for helperSkinColourId. In a program without
    JUCE's message manager (no user interface) or when the look-and-feel holds no such colour (no skin
    was applied), opaque white, so that helpers stay visible over any image. Reads the look-and-feel
    without a lock: the skin is applied once, on the message thread, before outputs show helpers. */
juce::Colour getHelperSkinColour();

} // namespace palvo
