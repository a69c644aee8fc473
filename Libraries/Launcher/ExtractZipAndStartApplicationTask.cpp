#include "Launcher/ExtractZipAndStartApplicationTask.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/ZipEntryExtraction.h"

namespace launcher
{

ExtractZipAndStartApplicationTask::ExtractZipAndStartApplicationTask (ProgramLauncher* launcher, const juce::File& zip,
                                                                      const juce::File& destination, const juce::String& expected,
                                                                      bool deleteZip, bool ignoreRoot, const juce::String& engineArguments)
    : ExtractZipTask (zip, destination, expected, deleteZip, ignoreRoot),
      programLauncher (launcher), arguments (engineArguments)
{
}

void ExtractZipAndStartApplicationTask::extractionFinished()
{
    if (programLauncher == nullptr)
    {
        status.setError ("internal error, missing program launcher");
        return;
    }

    if (status.isError())
    {
        // A failure before the version in "current" was replaced leaves it there, whole, and
        // current; one after may have taken it away.
        if (hasTouchedDestination())
            programLauncher->currentVersion.set (nullptr, true);

        return;
    }

    // Read as the install folders' listing reads it, so that the version is found there.
    zek::SoftwareVersion version;
    auto* found = parseInstallFileName (zipFile.getFile().getFileName(), version) && isSafeVersionForPaths (version)
                    ? programLauncher->availableVersions.findVersion (version) : nullptr;
    programLauncher->currentVersion.set (found, true);

    const auto executableName = programLauncher->settings.executableName.get();

    if (! isSafeRelativePath (executableName))
    {
        status.setError ("could not execute " + executableName + ", not a file of the current version");
        return;
    }

    programLauncher->executeProgram (programLauncher->getCurrentVersionFolder().getChildFile (executableName), arguments, status);
}

ExtractZipAndStartApplicationTaskClass::ExtractZipAndStartApplicationTaskClass()
    : CppClassOf ({ "ExtractZipTask", false, {}, {} })
{
}

} // namespace launcher
