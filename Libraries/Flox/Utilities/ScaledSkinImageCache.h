#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    Skin images rescaled to the sizes widgets draw them at, one copy per file and size, beside the
    skin image cache that holds the files' own images. A copy is made again when its file's image in
    the skin image cache has been replaced (a reloaded skin); setStandardSkinsFolder empties the whole
    cache when the folder changes. Message thread.
*/
class ScaledSkinImageCache
{
public:
    /** The image of a skin path (see SkinFiles.h) at width x height: the file's image itself when it
        has that size, else a copy rescaled with medium quality, kept for the next request. A null
        image (nothing kept) when the file is missing or cannot be decoded, or when a side is not
        positive or longer than SkinImageCache::maxSide. */
    static juce::Image get (const juce::String& path, int width, int height);

    /** Forgets every copy. */
    static void clear();
    /** How many copies are kept. */
    static int size();
};

/** ScaledSkinImageCache::get: the skin image of path at width x height, or a null image. */
juce::Image loadScaledSkinImage (const juce::String& path, int width, int height);

} // namespace flox
