/*
 * Keeps files that lie outside the media directories in two levels: a directory per folder of the
 * machine, and in it the files asked for. Both levels work alike: look for an existing child
 * first, make one if needed, and insert it in sorted order.
 */
#include "PalvoSDK/File/ExternalFilesDirectory.h"

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

juce::String ExternalFilesDirectory::getName() const
{
    const auto folder = nativeFile.getFile();
    return folder == juce::File() ? juce::String ("External Files") : folder.getFullPathName().replaceCharacter ('\\', '/');
}

File* ExternalFilesDirectory::createChildFile (const juce::String& name)
{
    return createForNativeFile (getChildNativeFile (name)).release();
}

ExternalFilesDirectory* ExternalFilesDirectory::getFolderDirectory (const juce::File& folder, bool create)
{
    if (folder == juce::File())
        return nullptr;

    // Compared by native path rather than by shown name, so a folder gets one directory however
    // its name is displayed.
    for (int i = 0; i < files.getNumElements(); ++i)
        if (auto* directory = dynamic_cast<ExternalFilesDirectory*> (files.getTypedElement (i)); directory != nullptr
                                                                                              && directory->nativeFile.getFile() == folder)
            return directory;

    if (! create)
        return nullptr;

    auto* directory = new ExternalFilesDirectory (folder);
    files.insertSorted (directory, true);
    return directory;
}

File* ExternalFilesDirectory::getOrCreateFile (const juce::String& name)
{
    if (auto* existing = findSubFileByName (name))
        return existing;

    // Checked before anything is made, so a name such as "../x" cannot reach out of the folder.
    if (! NativeFileOperations::isPlainFileName (name))
        return nullptr;

    auto* child = createChildFileFromState (zek::getCurrentExecutionContext(), name, nullptr);

    // Null means no file could be made for the name; nothing is inserted then.
    if (child != nullptr)
        files.insertSorted (child, true);

    return child;
}

PALVO_DEFINE_STATIC_CLASS (ExternalFilesDirectory)

ExternalFilesDirectoryClass::ExternalFilesDirectoryClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

} // namespace palvo
