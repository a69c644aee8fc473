/*
 * Implements what the entries of the data tree share: each pairs a native path with a remembered
 * modification time, a preview and a count of users. A time that differs from the disk leads to
 * updateContent, and setting the time to zero is how other methods force that. Changes of
 * variables arrive in variableChanged, which opens, closes, saves or reloads, but just in the
 * rendering service. Operations that start with routedAwayFrom return when it reports true, so
 * their bodies run on the side that does the work. Renaming, moving, cloning and removing change
 * the disk first and the tree afterwards.
 */
#include "PalvoSDK/File/File.h"

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/File/FileVector.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/native/FileTimes.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/FileFunctions.h"

#include <unordered_set>

namespace palvo
{

namespace
{
    juce::Font fileInformationLabelFont()   { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font fileInformationValueFont()   { return juce::Font (12.0f, juce::Font::plain); }

    /** A path as the data tree's messages print it: the whole path of the machine. */
    juce::String fileNativePathText (const File& file)
    {
        return file.nativeFile.getFile().getFullPathName();
    }

    /** The ".bin" companion of a native file: its name followed by ".bin", beside it. */
    juce::File getCompanionOfNativeFile (const juce::File& path)
    {
        return path.getSiblingFile (path.getFileName() + ".bin");
    }

    /** Moves a native file or folder to target (replacing a file there). A change of letter case
        alone goes through a temporary name, so that a file system that ignores case neither refuses
        it nor takes the target for an existing file to delete. */
    bool moveNativePath (const juce::File& source, const juce::File& target)
    {
        const auto from = source.getFileName(), to = target.getFileName();

        // A change from "a.txt" to "A.txt" in one folder takes the detour below; "a.txt" to
        // "b.txt", or any move to another folder, goes directly.
        if (from == to || ! from.equalsIgnoreCase (to) || source.getParentDirectory() != target.getParentDirectory())
            return source.moveFileTo (target);

        const auto temporary = zek::createTemporaryFileFor (to, source.getParentDirectory());

        if (! source.moveFileTo (temporary))
            return false;

        if (temporary.moveFileTo (target))
            return true;

        // The second step failed, so the file gets its old name back instead of staying under the
        // temporary one.
        temporary.moveFileTo (source);
        return false;
    }

    /** The nearest composite file that holds object (not object itself), or null. */
    CompositeFile* findEnclosingCompositeFile (const zek::Object& object)
    {
        for (auto* o = object.getParent(); o != nullptr; o = o->getParent())
            if (auto* composite = dynamic_cast<CompositeFile*> (o))
                return composite;

        return nullptr;
    }

    /** The path of the machine that location (a native path, or a data-tree path whose first piece
        is a media directory's label) designates; empty for anything else. A data-tree path never
        leaves its media directory's folder ("Examples/../../etc" is no path of it). */
    juce::File nativePathOfLocation (DataRootDirectory& root, const juce::String& location)
    {
        const auto slashed = location.replaceCharacter ('\\', '/');

        if (slashed.isEmpty())
            return {};

        if (DataRootDirectory::isNativePath (slashed))
            return juce::File (slashed);

        // Whatever JUCE still reads as absolute at this point is refused, so that it is not split
        // and taken for a media directory's label.
        if (juce::File::isAbsolutePath (slashed))
            return {};

        // "Examples/Sub/a.png" gives "Examples" and "Sub/a.png"; a bare "Examples" gives an empty
        // rest and so designates the media directory's own folder.
        const auto first = slashed.upToFirstOccurrenceOf ("/", false, false);
        const auto rest = slashed.fromFirstOccurrenceOf ("/", false, false);

        // Whole pieces are compared: "Sub/../x" is refused, while a name such as "a..b" passes.
        if (juce::StringArray::fromTokens (rest, "/", {}).contains (".."))
            return {};

        const auto folder = root.mediaDirectories.getChildNativeFile (first);

        if (folder == juce::File())
            return {};

        return rest.isEmpty() ? folder : folder.getChildFile (rest);
    }

    /** The composite file of the data tree at location (a native path or a data-tree path), or null. */
    CompositeFile* findCompositeFileAt (DataRootDirectory& root, const juce::String& location)
    {
        const auto path = nativePathOfLocation (root, location);

        if (path == juce::File())
            return nullptr;

        return dynamic_cast<CompositeFile*> (root.getFile (path, false));
    }


}

//==============================================================================
File::File()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &nativeFile, &nativeFileWritable, &lastModificationTime,
                                                               &editable, &autoReload, &preview, &colorLabel, &users, &numUsers,
                                                               &lastCachedTime, &loadProgressionStatistics, &openingStatus,
                                                               &previewDirty })
        variable->setParent (this);
}

File::File (const juce::File& path) : File()
{
    // Set without notification: the first path of a new file is no change of path. The file is
    // presumed writable until updateNativeFileWritable looks at the disk.
    nativeFile.setFile (path, zek::Notify::no);
    nativeFileWritable.setValue (true, zek::Notify::no);
}

File::~File() = default;

//==============================================================================
void File::moveToLocation (const juce::String& location)
{
    // Settles the destination and the final name, asking the user on a clash, and then hands both
    // to move, which does its own routing and looks the destination up again from the same
    // location.
    auto& context = zek::getCurrentExecutionContext();
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
        return;

    auto* source = findEnclosingCompositeFile (*this);
    auto* destination = findCompositeFileAt (*root, location);

    if (destination == nullptr)
    {
        context.error ("Could not find location for " + location);
        return;
    }

    // Checked before the clash test, which would otherwise find this very file in its own folder
    // and ask about it.
    if (destination == source)
        return;

    auto name = nativeFile.getFile().getFileName();

    if (destination->getChildNativeFile (name).existsAsFile())
    {
        bool canceled = false;
        // True stands for "Keep both". "Replace" gives false without setting canceled, so the name
        // stays as it is and the move goes to the existing file's path.
        const auto keepBoth = context.ask ("The destination already has a file named " + name, canceled,
                                           "Keep both", "Replace", "Cancel");

        if (canceled)
            return;

        if (keepBoth)
            name = makeFreeSubFileName (*destination, getNameWithoutExtension(), getExtension());
    }

    move (location, name);
}

void File::updateContent (zek::ExecutionContext&)
{
}

File* File::findFile (const juce::File& path)
{
    // The refresh comes before the search, so that entries that appeared on disk since the last
    // check can be found among the children.
    ensureIsUpToDate();

    const auto native = nativeFile.getFile();

    // An existing path prunes the search: looking for "/a/b/c.txt", the folder "/a/d" is left
    // without visiting its children. An entry with no existing path of its own, such as a mere
    // collection, cannot rule anything out, so its children are searched.
    if (native.exists())
    {
        if (path == native)
            return this;

        if (! path.isAChildOf (native))
            return nullptr;
    }

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
            if (auto* found = sub->findFile (path))
                return found;

    return nullptr;
}

void File::checkAutoReload (zek::ExecutionContext& context)
{
    if (! autoReload.getValue())
        return;

    // A change shows as the stored time moving while ensureIsUpToDate runs. A call within a second
    // of the last check leaves the time alone and so reloads nothing.
    const auto before = lastModificationTime.getValue();
    ensureIsUpToDate();

    if (lastModificationTime.getValue() != before)
    {
        const zek::ScopedExecutionSection section (context, "Auto-reload " + getRelativePath());
        reload (false);
    }
}

bool File::checkModificationTime()
{
    const auto time = getModificationTime();
    const auto previous = lastModificationTime.getValue();
    // Any difference counts, not just a later time: a file replaced by an older copy is read again
    // as well.
    const auto changed = time != previous;

    if (changed)
    {
        // Stored before updateContent runs, so a check made during the update finds the time
        // already taken and does not start the update a second time.
        lastModificationTime.setValue (time);

        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "Updating " + getClassFriendlyName() + " " + fileNativePathText (*this));
        context.information ("Previous time: " + previous.toString (true, true, true, true) + ", new time: "
                             + time.toString (true, true, true, true));
        updateContent (context);
    }

    // Records the last look even when nothing changed.
    lastCachedTime.setValue (time);
    return changed;
}

void File::takeOwnChange()
{
    // For changes this program has just made in the folder. Their new time may equal the stored
    // one when two changes fall close together, so the content is updated regardless; when the
    // check did see a difference it has already run updateContent, which is therefore not
    // repeated.
    if (! checkModificationTime())
        updateContent (zek::getCurrentExecutionContext());
}

void File::rename (const juce::String& newName)
{
    if (routedAwayFrom<RenameFileMessage> (*this, newName))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto oldPath = nativeFile.getFile();

    // The name it has already: nothing to do (no other file of that name is removed).
    if (newName == oldPath.getFileName())
        return;

    const auto newPath = NativeFileOperations::getChildPath (oldPath.getParentDirectory(), newName);
    const zek::ScopedExecutionSection section (context, "Renaming " + oldPath.getFileName() + " into " + newPath.getFileName());

    // A name from a message names an entry of this folder, never a path elsewhere.
    if (oldPath == juce::File() || ! NativeFileOperations::isPlainFileName (newName))
    {
        context.error ("Could not rename file " + oldPath.getFullPathName() + ": \"" + newName + "\" is not a file name");
        return;
    }

    // An entry that already has the new name is removed first. If that fails, the rename stops
    // before anything has moved. Removal destroys the entry and changes the list being walked,
    // hence the break right after it.
    if (auto* siblings = dynamic_cast<FileVector*> (getParent()))
        for (int i = 0; i < siblings->getNumElements(); ++i)
            if (auto* other = siblings->getTypedElement (i); other != nullptr && other != this && other->getName() == newName)
            {
                if (! other->remove())
                    return;

                break;
            }

    const auto wasFolder = oldPath.isDirectory();
    // For "a.png" renamed to "b.png" the companion goes from "a.png.bin" to "b.png.bin". A folder
    // takes no companion along.
    const auto oldCompanion = getCompanionOfNativeFile (oldPath), newCompanion = getCompanionOfNativeFile (newPath);
    const auto withCompanion = ! wasFolder && oldCompanion.existsAsFile();

    // The companion goes first: if it cannot move, the file itself is still untouched and there is
    // nothing to undo.
    if (withCompanion && ! moveNativePath (oldCompanion, newCompanion))
    {
        context.error ("Could not rename file " + oldPath.getFullPathName());
        return;
    }

    if (! moveNativePath (oldPath, newPath))
    {
        // Neither is renamed: the companion goes back beside its file.
        if (withCompanion)
            moveNativePath (newCompanion, oldCompanion);

        context.error ("Could not rename file " + oldPath.getFullPathName());
        return;
    }

    // Clearing the cache empties the preview in memory, which is to be written at the new place.
    graphics::OwnedColor2dBuffer keptPreview;
    const auto hadPreview = ! preview.isEmpty();

    if (hadPreview)
        keptPreview.assignFrom (preview);

    // The cache is cleared while the file still has its old path. Setting the path afterwards
    // resets the stored time through variableChanged, so the next check reads the file afresh.
    clearCache();
    nativeFile.setFile (newPath);

    if (hadPreview)
    {
        // The mark tells variableChanged that this preview is being restored, so previewDirty is
        // not triggered; the call of savePreview below does the writing.
        preview.setFlag (loadingMark);
        setPreview (&keptPreview);
        preview.setFlag (loadingMark, false);
    }

    savePreview (context);

    // Children hold whole native paths, which still point into the folder's old place until they
    // are rebased.
    if (wasFolder)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* sub = getSubFile (i))
                sub->rebaseNativePaths (oldPath, newPath);
}

void File::rebaseNativePaths (const juce::File& oldFolder, const juce::File& newFolder)
{
    // Only what lies in the old folder follows it.
    const auto path = nativeFile.getFile();

    if (path != juce::File())
    {
        // With "/d/A" renamed to "/d/B", the path "/d/A/x/y.txt" becomes "/d/B/x/y.txt", while
        // "/d/C/z.txt" stays as it is.
        if (path == oldFolder)
            nativeFile.setFile (newFolder);
        else if (path.isAChildOf (oldFolder))
            nativeFile.setFile (newFolder.getChildFile (path.getRelativePathFrom (oldFolder)));
    }

    // Goes on below an entry that did not move too, since each child is judged by its own path.
    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
            sub->rebaseNativePaths (oldFolder, newFolder);
}

void File::reload (bool recursively)
{
    if (routedAwayFrom<ReloadFileMessage> (*this, recursively))
        return;

    // A file that is open is closed and opened again; a closed one stays closed and just has its
    // preview and content renewed below.
    if (isLoaded())
    {
        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "Re-open " + fileNativePathText (*this));
        unload();
        load (openingStatus);
    }

    deletePreview();
    // The zero time differs from that of an existing file, so the check on the next line runs
    // updateContent even if the disk has not changed.
    lastModificationTime.setValue (juce::Time());
    checkModificationTime();

    // Comes after the update above, so the children visited are those of the refreshed content.
    if (recursively)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* sub = getSubFile (i))
                sub->reload (true);
}

// The defaults of a file without children: with a count of zero, the recursive walks in this class
// end here.
int File::getNumSubFiles() const                        { return 0; }
File* File::getSubFile (int)                            { return nullptr; }
const File* File::getSubFile (int) const                { return nullptr; }

juce::File File::getChildNativeFile (const juce::String& name) const
{
    const auto native = nativeFile.getFile();
    // Gives an empty path when this file has none or its path is gone from the disk; callers
    // compare with juce::File() or test for existence before using the result.
    return native != juce::File() && native.exists() ? NativeFileOperations::getChildPath (native, name) : juce::File();
}

void File::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    // This list decides which changes mark the folder's cache as changed. The time takes part
    // while it is set, so resetting it to zero, as clearCache does, leaves the folder's cache as
    // it is.
    if (lastModificationTime.getValue() != juce::Time())
        declarator.declareDependency (lastModificationTime);

    for (auto* variable : std::initializer_list<zek::Object*> { &editable, &autoReload, &colorLabel,
                                                               &loadProgressionStatistics, &openingStatus })
        declarator.declareDependency (*variable);
}

void File::clearCache()
{
    if (routedAwayFrom<ClearCacheFileMessage> (*this))
        return;

    // Zero times make the next check of an existing file see a difference and read it again.
    // Nothing is read here, so clearing a large folder costs no more than the walk and the deleted
    // previews.
    lastModificationTime.setValue (juce::Time());
    lastCachedTime.setValue (juce::Time());
    deletePreview();

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
            sub->clearCache();
}

bool File::isLoaded() const                             { return false; }
void File::bindMediaProperties (MediaProperties&)       {}

juce::AttributedString File::getInformation()
{
    juce::AttributedString text;
    text.append ("Last Modification Time: ", fileInformationLabelFont());
    text.append (lastModificationTime.toString(), fileInformationValueFont());
    text.append ("\n", juce::Font());
    text.append ("Modifiable: ", fileInformationLabelFont());
    text.append (isModifiable() ? "Yes" : "No", fileInformationValueFont());
    text.append ("\n", juce::Font());
    return text;
}

juce::Time File::getModificationTime() const
{
    // JUCE gives the zero time for a path that does not exist. That equals the reset value, so a
    // missing file whose time was reset counts as unchanged.
    return nativeFile.getFile().getLastModificationTime();
}

// The base can neither move nor copy its native file: false makes move skip the refresh of both
// folders and makes clone return. Loading succeeds with nothing to open.
bool File::moveNativeFile (const juce::File&, CompositeFile*, zek::ExecutionContext&)                    { return false; }
bool File::copyNativeFile (zek::ExecutionContext&, const juce::File&, juce::uint64, CompositeFile*)      { return false; }
bool File::load (zek::SuccessStatus&)                                                                   { return true; }
void File::unload()                                                                                     {}
void File::onAddedToParent()                                                                            {}

//==============================================================================
juce::String File::getName() const
{
    return nativeFile.getFile().getFileName();
}

juce::String File::toString() const
{
    return getRelativePath();
}

bool File::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Accepted without being stored, as no variable of that name is declared; the importer is told
    // it was dealt with.
    if (name == "modified")
        return true;

    if (name == "preview")
    {
        // While marked, a change of the preview is taken as loading and not as a new picture to
        // save. A mark set earlier by an outer loader is left in place for that loader to clear.
        const auto wasMarked = (preview.getFlags() & loadingMark) == loadingMark;
        preview.setFlag (loadingMark);
        const auto loaded = importer.importObject (preview);

        if (! wasMarked)
            preview.setFlag (loadingMark, false);

        return loaded;
    }

    return zek::Object::loadVariable (importer, name);
}

void File::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // Elsewhere the new value is taken over and nothing more, so that opening, saving and
    // reloading happen in one place.
    if (! isRunningInRenderingService())
        return;

    // Handled ahead of the folder cache: the count of users is not among the variables File
    // declares as cached.
    if (&variable == &numUsers)
    {
        usersChanged();
        return;
    }

    markFolderCacheChanged (variable);

    if (&variable == &nativeFile)
    {
        // The time and the write permission known so far belong to the old path. The zero time
        // forces a new reading, and the file counts as writable until updateNativeFileWritable
        // finds otherwise.
        lastModificationTime.setValue (juce::Time());
        nativeFileWritable.setValue (true);
    }
    else if (&variable == &preview)
    {
        // A preview that is being loaded needs no saving. Any other change triggers previewDirty,
        // whose own change comes back to this method and saves the preview in the next branch.
        if ((preview.getFlags() & loadingMark) != loadingMark)
            previewDirty.trig();
    }
    else if (&variable == &previewDirty)
    {
        savePreview (zek::getCurrentExecutionContext());
    }
    else if (&variable == &autoReload)
    {
        // Switched on, not restored: a file made from a folder cache or a stored State that
        // reloads by itself has nothing to read again yet (and keeps its preview).
        if (autoReload.getValue() && ! isInSilentUpdate())
            reload (false);
    }
    else if (&variable == &editable)
    {
        propagateEditability();
    }
}

bool File::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The switch itself stays editable; otherwise a file that was locked could not be unlocked
    // again.
    if (&variable == &editable)
        return true;

    // The answer for every other variable depends on the switch, so it is declared as a
    // dependency. The declarator takes a mutable object, hence the cast.
    declarator.declareDependency (const_cast<zek::ActivationState&> (editable));
    return editable.getValue() == zek::ActivationState::active;
}

void File::usersChanged()
{
    // The first user opens the file and the last one closes it: from 0 to 1 it is loaded, from 1
    // to 2 it is found loaded and left alone, from 1 to 0 it is unloaded. If loading failed, the
    // next user to join tries again.
    if (numUsers.getValue() > 0)
    {
        // Loading may itself change the number of users and come back here; the flag keeps that
        // from starting a second load inside the first.
        if (opening)
            return;

        opening = true;
        ensureIsUpToDate();

        if (! isLoaded())
        {
            auto& context = zek::getCurrentExecutionContext();
            const zek::ScopedExecutionSection section (context, "Open " + fileNativePathText (*this));
            load (openingStatus);
        }

        opening = false;
    }
    else if (isLoaded())
    {
        // Clears the outcome of the last opening, so that a closed file does not go on showing an
        // old message.
        openingStatus.set (zek::SuccessState::success, {});
        unload();
    }
}

void File::markFolderCacheChanged (zek::Object& variable)
{
    // The declarator is used to ask a question: declareCachedVariables names its variables, and
    // isInside tells whether the changed one was among them. The list is thus kept in one place
    // for both uses.
    IsInsideVariableDependenciesDeclarator declarator (variable);
    declareCachedVariables (declarator);

    if (declarator.isInside())
        if (auto* folder = dynamic_cast<CompositeFile*> (getParentFile()))
            folder->cache.markChanged();
}

void File::propagateEditability()
{
    const auto state = editable.getValue();
    auto* ancestor = getParentFile();

    // A file cannot be active inside a folder that is not. The request is remembered as
    // activationRequested, which the folder turns into active once it becomes active itself.
    if (state == zek::ActivationState::active && ancestor != nullptr
         && ancestor->editable.getValue() != zek::ActivationState::active)
    {
        // Editable by itself, held back by the folder: this change comes back here with the new state.
        editable.setValue (zek::ActivationState::activationRequested);
        return;
    }

    for (int i = 0; i < getNumSubFiles(); ++i)
    {
        auto* sub = getSubFile (i);

        if (sub == nullptr)
            continue;

        const auto subState = sub->editable.getValue();

        // When a folder is locked, an active child becomes activationRequested; when it is
        // unlocked, that child becomes active again. A child that was switched off by itself
        // matches neither case and stays off. Each child's change runs this method for the child
        // in turn, so deeper levels follow one by one.
        if (state != zek::ActivationState::active && subState == zek::ActivationState::active)
            sub->editable.setValue (zek::ActivationState::activationRequested);
        else if (state == zek::ActivationState::active && subState == zek::ActivationState::activationRequested)
            sub->editable.setValue (zek::ActivationState::active);
    }
}

//==============================================================================
juce::String File::getNameWithoutExtension() const
{
    const auto name = getName();
    // Cuts at the last dot: "a.tar.gz" gives "a.tar", and a name without a dot is returned whole.
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

juce::String File::getExtension() const
{
    return zek::getFileExtension (nativeFile.getFile().getFullPathName());
}

juce::String File::getRelativePath() const
{
    if (getParent() == nullptr)
        return {};

    auto* root = getDataRootDirectory (this);

    // An unsaved document has no place in the tree that a path could name, so it gives an empty
    // one.
    if (root == nullptr || getParent() == &root->unsavedDocuments)
        return {};

    auto* holder = getParentFile();

    if (holder == nullptr)
        return {};

    // The data root's own collections (media directories, missing files) name their entries alone.
    if (holder->getParent() == root)
        return getName();

    // Built from the top down by recursion: for "a.png" in the folder "Sub" of the media directory
    // "Examples", the holder gives "Examples/Sub" and the result is "Examples/Sub/a.png". The test
    // above ends the recursion at "Examples".
    const auto holderPath = holder->getRelativePath();
    return holderPath.isEmpty() ? getName() : holderPath + "/" + getName();
}

zek::Class* File::getFileContentClass()
{
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("fileContent", nullptr) : nullptr;
}

File* File::getParentFile() const
{
    // Walks past owners that are not files, such as the list that holds the children, up to the
    // nearest file.
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* file = dynamic_cast<File*> (o))
            return file;

    return nullptr;
}

//==============================================================================
File* File::findSubFileByName (const juce::String& name) const
{
    // A composite file searches its own list; other files are asked child by child through
    // getSubFile.
    if (auto* composite = dynamic_cast<const CompositeFile*> (this))
        return composite->files.findByName (name);

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i); sub != nullptr && sub->getName() == name)
            return const_cast<File*> (sub);

    return nullptr;
}

File* File::findFileByRelativePath (File* start, const juce::String& path, bool ensure)
{
    auto* current = start;

    for (const auto& piece : juce::StringArray::fromTokens (path, "/\\", {}))
    {
        // Empty pieces are skipped, so "a//b/" means the same as "a/b", and an empty path gives
        // back the start itself.
        if (piece.isEmpty())
            continue;

        if (current == nullptr)
            return nullptr;

        // Each level is refreshed before its children are searched, so an entry new on the disk
        // can be found. ensureIsUpToDate limits this to one look a second for each file.
        if (ensure)
            current->ensureIsUpToDate();

        current = current->findSubFileByName (piece);
    }

    return current;
}

std::unique_ptr<File> File::createForNativeFile (const juce::File& path)
{
    if (path == juce::File())
        return nullptr;

    // One look at the disk for a plain file: folders are the rarer entries.
    const auto extension = path.getFileExtension().toLowerCase();
    const auto isFile = path.existsAsFile();
    const auto isFolder = ! isFile && path.isDirectory();

    // Documents come first: a plain file, or a folder that holds a ".content" file. When no
    // document class takes the extension, the path falls through to the cases below.
    if ((isFolder && path.getChildFile (".content").existsAsFile()) || isFile)
        if (auto document = Document::createForExtension (path, extension))
            return document;

    const auto classes = DataFile::findDataFileClasses (path);

    // Of several matching classes the first is used. If it does not produce a File, the general
    // cases below still apply.
    if (! classes.empty())
        if (auto file = std::unique_ptr<File> (dynamic_cast<File*> (classes.front()->createObject())))
        {
            file->nativeFile.setFile (path);
            return file;
        }

    if (isFile)
        return std::make_unique<DataFile> (path);

    // Neither a file nor a folder is there, so no entry is made.
    if (! isFolder)
        return nullptr;

    // The extension was put in lower case above, so "My.PRESETS" is a library folder too. Other
    // folders become an ordinary Directory.
    if (extension == ".presets")
        return std::make_unique<ElementPresetLibraryFile> (path);

    return std::make_unique<Directory> (path);
}

//==============================================================================
void File::addUser (FileReference* reference)
{
    if (routedAwayFrom<AddUserFileMessage> (*this, reference))
        return;

    // A user without a reference is counted but not listed, so numUsers can be larger than the
    // list. The listing comes first, because raising the count may open the file through
    // usersChanged.
    if (reference != nullptr)
        users.add (reference, true, true);

    numUsers.setValue (numUsers.getValue() + 1);
}

void File::removeUser (FileReference* reference)
{
    if (routedAwayFrom<RemoveUserFileMessage> (*this, reference))
        return;

    if (reference != nullptr)
        users.remove (reference, true);

    // Guards the count against going below zero when a user is removed more often than it was
    // added.
    if (numUsers.getValue() <= 0)
        return;

    numUsers.setValue (numUsers.getValue() - 1);

    // An unsaved document exists just as long as something uses it. Removing it from the list
    // destroys this object, so nothing may touch its members afterwards.
    if (numUsers.getValue() == 0)
        if (auto* root = getDataRootDirectory (this); root != nullptr && getParent() == &root->unsavedDocuments)
        {
            auto& unsaved = root->unsavedDocuments;
            const zek::VolatileTransactionScope scope (unsaved.getSpace());
            unsaved.remove (this, true);        // destroys this file
        }
}

bool File::ensureIsOpened()
{
    // Opens the file without counting a user; numUsers stays as it was.
    return isLoaded() || load (openingStatus);
}

//==============================================================================
void File::ensureIsUpToDate()
{
    if (! isAttached())
        return;

    const auto now = millisecondClock();

    // Limits the looks at the disk to one a second: after a check at 5000, a call at 5400 returns
    // and one at 6000 checks again. Zero means there has been no check yet.
    if (lastEnsureTime != 0 && now - lastEnsureTime < 1000)
        return;

    // Noted before the routing, so that calls from another service send at most one message a
    // second as well.
    lastEnsureTime = now;

    if (routedAwayFrom<EnsureIsUpToDateFileMessage> (*this))
        return;

    checkModificationTime();
}

//==============================================================================
bool File::isModifiable()
{
    // The result is ignored on purpose of the flow: the message asks for a fresh write permission,
    // while the answer below uses the value known at this moment, which may still be the earlier
    // one.
    routedAwayFrom<UpdateNativeFileWritableMessage> (*this);

    return editable.getValue() == zek::ActivationState::active
        && nativeFile.getFile() != juce::File()
        && nativeFileWritable.getValue();
}

void File::updateNativeFileWritable()
{
    const auto path = nativeFile.getFile();
    // This is where the disk is really asked; an empty path counts as not writable.
    nativeFileWritable.setValue (path != juce::File() && NativeFileOperations::isWritablePath (path));
}

//==============================================================================
void File::move (const juce::String& location, const juce::String& name)
{
    if (routedAwayFrom<MoveFileMessage> (*this, location, name))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Moved " + getName());
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
        return;

    // A name from a message names an entry of the destination, never a path elsewhere (nor the
    // destination itself, which a move onto would replace).
    if (! NativeFileOperations::isPlainFileName (name))
    {
        context.error ("Could not move " + getName() + ": \"" + name + "\" is not a file name");
        return;
    }

    // Both ends are looked up before the move, while this file is still in its old folder.
    auto* source = findEnclosingCompositeFile (*this);
    auto* destination = findCompositeFileAt (*root, location);
    const auto target = destination != nullptr ? destination->getChildNativeFile (name) : juce::File();

    if (source != nullptr && destination != nullptr && moveNativeFile (target, destination, context))
    {
        // Refreshing the folders may drop this file from the tree, so the code from here on uses
        // just the two folders and the name. The destination is updated even if its time looks the
        // same, so that the moved entry can be found below.
        source->ensureIsUpToDate();
        destination->takeOwnChange();
    }

    if (destination != nullptr)
        if (auto* moved = destination->findSubFileByName (name))
            moved->ensureIsUpToDate();
}

void File::clone (const juce::String& name, juce::uint64 uidKey, bool recursively)
{
    if (routedAwayFrom<CloneFileMessage> (*this, name, recursively))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Cloned " + getName());
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
        return;

    const auto location = name.isEmpty() ? juce::File()
                                         : nativePathOfLocation (*root, name);
    CompositeFile* destination = nullptr;
    juce::String newName;

    // Three cases: an empty name copies beside this file; an existing folder receives the copy
    // under a free name; anything else is read as folder plus new name. So "Examples/Sub/b.png",
    // when it is no folder, means the name "b.png" in "Examples/Sub".
    if (! location.existsAsFile() && (location.isDirectory() || name.isEmpty()))
        destination = name.isEmpty() ? findEnclosingCompositeFile (*this) : dynamic_cast<CompositeFile*> (root->getFile (location, false));
    else if (location != juce::File())
    {
        newName = location.getFileName();
        destination = dynamic_cast<CompositeFile*> (root->getFile (location.getParentDirectory(), false));
    }

    if (newName.isEmpty() && destination != nullptr)
        newName = makeFreeSubFileName (*destination, getNameWithoutExtension(), getExtension());

    if (destination == nullptr || newName.isEmpty())
    {
        context.error ("Could not find location \"" + name + "\"");
        return;
    }

    const auto target = destination->getChildNativeFile (newName);
    auto* service = zek::Service::getCurrent();
    // Zero asks for a new random key. The same key is handed to the children below, so that all
    // parts of one copy are made with it.
    const auto key = uidKey != 0 ? uidKey : (service != nullptr ? service->getRandomGenerator().nextUint64() : (juce::uint64) juce::Random::getSystemRandom().nextInt64());

    if (! copyNativeFile (context, target, key, destination))
        return;

    // The folder must list the new entry before it can be found by name on the next line.
    destination->takeOwnChange();
    auto* copy = destination->findSubFileByName (newName);

    // Reads the copy at once, so it is up to date before children are copied into it.
    if (copy != nullptr)
        copy->checkModificationTime();

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
        {
            const auto subName = sub->nativeFile.getFile().getFileName();

            // Without recursively, just the entries ".content" and ".content.bin" follow, which
            // belong to the file itself. They are given the copy's own path, an existing folder,
            // as location and so land inside it.
            if (recursively || subName == ".content" || subName == ".content.bin")
                sub->clone (destination->getRelativePath() + "/" + target.getFileName(), key, recursively);
        }
}

bool File::remove()
{
    if (! isRunningInRenderingService())
    {
        auto* service = zek::Service::getCurrent();
        // From another service the answer tells whether the rendering service could be reached,
        // not whether the file was deleted; that happens later, when the message is handled.
        const auto reachable = service != nullptr && service->getServiceByName (renderingServiceName) != nullptr;
        DeleteFileMessage message (*this);
        sendToRenderingService (message);
        return reachable;
    }

    auto& context = zek::getCurrentExecutionContext();
    const auto path = nativeFile.getFile();

    // With nothing on the disk the file is simply taken out of the tree.
    if (path != juce::File() && path.exists())
    {
        juce::String reason;

        // When the recycle bin refuses, the method ends here, so the file stays both on the disk
        // and in the tree, and a caller such as rename stops too.
        if (! native::moveToRecycleBin (path, reason))
        {
            context.error ("Could not move " + path.getFullPathName() + " to thrash");

            if (reason.isNotEmpty())
                context.information (reason);

            return false;
        }

        clearCache();

        // Whatever is still found at the path is deleted outright, without following symbolic
        // links.
        if (path.exists())
            path.deleteRecursively (false);
    }

    // After this the object is gone: a caller that gets true in the rendering service must not use
    // the file again.
    if (auto* owner = dynamic_cast<zek::ObjectOwnedVector*> (getParent()))
        owner->remove (this, true);     // destroys this file

    return true;
}

//==============================================================================
bool SubFileExistsFunction::exists (const juce::String& name) const
{
    // Asks the children in the data tree, not the disk, so a free name is one that no known child
    // of the folder has.
    return composite.findSubFileByName (name) != nullptr;
}

juce::String File::makeFreeSubFileName (const File& composite, const juce::String& baseName, const juce::String& extension)
{
    return zek::getNonexistentFileName (baseName, extension, SubFileExistsFunction (composite));
}

//==============================================================================
bool File::sendToRenderingService (const zek::Message& message)
{
    // Returns true when the caller has nothing more to do, and false just when it already runs in
    // the rendering service and must do the work itself. An unreachable service also gives true,
    // after an error, so that the work is not done in the wrong place.
    static const juce::String unknown ("Don't know how to send to rendering service, skipping message: ");
    auto* service = zek::Service::getCurrent();

    if (service == nullptr)
    {
        zek::getCurrentExecutionContext().error (unknown + message.toString());
        return true;
    }

    if (isRunningInRenderingService())
        return false;

    if (auto* rendering = service->getServiceByName (renderingServiceName))
    {
        rendering->sendMessage (message, service);
        return true;
    }

    zek::getCurrentExecutionContext().error (unknown + message.toString());
    return true;
}

zek::Class* FileSelection::computeClass()
{
    // Until the meta-class has an instance, the class of the general selection of files is used
    // instead.
    if (auto* cls = FileSelectionClass::getInstance())
        return cls;

    return zek::Selection<File>::computeClass();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (File)
PALVO_DEFINE_STATIC_CLASS (FileSelection)

FileClass::FileClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (File, nativeFile, "NativeFile", false),
                      ZEK_VARIABLE (File, nativeFileWritable, "Boolean", true),
                      ZEK_VARIABLE (File, lastModificationTime, "Time", true),
                      ZEK_VARIABLE (File, editable, "ActivationState", false),
                      ZEK_VARIABLE (File, autoReload, "Boolean", false),
                      ZEK_VARIABLE (File, preview, "OwnedColor2dBuffer", false),
                      ZEK_VARIABLE (File, colorLabel, "Color", false, { { "default", "{red=0., green=0., blue=0.}" } }),
                      ZEK_VARIABLE (File, users, "Selection(FileReference)", true),
                      ZEK_VARIABLE (File, numUsers, "PositiveInteger", true),
                      ZEK_VARIABLE (File, lastCachedTime, "Time", true),
                      ZEK_VARIABLE (File, loadProgressionStatistics, "ProgressionStatistics", true),
                      ZEK_VARIABLE (File, openingStatus, "SuccessStatus", false),
                      ZEK_VARIABLE (File, previewDirty, "AsyncTrigger", false) } })
{
}

FileSelectionClass::FileSelectionClass() : CppClassOf ({ "Selection(File)" }) {}

} // namespace palvo
