/*
 * Turns skin paths into files and files into images. One stored folder is the base that
 * getSkinFile joins relative paths to, and loadSkinImage hands the resulting file to the shared
 * image cache. A set of failed files, kept between calls, limits how often a failure is logged.
 */
#include "Flox/Utilities/SkinFiles.h"

#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/ScaledSkinImageCache.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Zek/Core/ExecutionContext.h"

#include <set>

namespace flox
{

namespace
{
    juce::File& standardSkinsFolder()
    {
        static juce::File folder;
        return folder;
    }

    // The files whose failure was logged, so that a bitmap asking again at every paint logs it once.
    std::set<juce::String>& loggedFailures()
    {
        static std::set<juce::String> files;
        return files;
    }
}

void setStandardSkinsFolder (const juce::File& folder)
{
    if (standardSkinsFolder() == folder)
        return;

    standardSkinsFolder() = folder;

    // What was found in the previous skin says nothing about this one.
    clearIconPathCaches();
    // SkinImageCache keeps its images: its keys are full path names, so an image of the old folder
    // cannot answer for the new one.
    ScaledSkinImageCache::clear();
}

juce::File getStandardSkinsFolder()
{
    return standardSkinsFolder();
}

juce::File getSkinFile (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    const auto folder = standardSkinsFolder();

    if (folder == juce::File())
        return {};

    return folder.getChildFile (path);
}

juce::Image loadSkinImage (const juce::String& path, bool reportFailure)
{
    const auto file = getSkinFile (path);
    auto image = SkinImageCache::getFromFile (file);
    // An empty path, or a relative one while no folder is set, has no file, so the path itself
    // becomes the key.
    const auto key = file == juce::File() ? path : file.getFullPathName();

    if (image.isValid())
    {
        // Forgetting the failure lets a later one of the same file be logged anew.
        loggedFailures().erase (key);
        return image;
    }

    const auto message = "Could not load skin image " + key.quoted();

    if (reportFailure)
        zek::getCurrentExecutionContext().error (message);
    else if (loggedFailures().insert (key).second)
        juce::Logger::writeToLog (message);

    return {};
}

} // namespace flox
