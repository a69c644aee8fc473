#pragma once

#include "Launcher/TaskThread.h"

#include <memory>

namespace launcher
{

//==============================================================================
/**
    Extracts an archive entry by entry on its own thread for an ExtractZipTask. The entries are
    written into a staging folder beside the destination, which becomes the destination only once
    every entry is out: the destination never holds a half-extracted version.
*/
class ExtractZipThread : public TaskThread
{
public:
    explicit ExtractZipThread (const juce::File& zipFile);
    /** Asks the thread to stop and waits for it up to 10000 ms; removes the staging folder. */
    ~ExtractZipThread() override;

    /** Checks the archive, empties the destination and starts the thread. False with the message
        in status when it cannot start. */
    bool prepare (zek::SuccessStatus& status, const juce::File& zipFile, const juce::File& destination,
                  const juce::String& expectedEntry, bool deleteZip, bool ignoreRoot);

    void run() override;

    /** Beside the destination: its name + ".partial". */
    static juce::File getStagingFolder (const juce::File& destination);

    static constexpr int stopTimeoutMilliseconds = 10000;

private:
    void fail (const juce::String& message);

    juce::File zipPath;
    std::unique_ptr<juce::ZipFile> archive;
    juce::File destinationFolder;
    juce::String expectedEntry;
    bool deleteZipAfterExtraction = false;
    bool ignoreRootFolder = false;
};

} // namespace launcher
