#pragma once

#include <juce_graphics/juce_graphics.h>

namespace palvo
{

/**
    Writes image to file in the format its extension names (PNG, GIF, or JPEG with quality, 0 to 1,
    through the SDK's JPEG writer), replacing an existing file through a buffer of 32768 bytes. False with the reason in error: "Could not find image file format for file <file>",
    "Could not open file <file>", or "Writting error on <file> disk full ?" (the partial file is then
    deleted). Blocks on the disk: not for the message thread.
*/
bool saveImageToFile (const juce::Image& image, const juce::File& file, juce::String& error, float quality = 0.9f);

} // namespace palvo
