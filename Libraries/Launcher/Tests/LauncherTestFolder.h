#pragma once

#include <juce_core/juce_core.h>

namespace launcher::test
{

/** A new empty folder for one test, deleted with everything in it at the end. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("LauncherTest_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), {}, true))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()  { folder.deleteRecursively(); }

    const juce::File& get() const noexcept   { return folder; }

    /** Creates an empty file (and its folders) at a path below the folder. */
    juce::File touch (const juce::String& relativePath) const
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ({});
        return file;
    }

private:
    juce::File folder;
};

} // namespace launcher::test
