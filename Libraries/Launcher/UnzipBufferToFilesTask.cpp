#include "Launcher/UnzipBufferToFilesTask.h"

#include "Launcher/ZipEntryExtraction.h"

namespace launcher
{

UnzipBufferToFilesTask::UnzipBufferToFilesTask (juce::MemoryBlock&& block, const juce::File& destination, bool ignoreRoot)
    : Task ("Unzip to " + destination.getFileName()),
      memoryBlock (std::move (block)),
      destinationFolder (destination),
      ignoreRootFolder (ignoreRoot)
{
    relatedFile.setFile (destination, zek::Notify::no);
}

UnzipBufferToFilesTask::~UnzipBufferToFilesTask()
{
    archive.reset();
}

bool UnzipBufferToFilesTask::initialize (juce::String& errorText)
{
    archive = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (memoryBlock, false), true);

    if (archive->getNumEntries() == 0)
    {
        archive.reset();
        errorText = "bad zip buffer or empty";
        return false;
    }

    return true;
}

bool UnzipBufferToFilesTask::step (double& progression, juce::String& text)
{
    if (archive == nullptr)
        return false;

    const auto n = archive->getNumEntries();

    for (int i = 0; i < n; ++i)
    {
        juce::File extracted;
        const auto result = extractZipEntry (*archive, i, destinationFolder, ignoreRootFolder, extracted);

        if (result.failed())
        {
            status.setError (result.getErrorMessage());
            text = result.getErrorMessage();
            archive.reset();
            return false;
        }
    }

    archive.reset();
    progression = 1.0;
    return false;
}

UnzipBufferToFilesTaskClass::UnzipBufferToFilesTaskClass()
    : CppClassOf ({ "Task", false, {}, {} })
{
}

} // namespace launcher
