// What a document adds to the operations that change files on disk: renaming it (an unsaved one only
// changes its name; the session's project stays the session's project), moving it with the ".bin"
// companion of its buffers, cloning it with fresh uids, and the list of the files its content uses.

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/GetFileDependenciesVisitor.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "Zek/Core/ExecutionContext.h"

#include <vector>

namespace palvo
{

namespace
{
    /** The ".bin" companion that holds the buffers of the State file named fileName in folder. */
    juce::File documentCompanionIn (const juce::File& folder, const juce::String& fileName)
    {
        return NativeFileOperations::getChildPath (folder, fileName + ".bin");
    }

    /** Destroys a document made for a clone that did not come to be (it may be attached already). */
    struct DocumentCloneDestroyer
    {
        void operator() (Document* document) const     { document->destroy(); }
    };
}

//==============================================================================
void Document::rename (const juce::String& newName)
{
    if (! isRunningInRenderingService())
    {
        File::rename (newName);     // sent to the rendering service
        return;
    }

    // Nothing on disk bears its name yet.
    if (isUnsaved())
    {
        name.set (newName);
        return;
    }

    // Asked before the rename: afterwards the session's stored path names no file any more.
    auto* root = getDataRootDirectory (this);
    auto* session = root != nullptr ? root->getSession() : nullptr;
    const auto isSessionProject = session != nullptr && root->getProjectDocument() == this;

    File::rename (newName);

    if (isSessionProject)
        session->projectFile.setFile (this);
}

bool Document::moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context)
{
    const auto source = nativeFile.getFile();

    if (source == juce::File() || target == juce::File() || ! source.moveFileTo (target))
    {
        context.error ("Could not move document " + getName());
        return false;
    }

    const auto oldCompanion = documentCompanionIn (source.getParentDirectory(), source.getFileName());

    if (! oldCompanion.existsAsFile())
        return true;

    const auto destinationFolder = destination != nullptr && destination->nativeFile.getFile() != juce::File()
                                     ? destination->nativeFile.getFile() : target.getParentDirectory();
    const auto newCompanion = documentCompanionIn (destinationFolder, target.getFileName());

    if (newCompanion.existsAsFile())
        context.warning ("Bin file associated to document " + getName() + " already exists in the folder "
                         + (destination != nullptr ? destination->getName() : destinationFolder.getFileName()));

    if (! oldCompanion.moveFileTo (newCompanion))
    {
        context.error ("Could not move bin file associated to document " + getName());
        return false;
    }

    return true;
}

bool Document::copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                               CompositeFile* destination)
{
    if (! isRunningInRenderingService())
        return false;

    const auto cloneFailed = [&]
    {
        context.error ("Could not clone document " + getName());
        return false;
    };

    if (destination == nullptr || target == juce::File())
        return cloneFailed();

    // A closed document opens for the time of the copy as one more user. An open one is left as it
    // is: losing that user again would close it, edits and all, when nothing else counts as its user;
    // and an unsaved document without users would be dropped from the data root by it.
    const auto openForTheCopy = ! isLoaded() && ! isUnsaved();

    if (openForTheCopy)
        addUser (nullptr);

    const auto exported = content.get() != nullptr ? zek::Object::exportState (content, false, false) : zek::StatePtr();

    if (openForTheCopy)
        removeUser (nullptr);

    auto* contentState = exported != nullptr ? exported->getOwnedStatePointer() : nullptr;

    if (contentState == nullptr)
        return cloneFailed();

    // Every uid combined with the key: the copy's objects can live beside the source's in one space.
    auto copy = zek::State::cloneWithUidKey (*exported, uidKey);
    copy->uid = 0;

    auto* cls = getClass();
    std::unique_ptr<Document, DocumentCloneDestroyer> made (cls != nullptr ? dynamic_cast<Document*> (cls->createObject (&destination->files))
                                                                            : nullptr);

    if (made == nullptr)
        return cloneFailed();

    if (isAttached() && getSpace() != nullptr)
        made->attach (getSpace(), nullptr, &destination->files);

    if (! zek::loadObjectFromState (made->content, context, copy, false) || made->content.get() == nullptr)
        return cloneFailed();

    const auto asFolder = getNumSubFiles() > 0 || dynamic_cast<ProjectDocument*> (this) != nullptr;

    if (! made->createDocumentFile (context, target, asFolder))
        return cloneFailed();

    auto* clone = made.release();
    destination->files.append (clone, true);
    clone->save ({});
    return true;
}

//==============================================================================
void Document::updateFileDependencies()
{
    // The data tree changes on the rendering service only; its mirrored copies follow.
    jassert (isRunningInRenderingService());

    if (! isRunningInRenderingService())
        return;

    const auto ownPath = nativeFile.getFile();

    for (int i = fileDependencies.getNumSelected(); --i >= 0;)
    {
        auto* file = dynamic_cast<File*> (fileDependencies.get (i));

        // What lies inside the document's own folder belongs to it, used or not.
        if (file != nullptr && (file->getNumUsers() > 0 || (ownPath != juce::File() && file->nativeFile.getFile().isAChildOf (ownPath))))
            continue;

        fileDependencies.removeAt (i, true);
    }

    if (auto* element = dynamic_cast<Element*> (content.get()))
    {
        GetFileDependenciesVisitor visitor (fileDependencies);
        acceptElement (*element, visitor);
    }

    // The sub-files in order, a directory giving its own in its place: walked with a stack of its
    // own, however deep the folders on disk go.
    std::vector<std::pair<File*, int>> folders { { this, 0 } };

    while (! folders.empty())
    {
        auto* folder = folders.back().first;
        const auto index = folders.back().second++;

        if (index >= folder->getNumSubFiles())
        {
            folders.pop_back();
            continue;
        }

        auto* sub = folder->getSubFile (index);

        if (dynamic_cast<Directory*> (sub) != nullptr)
            folders.emplace_back (sub, 0);
        else if (sub != nullptr)
            fileDependencies.add (sub, true, true);
    }
}

} // namespace palvo
