#include "PalvoSDK/File/MissingFilesDirectory.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

//==============================================================================
MissingFile::MissingFile()
{
    path.setParent (this);
}

void MissingFile::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    File::variableChanged (variable, changedObject);

    if (&variable != &numUsers || numUsers.getValue() != 0 || ! isRunningInRenderingService())
        return;

    openingStatus.setError (getName() + " is Missing.");

    // Walks up to the nearest MissingFilesDirectory, as other objects may lie between. A
    // placeholder outside such a directory only gets its status.
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* directory = dynamic_cast<MissingFilesDirectory*> (o))
        {
            directory->markChanged();
            break;
        }
}

//==============================================================================
File* MissingFilesDirectory::createChildFile (const juce::String& name)
{
    auto* missing = new MissingFile();
    missing->path.set (name);
    return missing;
}

void MissingFilesDirectory::updateContent (zek::ExecutionContext&)
{
    bool removed = false;

    // Going backwards, a removal shifts only elements already visited. With unused placeholders at
    // 1 and 2 of three, index 2 goes, then 1, then 0 is checked.
    for (int i = files.getNumElements(); --i >= 0;)
        if (auto* missing = dynamic_cast<MissingFile*> (files.getTypedElement (i)); missing != nullptr && missing->getNumUsers() == 0)
        {
            files.removeAt (i, false);
            removed = true;
        }

    if (removed)
        files.changed();
}

void MissingFilesDirectory::checkAutoReload (zek::ExecutionContext&)
{
    ensureIsUpToDate();
}

MissingFile* MissingFilesDirectory::getOrCreate (const juce::String& path)
{
    // A placeholder's name is its path, so a repeated request for the same path finds the first
    // one and isn't reported again.
    if (auto* existing = dynamic_cast<MissingFile*> (findSubFileByName (path)))
        return existing;

    zek::getCurrentExecutionContext().information ("Missing file: " + path);
    auto* missing = dynamic_cast<MissingFile*> (createChildFile (path));
    files.insertSorted (missing, true);
    return missing;
}

void MissingFilesDirectory::markChanged()
{
    const auto now = juce::Time::getCurrentTime();
    // Each call must give a later time, even if the clock stands still or steps back. After 1000
    // ms, a call at 1000 or 990 gives 1001, and one at 1500 gives 1500.
    lastChangeTime = now > lastChangeTime ? now : lastChangeTime + juce::RelativeTime::milliseconds (1);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (MissingFile)
PALVO_DEFINE_STATIC_CLASS (MissingFilesDirectory)

MissingFileClass::MissingFileClass() : CppClassOf ({ "File", false, {}, { ZEK_VARIABLE (MissingFile, path, "String", false) } }) {}

MissingFilesDirectoryClass::MissingFilesDirectoryClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

} // namespace palvo
