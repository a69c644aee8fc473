#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/*
    Where the images of the skin are found. Skin paths are relative to the standard skins folder of
    the UI service (its resources folder's "Skins/standard"), which the service sets when it starts;
    an absolute path is used unchanged. Message thread.
*/

/** Sets the folder that relative skin paths are found in (an empty file: none). A change of folder
    empties the caches of icon paths and of scaled images. */
void setStandardSkinsFolder (const juce::File& folder);
/** The folder that relative skin paths are found in; an empty file while none is set. */
juce::File getStandardSkinsFolder();

/** The file of a skin path: the standard skins folder joined with the path, or the path itself when
    it is absolute. An empty file for an empty path, or for a relative one while no folder is set. */
juce::File getSkinFile (const juce::String& path);

/** The image of a skin path, read through the skin image cache (so every caller with the same file
    shares one decoded image); a null image when the file is missing or cannot be decoded. With
    reportFailure, a failure is reported as an error to the current execution context; skin bitmaps
    pass false and only log a missing image, once per file. */
juce::Image loadSkinImage (const juce::String& path, bool reportFailure = false);

} // namespace flox
