#include "Flox/Utilities/SkinImageCache.h"

#include <map>

namespace flox
{

namespace
{
    struct Cache
    {
        juce::CriticalSection lock;
        std::map<juce::String, juce::Image> images;
    };

    Cache& cache()
    {
        static Cache instance;
        return instance;
    }
}

juce::Image SkinImageCache::getFromFile (const juce::File& file)
{
    if (file == juce::File())
        return {};

    auto& c = cache();
    const auto key = file.getFullPathName();

    {
        const juce::ScopedLock sl (c.lock);
        auto found = c.images.find (key);

        if (found != c.images.end())
            return found->second;
    }

    // Decoded outside the lock: another thread may ask for another file meanwhile. When two threads
    // decode the same file, the first image stored is the one everybody shares.
    auto image = file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();

    if (! image.isValid())
        return {};

    const juce::ScopedLock sl (c.lock);
    return c.images.emplace (key, image).first->second;
}

void SkinImageCache::remove (const juce::Image& image)
{
    if (! image.isValid())
        return;

    auto& c = cache();
    const juce::ScopedLock sl (c.lock);

    for (auto it = c.images.begin(); it != c.images.end();)
    {
        if (it->second == image)
            it = c.images.erase (it);
        else
            ++it;
    }
}

void SkinImageCache::clear()
{
    auto& c = cache();
    std::map<juce::String, juce::Image> dropped;

    {
        const juce::ScopedLock sl (c.lock);
        dropped.swap (c.images);
    }
}

bool SkinImageCache::contains (const juce::File& file)
{
    auto& c = cache();
    const juce::ScopedLock sl (c.lock);
    return c.images.count (file.getFullPathName()) > 0;
}

} // namespace flox
