/*
 * Hands out skin images at a requested size and keeps the results in one map, keyed by file and
 * size. Each entry also holds the source image it was made from, which get compares with what
 * SkinImageCache returns now, to notice a replaced file image. The map has no lock of its own.
 */
#include "Flox/Utilities/ScaledSkinImageCache.h"

#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

#include <map>

namespace flox
{

namespace
{
    struct ScaledCopy
    {
        juce::Image source;     // the file's image the copy was made from
        juce::Image scaled;
    };

    std::map<juce::String, ScaledCopy>& scaledCopies()
    {
        static std::map<juce::String, ScaledCopy> copies;
        return copies;
    }
}

juce::Image ScaledSkinImageCache::get (const juce::String& path, int width, int height)
{
    // Sizes come from widgets' variables, which UI descriptions set: bound them before a copy of
    // that size is allocated.
    if (width <= 0 || height <= 0 || width > SkinImageCache::maxSide || height > SkinImageCache::maxSide)
        return {};

    const auto file = getSkinFile (path);

    if (file == juce::File())
        return {};

    auto& copies = scaledCopies();
    // A file a.png at 32 x 16 gets a key ending in "a.png:-/32x16".
    const auto key = file.getFullPathName() + ":-/" + juce::String (width) + "x" + juce::String (height);
    const auto source = SkinImageCache::getFromFile (file);

    if (! source.isValid())
    {
        copies.erase (key);
        return {};
    }

    const auto found = copies.find (key);

    // Equality of juce images means shared pixel data, not equal pixels. The entry's source keeps
    // that data alive, so a reloaded image cannot compare equal by reusing its address.
    if (found != copies.end() && found->second.source == source)
        return found->second.scaled;

    auto scaled = source;

    if (source.getWidth() != width || source.getHeight() != height)
        scaled = source.rescaled (width, height, juce::Graphics::mediumResamplingQuality);

    copies[key] = { source, scaled };
    return scaled;
}

void ScaledSkinImageCache::clear()
{
    scaledCopies().clear();
}

int ScaledSkinImageCache::size()
{
    return (int) scaledCopies().size();
}

juce::Image loadScaledSkinImage (const juce::String& path, int width, int height)
{
    return ScaledSkinImageCache::get (path, width, height);
}

} // namespace flox
