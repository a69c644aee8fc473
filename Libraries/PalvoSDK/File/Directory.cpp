/*
 * Mirrors a folder of the machine as a node of the data tree: it lists entries, makes children for
 * them, and creates, moves or copies the folder itself. Loading compares the children already
 * present with the names on disk and appends what is missing, then may repeat this in child
 * directories. Failures are reported to an execution context rather than thrown.
 */
#include "PalvoSDK/File/Directory.h"

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/native/FileTimes.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

void Directory::listChildNames (juce::StringArray& names)
{
    names.addArray (getEntryNames (listFolderEntries (nativeFile.getFile())));
}

File* Directory::createChildFile (const juce::String& name)
{
    // release hands the new file to the caller, who has to place it in the tree or delete it.
    return createForNativeFile (getChildNativeFile (name)).release();
}

int Directory::loadOwnEntries()
{
    std::unordered_set<juce::String> known;

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* child = getSubFile (i))
        {
            // Both names are kept because a child's displayed name may differ from its entry on
            // disk; testing only one could add the same entry twice.
            known.insert (child->getName());
            known.insert (child->nativeFile.getFile().getFileName());
        }

    juce::StringArray names;
    listChildNames (names);
    auto& context = zek::getCurrentExecutionContext();
    const BulkChildCreation bulk (*this);
    int added = 0;

    for (const auto& name : names)
    {
        if (known.count (name) > 0)
            continue;

        if (auto* child = createChildFileFromState (context, name, nullptr))
        {
            files.append (child, true);
            ++added;
        }
    }

    return added;
}

bool Directory::moveNativeFile (const juce::File& target, CompositeFile*, zek::ExecutionContext& context)
{
    const auto source = nativeFile.getFile();

    if (target == source)
        return true;

    // What the move replaces stays restorable: it goes to the recycle bin, never deleted for good.
    juce::String reason;

    // The order matters: the source moves only once target is free, so a failed recycling leaves
    // both folders in place.
    if ((! target.exists() || native::moveToRecycleBin (target, reason)) && source.moveFileTo (target))
        return true;

    context.error ("Could not move directory " + getName());
    return false;
}

juce::Time Directory::getModificationTime() const
{
    return native::getModificationTimeOf (nativeFile.getFile());
}

void Directory::createDirectory()
{
    // When the request is routed to another service, nothing is left to do here.
    if (routedAwayFrom<CreateDirectoryMessage> (*this))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto folder = nativeFile.getFile();

    if (folder == juce::File())
    {
        context.error ("Cannot create directory: no native file");
        return;
    }

    if (folder.exists())
    {
        context.error ("Cannot create directory: " + folder.getFullPathName() + " already exists");
        return;
    }

    if (const auto result = folder.createDirectory(); result.failed())
        context.error ("Could not create directory " + folder.getFullPathName() + ": " + result.getErrorMessage());
}

bool Directory::copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64, CompositeFile*)
{
    // JUCE reports success for a folder that already exists, so copying onto one is accepted.
    if (target.createDirectory().wasOk())
        return true;

    context.error ("Could not clone directory " + getName());
    return false;
}

void Directory::loadInFull (int depthLeft)
{
    // Own entries come first, since the loop below descends only into children already in the
    // tree.
    loadOwnEntries();

    // Depth 0 still loads this folder's entries, but goes no further.
    if (depthLeft <= 0)
        return;

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* child = dynamic_cast<Directory*> (getSubFile (i)))
            child->loadInFull (depthLeft - 1);
}

PALVO_DEFINE_STATIC_CLASS (Directory)

DirectoryClass::DirectoryClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

} // namespace palvo
