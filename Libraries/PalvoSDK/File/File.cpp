#include "PalvoSDK/File/File.h"

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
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
    /** Sends a message of type Message for file to the rendering service when the calling thread
        is not that service's: true when the caller must leave the operation (the message went, or
        nothing could take it). The message is only made when it travels. */
    template <class MessageType, class... Args>
    bool routedAwayFromFile (File& file, Args&&... args)
    {
        if (isRunningInRenderingService())
            return false;

        MessageType message (file, std::forward<Args> (args)...);
        return File::sendToRenderingService (message);
    }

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

        if (from == to || ! from.equalsIgnoreCase (to) || source.getParentDirectory() != target.getParentDirectory())
            return source.moveFileTo (target);

        const auto temporary = zek::createTemporaryFileFor (to, source.getParentDirectory());

        if (! source.moveFileTo (temporary))
            return false;

        if (temporary.moveFileTo (target))
            return true;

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

        if (juce::File::isAbsolutePath (slashed))
            return {};

        const auto first = slashed.upToFirstOccurrenceOf ("/", false, false);
        const auto rest = slashed.fromFirstOccurrenceOf ("/", false, false);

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

    /** Levels of folders a copy goes down at most. */
    constexpr int maxCopyDepth = 64;

    /** Copies the folder source to target with everything in it: a symbolic link is copied as the
        link it is, never followed (a folder linked into itself would copy without end). False when
        anything could not be copied or the folders go deeper than depthLeft. */
    bool copyNativeFolder (const juce::File& source, const juce::File& target, int depthLeft)
    {
        if (depthLeft < 0 || ! target.createDirectory())
            return false;

        for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            const auto destination = target.getChildFile (file.getFileName());

            if (file.isSymbolicLink())
            {
                if (! juce::File::createSymbolicLink (destination, file.getNativeLinkedTarget(), true))
                    return false;
            }
            else if (entry.isDirectory())
            {
                if (! copyNativeFolder (file, destination, depthLeft - 1))
                    return false;
            }
            else if (! file.copyFileTo (destination))
            {
                return false;
            }
        }

        return true;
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
    nativeFile.setFile (path, zek::Notify::no);
    nativeFileWritable.setValue (true, zek::Notify::no);
}

File::~File() = default;

//==============================================================================
void File::moveToLocation (const juce::String& location)
{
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

    if (destination == source)
        return;

    auto name = nativeFile.getFile().getFileName();

    if (destination->getChildNativeFile (name).existsAsFile())
    {
        bool canceled = false;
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
    ensureIsUpToDate();

    const auto native = nativeFile.getFile();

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
    const auto changed = time != previous;

    if (changed)
    {
        lastModificationTime.setValue (time);

        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "Updating " + getClassFriendlyName() + " " + fileNativePathText (*this));
        context.information ("Previous time: " + previous.toString (true, true, true, true) + ", new time: "
                             + time.toString (true, true, true, true));
        updateContent (context);
    }

    lastCachedTime.setValue (time);
    return changed;
}

void File::takeOwnChange()
{
    if (! checkModificationTime())
        updateContent (zek::getCurrentExecutionContext());
}

void File::rename (const juce::String& newName)
{
    if (routedAwayFromFile<RenameFileMessage> (*this, newName))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto oldPath = nativeFile.getFile();

    // The name it has already: nothing to do (no other file of that name is removed).
    if (newName == oldPath.getFileName())
        return;

    const auto newPath = getChildPath (oldPath.getParentDirectory(), newName);
    const zek::ScopedExecutionSection section (context, "Renaming " + oldPath.getFileName() + " into " + newPath.getFileName());

    // A name from a message names an entry of this folder, never a path elsewhere.
    if (oldPath == juce::File() || ! isPlainFileName (newName))
    {
        context.error ("Could not rename file " + oldPath.getFullPathName() + ": \"" + newName + "\" is not a file name");
        return;
    }

    if (auto* siblings = dynamic_cast<FileVector*> (getParent()))
        for (int i = 0; i < siblings->getNumElements(); ++i)
            if (auto* other = siblings->getTypedElement (i); other != nullptr && other != this && other->getName() == newName)
            {
                if (! other->remove())
                    return;

                break;
            }

    const auto wasFolder = oldPath.isDirectory();
    const auto oldCompanion = getCompanionOfNativeFile (oldPath), newCompanion = getCompanionOfNativeFile (newPath);
    const auto withCompanion = ! wasFolder && oldCompanion.existsAsFile();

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

    clearCache();
    nativeFile.setFile (newPath);

    if (hadPreview)
    {
        preview.setFlag (loadingMark);
        setPreview (&keptPreview);
        preview.setFlag (loadingMark, false);
    }

    savePreview (context);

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
        if (path == oldFolder)
            nativeFile.setFile (newFolder);
        else if (path.isAChildOf (oldFolder))
            nativeFile.setFile (newFolder.getChildFile (path.getRelativePathFrom (oldFolder)));
    }

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
            sub->rebaseNativePaths (oldFolder, newFolder);
}

void File::reload (bool recursively)
{
    if (routedAwayFromFile<ReloadFileMessage> (*this, recursively))
        return;

    if (isLoaded())
    {
        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "Re-open " + fileNativePathText (*this));
        unload();
        load (openingStatus);
    }

    deletePreview();
    lastModificationTime.setValue (juce::Time());
    checkModificationTime();

    if (recursively)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* sub = getSubFile (i))
                sub->reload (true);
}

int File::getNumSubFiles() const                        { return 0; }
File* File::getSubFile (int)                            { return nullptr; }
const File* File::getSubFile (int) const                { return nullptr; }

juce::File File::getChildNativeFile (const juce::String& name) const
{
    const auto native = nativeFile.getFile();
    return native != juce::File() && native.exists() ? getChildPath (native, name) : juce::File();
}

void File::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    if (lastModificationTime.getValue() != juce::Time())
        declarator.declareDependency (lastModificationTime);

    for (auto* variable : std::initializer_list<zek::Object*> { &editable, &autoReload, &colorLabel,
                                                               &loadProgressionStatistics, &openingStatus })
        declarator.declareDependency (*variable);
}

void File::clearCache()
{
    if (routedAwayFromFile<ClearCacheFileMessage> (*this))
        return;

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
    return nativeFile.getFile().getLastModificationTime();
}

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
    if (name == "modified")
        return true;

    if (name == "preview")
    {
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

    if (! isRunningInRenderingService())
        return;

    if (&variable == &numUsers)
    {
        usersChanged();
        return;
    }

    markFolderCacheChanged (variable);

    if (&variable == &nativeFile)
    {
        lastModificationTime.setValue (juce::Time());
        nativeFileWritable.setValue (true);
    }
    else if (&variable == &preview)
    {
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
    if (&variable == &editable)
        return true;

    declarator.declareDependency (const_cast<zek::ActivationState&> (editable));
    return editable.getValue() == zek::ActivationState::active;
}

void File::usersChanged()
{
    if (numUsers.getValue() > 0)
    {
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
        openingStatus.set (zek::SuccessState::success, {});
        unload();
    }
}

void File::markFolderCacheChanged (zek::Object& variable)
{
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

    if (root == nullptr || getParent() == &root->unsavedDocuments)
        return {};

    auto* holder = getParentFile();

    if (holder == nullptr)
        return {};

    // The data root's own collections (media directories, missing files) name their entries alone.
    if (holder->getParent() == root)
        return getName();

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
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* file = dynamic_cast<File*> (o))
            return file;

    return nullptr;
}

//==============================================================================
File* File::findSubFileByName (const juce::String& name) const
{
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
        if (piece.isEmpty())
            continue;

        if (current == nullptr)
            return nullptr;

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

    if ((isFolder && path.getChildFile (".content").existsAsFile()) || isFile)
        if (auto document = Document::createForExtension (path, extension))
            return document;

    const auto classes = DataFile::findDataFileClasses (path);

    if (! classes.empty())
        if (auto file = std::unique_ptr<File> (dynamic_cast<File*> (classes.front()->createObject())))
        {
            file->nativeFile.setFile (path);
            return file;
        }

    if (isFile)
        return std::make_unique<DataFile> (path);

    if (! isFolder)
        return nullptr;

    if (extension == ".presets")
        return std::make_unique<ElementPresetLibraryFile> (path);

    return std::make_unique<Directory> (path);
}

//==============================================================================
void File::addUser (FileReference* reference)
{
    if (routedAwayFromFile<AddUserFileMessage> (*this, reference))
        return;

    if (reference != nullptr)
        users.add (reference, true, true);

    numUsers.setValue (numUsers.getValue() + 1);
}

void File::removeUser (FileReference* reference)
{
    if (routedAwayFromFile<RemoveUserFileMessage> (*this, reference))
        return;

    if (reference != nullptr)
        users.remove (reference, true);

    if (numUsers.getValue() <= 0)
        return;

    numUsers.setValue (numUsers.getValue() - 1);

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
    return isLoaded() || load (openingStatus);
}

//==============================================================================
void File::ensureIsUpToDate()
{
    if (! isAttached())
        return;

    const auto now = millisecondClock();

    if (lastEnsureTime != 0 && now - lastEnsureTime < 1000)
        return;

    lastEnsureTime = now;

    if (routedAwayFromFile<EnsureIsUpToDateFileMessage> (*this))
        return;

    checkModificationTime();
}

//==============================================================================
bool File::isModifiable()
{
    routedAwayFromFile<UpdateNativeFileWritableMessage> (*this);

    return editable.getValue() == zek::ActivationState::active
        && nativeFile.getFile() != juce::File()
        && nativeFileWritable.getValue();
}

void File::updateNativeFileWritable()
{
    const auto path = nativeFile.getFile();
    nativeFileWritable.setValue (path != juce::File() && isWritablePath (path));
}

bool File::isWritablePath (const juce::File& path)
{
    if (! path.isDirectory())
        return zek::isFileWritable (path);

    const auto content = path.getChildFile (".content");

    if (content.existsAsFile())
        return zek::isFileWritable (content);

    return isWritableLocation (path);
}

bool File::isWritableLocation (const juce::File& folder)
{
    return ! zek::isInProgramFilesDirectory (folder);
}

bool File::isOnLocalOrOpticalDrive (const juce::File& folder)
{
    return folder.isOnHardDisk() || folder.isOnCDRomDrive();
}

//==============================================================================
void File::move (const juce::String& location, const juce::String& name)
{
    if (routedAwayFromFile<MoveFileMessage> (*this, location, name))
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Moved " + getName());
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
        return;

    // A name from a message names an entry of the destination, never a path elsewhere (nor the
    // destination itself, which a move onto would replace).
    if (! isPlainFileName (name))
    {
        context.error ("Could not move " + getName() + ": \"" + name + "\" is not a file name");
        return;
    }

    auto* source = findEnclosingCompositeFile (*this);
    auto* destination = findCompositeFileAt (*root, location);
    const auto target = destination != nullptr ? destination->getChildNativeFile (name) : juce::File();

    if (source != nullptr && destination != nullptr && moveNativeFile (target, destination, context))
    {
        source->ensureIsUpToDate();
        destination->takeOwnChange();
    }

    if (destination != nullptr)
        if (auto* moved = destination->findSubFileByName (name))
            moved->ensureIsUpToDate();
}

void File::clone (const juce::String& name, juce::uint64 uidKey, bool recursively)
{
    if (routedAwayFromFile<CloneFileMessage> (*this, name, recursively))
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
    const auto key = uidKey != 0 ? uidKey : (service != nullptr ? service->getRandomGenerator().nextUint64() : (juce::uint64) juce::Random::getSystemRandom().nextInt64());

    if (! copyNativeFile (context, target, key, destination))
        return;

    destination->takeOwnChange();
    auto* copy = destination->findSubFileByName (newName);

    if (copy != nullptr)
        copy->checkModificationTime();

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* sub = getSubFile (i))
        {
            const auto subName = sub->nativeFile.getFile().getFileName();

            if (recursively || subName == ".content" || subName == ".content.bin")
                sub->clone (destination->getRelativePath() + "/" + target.getFileName(), key, recursively);
        }
}

bool File::remove()
{
    if (! isRunningInRenderingService())
    {
        auto* service = zek::Service::getCurrent();
        const auto reachable = service != nullptr && service->getServiceByName (RenderingService::serviceName) != nullptr;
        DeleteFileMessage message (*this);
        sendToRenderingService (message);
        return reachable;
    }

    auto& context = zek::getCurrentExecutionContext();
    const auto path = nativeFile.getFile();

    if (path != juce::File() && path.exists())
    {
        juce::String reason;

        if (! native::moveToRecycleBin (path, reason))
        {
            context.error ("Could not move " + path.getFullPathName() + " to thrash");

            if (reason.isNotEmpty())
                context.information (reason);

            return false;
        }

        clearCache();

        if (path.exists())
            path.deleteRecursively (false);
    }

    if (auto* owner = dynamic_cast<zek::ObjectOwnedVector*> (getParent()))
        owner->remove (this, true);     // destroys this file

    return true;
}

//==============================================================================
bool SubFileExistsFunction::exists (const juce::String& name) const
{
    return composite.findSubFileByName (name) != nullptr;
}

juce::String File::makeFreeSubFileName (const File& composite, const juce::String& baseName, const juce::String& extension)
{
    return zek::getNonexistentFileName (baseName, extension, SubFileExistsFunction (composite));
}

juce::File File::getChildPath (const juce::File& folder, const juce::String& name)
{
    if (! name.startsWithChar ('~'))
        return folder.getChildFile (name);

    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

bool File::isPlainFileName (const juce::String& name)
{
    constexpr size_t maxNameBytes = 255;

    return name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsChar ('/') && ! name.containsChar ('\\')
        && name.getNumBytesAsUTF8() <= maxNameBytes;
}

bool File::copyNativeFileOrDirectory (zek::ExecutionContext& context, const juce::File& source, const juce::File& target)
{
    const zek::ScopedExecutionSection section (context, "Copy " + source.getFullPathName() + " to " + target.getFullPathName());

    if (! source.exists())
    {
        context.error ("Source file does not exists");
        return false;
    }

    if (source.isDirectory())
    {
        if (! copyNativeFolder (source, target, maxCopyDepth))
        {
            context.error ("Could not copy directory");
            return false;
        }

        return true;
    }

    target.getParentDirectory().createDirectory();

    if (! source.copyFileTo (target))
    {
        context.error ("Could not copy file");
        return false;
    }

    return true;
}

bool File::deleteNativeDirectory (zek::ExecutionContext& context, const juce::File& folder)
{
    const zek::ScopedExecutionSection section (context, "Delete directory " + folder.getFullPathName());

    if (! folder.exists())
        context.error ("Directory does not exists");
    else if (! folder.isDirectory())
        context.error (folder.getFileName() + " is not a directory");
    else if (! folder.deleteRecursively (false))
        context.error ("Could not delete directory");
    else
        return true;

    return false;
}

bool File::deleteNativeFile (zek::ExecutionContext& context, const juce::File& path)
{
    const zek::ScopedExecutionSection section (context, "Delete file " + path.getFullPathName());

    if (! path.exists())
        context.error ("Files does not exists");
    else if (path.isDirectory())
        context.error (path.getFileName() + " is a directory");
    else if (! path.deleteFile())
        context.error ("Could not delete file");
    else
        return true;

    return false;
}

//==============================================================================
bool File::sendToRenderingService (const zek::Message& message)
{
    static const juce::String unknown ("Don't know how to send to rendering service, skipping message: ");
    auto* service = zek::Service::getCurrent();

    if (service == nullptr)
    {
        zek::getCurrentExecutionContext().error (unknown + message.toString());
        return true;
    }

    if (dynamic_cast<RenderingService*> (service) != nullptr)
        return false;

    if (auto* rendering = service->getServiceByName (RenderingService::serviceName))
    {
        rendering->sendMessage (message, service);
        return true;
    }

    zek::getCurrentExecutionContext().error (unknown + message.toString());
    return true;
}

//==============================================================================
File* FileVector::findByNameInOrder (const juce::String& name) const
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* file = getTypedElement (i); file != nullptr && file->getName() == name)
            return file;

    return nullptr;
}

File* FileVector::findByName (const juce::String& name) const
{
    const auto count = getNumElements();

    if (count < minIndexedFiles)
        return findByNameInOrder (name);

    // The index is a hint: a file renamed, moved or replaced since is caught by its name.
    if (const auto found = nameIndex.find (name); found != nameIndex.end() && found->second < count)
        if (auto* file = getTypedElement (found->second); file != nullptr && file->getName() == name)
            return file;

    auto* file = findByNameInOrder (name);

    if (file != nullptr || indexedCount != count)
        indexNames();

    return file;
}

void FileVector::indexNames() const
{
    const auto count = getNumElements();
    nameIndex.clear();
    nameIndex.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
        if (auto* file = getTypedElement (i))
            nameIndex.emplace (file->getName(), i);     // the first of a name stays

    indexedCount = count;
}

int FileVector::findSortedIndex (const juce::String& name, const File* ignored) const
{
    int index = 0;

    for (int i = 0; i < getNumElements(); ++i)
    {
        auto* file = getTypedElement (i);

        if (file == ignored)
            continue;

        if (file != nullptr && file->getName().compare (name) > 0)
            return index;

        ++index;
    }

    return index;
}

void FileVector::insertSorted (File* file, bool notify)
{
    if (file == nullptr)
        return;

    insert (findSortedIndex (file->getName(), nullptr), file, notify);
}

void FileVector::moveSorted (File& file, FileVector& destination, bool notify)
{
    const auto from = indexOf (&file);

    if (from < 0)
        return;

    if (&destination == this)
    {
        const auto to = findSortedIndex (file.getName(), &file);

        if (to != from)
            move (from, to, notify);

        return;
    }

    // The extra reference keeps the file alive between the two vectors.
    file.addReference();
    remove (&file, notify);
    destination.insertSorted (&file, notify);
    file.releaseReference (false);
}

bool FileVector::removeByName (const juce::String& name, bool notify)
{
    auto* file = findByName (name);
    return file != nullptr && remove (file, notify);
}

zek::Class* FileVector::computeClass()
{
    if (auto* cls = FileVectorClass::getInstance())
        return cls;

    return zek::getTemplateClass ("OwnedVector", File::getStaticClass());
}

zek::Class* FileSelection::computeClass()
{
    if (auto* cls = FileSelectionClass::getInstance())
        return cls;

    return zek::Selection<File>::computeClass();
}

//==============================================================================
void Directory::listChildNames (juce::StringArray& names)
{
    names.addArray (getEntryNames (listFolderEntries (nativeFile.getFile())));
}

File* Directory::createChildFile (const juce::String& name)
{
    return createForNativeFile (getChildNativeFile (name)).release();
}

int Directory::loadOwnEntries()
{
    std::unordered_set<juce::String> known;

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* child = getSubFile (i))
        {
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
    if (routedAwayFromFile<CreateDirectoryMessage> (*this))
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
    if (target.createDirectory().wasOk())
        return true;

    context.error ("Could not clone directory " + getName());
    return false;
}

void Directory::loadInFull (int depthLeft)
{
    loadOwnEntries();

    if (depthLeft <= 0)
        return;

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* child = dynamic_cast<Directory*> (getSubFile (i)))
            child->loadInFull (depthLeft - 1);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (File)
PALVO_DEFINE_STATIC_CLASS (FileVector)
PALVO_DEFINE_STATIC_CLASS (FileSelection)
PALVO_DEFINE_STATIC_CLASS (Directory)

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

FileVectorClass::FileVectorClass() : CppClassOf ({ "OwnedVector(File)" }) {}

FileSelectionClass::FileSelectionClass() : CppClassOf ({ "Selection(File)" }) {}

DirectoryClass::DirectoryClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

} // namespace palvo
