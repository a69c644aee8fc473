#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Engine/LocalElementObjectSpace.h"
#include "PalvoSDK/File/CompositeFileCache.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/XmlElement.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/MemorySize.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/ProgressionStatistics.h"
#include "Zek/Standard/StandardEnumerations.h"
#include "Zek/Standard/Time.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <unordered_map>

namespace zek
{
class ExecutionContext;
class GroupTask;
class Message;
}

namespace palvo
{

class CompositeFile;
class ComputeFilePreviewsTask;
class DataRootDirectory;
class FileFormat;
class Document;
class FileReference;

/** What a file tells of its media when asked (bindMediaProperties): each kind points the slots it
    has at its own variables and leaves the others alone. Owned by the caller; the pointers are not. */
struct MediaProperties
{
    zek::Object* codec = nullptr;
    zek::Object* width = nullptr;
    zek::Object* height = nullptr;
    zek::Object* depth = nullptr;
    zek::Object* timeBase = nullptr;
    zek::Object* pixelFormat = nullptr;
    juce::int32 numChunks = 0;
    double lengthInSeconds = 0.0;
    zek::Object* author = nullptr;
};

//==============================================================================
/**
    A file of the data tree: one path of the machine (`nativeFile`) and what the engine knows of it.
    Abstract: its kinds are composite files (folders, documents, directories), data files and the
    placeholders of missing files.

    Its thirteen declared variables, in order: `nativeFile`, `nativeFileWritable` (read-only),
    `lastModificationTime` (read-only; 0 forces the next check to see a change), `editable`
    (ActivationState), `autoReload`, `preview`, `colorLabel`, `users` (the file references that use
    it, read-only), `numUsers` (read-only; also counts users without a reference), `lastCachedTime`
    (read-only), `loadProgressionStatistics` (read-only), `openingStatus` and `previewDirty`.

    The data tree lives in the object space "data" of the rendering service and changes only on its
    thread. Every operation documented as routed obeys one rule (sendToRenderingService): on the
    rendering service it runs at once; on any other service it is sent to the service named
    "rendering" as a file message, which runs it on that service's copy of the file; with no service
    it is dropped with an error. A file object is used by the thread of the service that holds it
    only: nothing locks it.

    Content: a file opens its content when its first user comes (load, in a section "Open " + path)
    and unloads it when the last one leaves; that reaction, the saving of previews and the spreading
    of editability happen on the rendering service only, so mirrored copies never open anything.

    The implementation is split in two: the file itself (File.cpp) and its preview with the places
    of previews and folder caches (FilePreview.cpp).
*/
class File : public zek::Object
{
public:
    /** No path: `nativeFileWritable` false. */
    File();
    /** The file of path: `nativeFileWritable` true. */
    explicit File (const juce::File& path);
    ~File() override;

    zek::NativeFile nativeFile;
    zek::Boolean nativeFileWritable;
    zek::Time lastModificationTime;
    zek::ActivationState editable;
    zek::Boolean autoReload;
    graphics::OwnedColor2dBuffer preview;
    zek::Color colorLabel;
    zek::Selection<FileReference> users;
    zek::PositiveInteger numUsers;
    zek::Time lastCachedTime;
    zek::ProgressionStatistics loadProgressionStatistics;
    zek::SuccessStatus openingStatus;
    zek::AsyncTrigger previewDirty;

    /** The object model's busy mark: all four bits set on an object while the SDK loads into it.
        On the preview it stops the change from triggering previewDirty. */
    static constexpr juce::uint32 loadingMark = 0xf000;

    //==============================================================================
    // The file's own operations, in the order of its table of virtual operations.

    /** Moves the file into the composite file at location (a native path or a data-tree path),
        asking on a name clash. Not routed itself: it ends in move. */
    virtual void moveToLocation (const juce::String& location);
    /** Brings what the file holds in line with the disk after checkModificationTime saw a change.
        Nothing here. */
    virtual void updateContent (zek::ExecutionContext& context);
    /** The file of the data tree for a path of the machine, below (or equal to) this one: after
        ensureIsUpToDate, an existing native file answers itself for its own path and null for a
        path outside it; otherwise the sub-files are asked in order. Null when none answers. */
    virtual File* findFile (const juce::File& path);
    /** The periodic check of a file that reloads itself: nothing unless autoReload is set; else
        ensureIsUpToDate, and when that changed lastModificationTime, reload (not recursively) in a
        section "Auto-reload " + the data-tree path of context. */
    virtual void checkAutoReload (zek::ExecutionContext& context);
    /** Compares the native file's modification time with lastModificationTime: on a difference,
        stores the new time and, in the current context's section "Updating " + the class's friendly
        name + " " + the full path, reports both times and calls updateContent. lastCachedTime takes
        the time in every case. True when the time changed. Runs where it is called. */
    virtual bool checkModificationTime();
    /** After a change the program itself made on the disk below this file (a file moved or copied
        into its folder): checkModificationTime, and updateContent even when the time stayed, since a
        change made in the same tick of the file system's clock as the previous check leaves the
        modification time as it was. */
    void takeOwnChange();
    /** Renames the native file in its folder, routed (section "Renaming " + old + " into " + new):
        another file of that name in the folder is removed first; the ".bin" companion of a plain file
        is renamed with it, and when either cannot be renamed neither is ("Could not rename file " +
        the old path). A change of letter case alone goes through a temporary name; the name the file
        has already does nothing. Then the cache is cleared, the preview written at the new place and,
        for a folder, every path below rebased. */
    virtual void rename (const juce::String& name);
    /** Reads the file again, routed: a loaded file is unloaded and loaded again (section "Re-open "
        + path), the preview is deleted, lastModificationTime is forgotten and checked again (so
        updateContent runs for any existing file); then, when asked, every sub-file reloads too. */
    virtual void reload (bool recursively);
    /** The number of sub-files (0 here: composite files have some). */
    virtual int getNumSubFiles() const;
    /** The sub-file at index (a valid index), or null here. */
    virtual File* getSubFile (int index);
    virtual const File* getSubFile (int index) const;
    /** The path of a child called name: inside the native file when that exists, else empty. */
    virtual juce::File getChildNativeFile (const juce::String& name) const;
    /** Names the variables a folder cache keeps of the file: lastModificationTime (when not 0),
        editable, autoReload, colorLabel, loadProgressionStatistics and openingStatus. */
    virtual void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator);
    /** Forgets the times and the preview, here and in every sub-file; routed. */
    virtual void clearCache();
    /** Whether the file's content is loaded; never here. */
    virtual bool isLoaded() const;
    /** Points the slots of record the file can fill at its variables; nothing here. */
    virtual void bindMediaProperties (MediaProperties& record);
    /** "Last Modification Time: " and "Modifiable: " with their values, labels bold, values plain,
        both of height 12, one line each. */
    virtual juce::AttributedString getInformation();
    /** The modification time of the native file (none when it does not exist). */
    virtual juce::Time getModificationTime() const;
    /** Moves the native data to target inside destination; false here (the kinds move theirs). */
    virtual bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context);
    /** Copies the native data to target inside destination, the copies' uids re-keyed with uidKey;
        false here. */
    virtual bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                                 CompositeFile* destination);
    /** Loads the content, its outcome into status; nothing to load here: true. */
    virtual bool load (zek::SuccessStatus& status);
    using zek::Object::load;
    /** Drops the loaded content; nothing here. */
    virtual void unload();
    /** Called on a sub-file a composite's refresh has just created and appended; nothing here. */
    virtual void onAddedToParent();

    //==============================================================================
    // Operations of the object model.

    /** The native file's name with its extension. */
    juce::String getName() const override;
    /** The data-tree path (getRelativePath). */
    juce::String toString() const override;
    /** A stored "modified" is skipped; "preview" loads under the preview's loading mark (so it is
        not saved back); anything else loads as usual. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** On the rendering service only: opening and unloading with the users, folder-cache marking,
        forgetting the times of a new native file, saving the preview, reloading when autoReload is
        switched on, and spreading editability to the sub-files. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `editable` itself always is; every other variable only while `editable` is active (declared
        to declarator as a dependency). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    // Identity.

    /** The name without its last "." and what follows (the whole name when it has none). */
    juce::String getNameWithoutExtension() const;
    /** What follows the native path's last ".", when that "." comes after the last "/" and "\";
        else empty. */
    juce::String getExtension() const;
    /** The path in the data tree: empty for a file without parent, outside a data root, or among
        the data root's unsaved documents; a top-level entry of the data root (a media directory, a
        missing file) is its name alone; any other file adds "/" and its name to the path of the
        file that holds it. */
    juce::String getRelativePath() const;
    /** The class named by the class attribute "fileContent" of the file's class, or null. */
    zek::Class* getFileContentClass();
    /** The nearest ancestor that is a file (the composite file that holds this one), or null. */
    File* getParentFile() const;

    //==============================================================================
    // Lookups.

    /** The first sub-file whose name is exactly name, or null. */
    File* findSubFileByName (const juce::String& name) const;
    /** Walks from start through the pieces of path (split at "/" and "\", empty pieces dropped),
        each step to the sub-file of that name, running ensureIsUpToDate on each file first when
        ensure is set. The file reached, or null when a piece is not found. */
    static File* findFileByRelativePath (File* start, const juce::String& path, bool ensure);
    /**
        A new file object for a path of the machine, or null: a document for the path's extension
        (an existing plain file, or a folder holding ".content"), else a kind of data file that a
        file format makes from the path, else a DataFile for an existing plain file, a preset
        library for a folder with the extension ".presets" (any case), a Directory for any other
        folder; null for an empty path or one that does not exist.
    */
    static std::unique_ptr<File> createForNativeFile (const juce::File& path);

    //==============================================================================
    // Users and opening.

    /** One more user, routed: reference (when given) joins `users` once, and `numUsers` grows by
        one in any case. */
    void addUser (FileReference* reference);
    /** One user less, routed: reference (when given) leaves `users`, and `numUsers` shrinks by one
        unless it is 0. A file among the data root's unsaved documents that has no user left is
        removed from them, which destroys it: nothing of it may be used afterwards. */
    void removeUser (FileReference* reference);
    int getNumUsers() const                         { return (int) numUsers.getValue(); }
    /** True when loaded; else loads, with the outcome in openingStatus. */
    bool ensureIsOpened();

    //==============================================================================
    // Freshness.

    /** Compares the file with the disk at most once a second: nothing for a file in no object
        space, nor within 1000 ms of the previous call; else routed as a check of the modification
        time (on the rendering service, checkModificationTime at once). */
    void ensureIsUpToDate();
    /** The milliseconds clock ensureIsUpToDate goes by (JUCE's millisecond counter); tests put
        their own in place and back. */
    static inline juce::uint32 (*millisecondClock)() = &juce::Time::getMillisecondCounter;

    //==============================================================================
    // Writability and information.

    /** Whether the file may be changed: `editable` active, a native path, and `nativeFileWritable`.
        Off the rendering service it first asks that service to refresh `nativeFileWritable`. */
    bool isModifiable();
    /** Sets `nativeFileWritable` from the disk (isWritablePath). */
    void updateNativeFileWritable();
    /** A plain file: it exists, may be written and can be opened for writing now. A folder: the same
        of its ".content" file when it has one, else true unless it lies where installed software
        lives (isWritableLocation). */
    static bool isWritablePath (const juce::File& path);
    /** False for a folder where the platform keeps installed software (Program Files; /usr, /opt
        and /snap on Linux), where nothing may be written. */
    static bool isWritableLocation (const juce::File& folder);
    /** Whether folder lies on a local disk or an optical drive, as the volume's kind tells (JUCE's
        isOnHardDisk and isOnCDRomDrive, read with statfs on Linux): false on a network share (NFS,
        SMB) or a FAT volume; true when the kind cannot be read. A media directory that may not be
        written (isWritableLocation) and lies on such a drive is read-only. Any thread. */
    static bool isOnLocalOrOpticalDrive (const juce::File& folder);

    //==============================================================================
    // Operations on the disk, routed (their local forms change the disk and the tree).

    /** Moves the native data into the composite file at location under name. */
    void move (const juce::String& location, const juce::String& name);
    /** Copies the file to the place name designates (beside itself under a free name when empty),
        the copies' uids re-keyed with uidKey (0: a fresh key). */
    void clone (const juce::String& name, juce::uint64 uidKey, bool recursively);
    /** Sends the native file to the recycle bin (restorable from the desktop's file manager) and
        the file out of the tree, which destroys it; a path already gone only leaves the tree. Routed,
        it answers whether the message was sent; locally false, with "Could not move " + path + " to
        thrash", when the volume has no recycle bin or it refused: nothing is deleted then. */
    bool remove();
    /** For this file and every file below it, depth first: a native path inside oldFolder (or
        oldFolder itself) moves under newFolder (notifying); any other path stays. */
    void rebaseNativePaths (const juce::File& oldFolder, const juce::File& newFolder);
    /** A name that no sub-file of composite bears, made from baseName and extension by the native
        naming rule (zek::getNonexistentFileName): "Render.png", else "Render 2.png", "Render 3.png"...
        ("shot001.png" counts on as "shot002.png"). */
    static juce::String makeFreeSubFileName (const File& composite, const juce::String& baseName, const juce::String& extension);
    /** Whether name names an entry of a folder: one path component, not "." or "..", at most 255
        bytes. Names that messages and cache files bring are checked with it. */
    static bool isPlainFileName (const juce::String& name);
    /** The entry called name of folder, taken literally: JUCE's getChildFile would read a name that
        starts with "~" as a home folder elsewhere ("~root" as /root). */
    static juce::File getChildPath (const juce::File& folder, const juce::String& name);

    //==============================================================================
    // Plain operations on native paths; they change no file object. Each reports into context in a
    // section of its own and answers whether it succeeded.

    /** Copies source (a file, or a folder with everything in it) to target, replacing a file there
        (section "Copy " + source + " to " + target): "Source file does not exists", "Could not copy
        directory", "Could not copy file". */
    static bool copyNativeFileOrDirectory (zek::ExecutionContext& context, const juce::File& source, const juce::File& target);
    /** Deletes a folder with everything in it, following no symbolic link (section "Delete
        directory " + folder): "Directory does not exists", name + " is not a directory", "Could not
        delete directory". */
    static bool deleteNativeDirectory (zek::ExecutionContext& context, const juce::File& folder);
    /** Deletes a file (section "Delete file " + path): "Files does not exists", name + " is a
        directory", "Could not delete file". */
    static bool deleteNativeFile (zek::ExecutionContext& context, const juce::File& path);

    //==============================================================================
    // Routing.

    /**
        Whether the caller must leave the operation that message stands for: false on the rendering
        service (the caller performs it); on any other service the message is sent to the service
        named "rendering" and the answer is true; with no current service, or no such service, the
        error "Don't know how to send to rendering service, skipping message: " + the message's text
        goes to the current context and the answer is true as well (the operation is dropped).
    */
    static bool sendToRenderingService (const zek::Message& message);

    //==============================================================================
    // Previews and folder caches (FilePreview.cpp).

    /** The preview file: for writing, the place it would be written now (beside the media when the
        data root allows decentralized caches, else in the per-user cache), its folder made when
        missing and allowed; for reading, the central one when not decentralized and present, else
        the one beside. Empty when there is no such place (or, for reading, no such file). */
    juce::File getPreviewFile (bool forWriting) const;
    /** Reads the preview file into `preview` under the preview's loading mark (section "Load
        Preview " + path), unless the data root does not load previews. A file that is not a whole
        JPEG, PNG or GIF of at most maxPreviewFileSize bytes and maxPreviewSide pixels a side leaves
        the preview as it was, with the information "Unable to open preview". */
    void loadPreview (zek::ExecutionContext& context);
    /** Writes `preview` as a JPEG of quality 0.75 at getPreviewFile (true) (section "Save Preview " +
        path). False, silently, while the file is being opened, with an empty preview, without a
        place or when the write failed. */
    bool savePreview (zek::ExecutionContext& context);
    /** Deletes the preview file where it would be written now (section "Delete Preview " + path)
        and empties `preview`. */
    void deletePreview();
    /** A copy of image becomes the preview; null empties it. Notifies. */
    void setPreview (const graphics::Color2dBuffer* image);

    /** Whether a file of folder may have a preview file: the folder beside it (".palvo") or its
        per-user folder exists. False means no file of folder has one. */
    static bool mayHoldPreviewFiles (const juce::File& folder);
    /** The folder cache file of folder: central, the per-user "cache" folder / H(folder) + ".dat";
        else folder / ".palvo/cache.dat". Empty when there is no per-user folder. */
    static juce::File getCacheFile (const juce::File& folder, bool central);
    /** H (text): the MD5 of text's UTF-8 bytes as 32 lower-case hexadecimal digits. */
    static juce::String hashPathForCache (const juce::String& text);
    /** The per-user "cache" folder of the running program (made when missing), or empty without one. */
    static juce::File getCentralCacheFolder();
    /** Whether previews and folder caches go beside the media: the data root's media-directories
        configuration allows decentralized caches (false outside a data root). */
    bool isDecentralized() const;

    /** A preview file holding more bytes than this is not read. */
    static constexpr juce::int64 maxPreviewFileSize = 16 * 1024 * 1024;
    /** A preview wider or higher than this is not decoded. */
    static constexpr int maxPreviewSide = 4096;
    /** The memory a thread keeps for decoding the next preview (a 640 x 400 one); more is given back. */
    static constexpr size_t maxKeptPreviewBytes = 640 * 400 * 4;
    /** The JPEG quality of saved previews. */
    static constexpr float previewQuality = 0.75f;

    static zek::Class* getStaticClass() noexcept;

private:
    bool opening = false;                   // being opened because it gained users
    juce::uint32 lastEnsureTime = 0;        // millisecondClock at the last ensureIsUpToDate; 0: never

    void usersChanged();
    void propagateEditability();
    void markFolderCacheChanged (zek::Object& variable);
    juce::File getCentralPreviewFile() const;
    /** Copies width × height B, G, R, A pixels (premultiplied, lines packed) into `preview`, in one
        change. */
    void setPreviewPixels (const juce::uint8* pixels, int width, int height);
    juce::File getBesidePreviewFile() const;
};

//==============================================================================
/** Whether a composite file has a sub-file of a name: the native naming rule asked with it picks a
    name that is free in the data tree rather than on the disk. */
class SubFileExistsFunction : public zek::NativeFile::SubFileExistsFunction
{
public:
    explicit SubFileExistsFunction (const File& compositeToLookIn) noexcept : composite (compositeToLookIn) {}
    bool exists (const juce::String& name) const override;

private:
    const File& composite;
};

//==============================================================================
/** An owned vector of files (class "FileVector", base "OwnedVector(File)"): the sub-files of a
    composite file. A lookup by name in a vector of more than a few files goes through an index of
    where each name was, checked against the file found there and made again when it is wrong. */
class FileVector : public zek::OwnedVector<File>
{
public:
    /** The first file with that name, or null. */
    File* findByName (const juce::String& name) const;
    /** Inserts file (owned from now on) before the first file whose name compares greater (by
        character codes, case-sensitive); at the end when none does. */
    void insertSorted (File* file, bool notify);
    /** Moves file, an element of this vector, to its sorted place in destination (this vector:
        reorders it). The file keeps living throughout. */
    void moveSorted (File& file, FileVector& destination, bool notify);
    /** Removes (and destroys) the first file with that name; false when there is none. */
    bool removeByName (const juce::String& name, bool notify);

    juce::String getClassName() const override      { return "FileVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;

private:
    int findSortedIndex (const juce::String& name, const File* ignored) const;
    File* findByNameInOrder (const juce::String& name) const;
    void indexNames() const;

    /** Vectors of fewer files are searched in order. */
    static constexpr int minIndexedFiles = 8;
    /** The index of the first file of each name, as it was when the vector held indexedCount files;
        a hint that every lookup checks. Used by the vector's thread only, like the files. */
    mutable std::unordered_map<juce::String, int> nameIndex;
    mutable int indexedCount = -1;
};

/** A selection of files (class "FileSelection", base "Selection(File)"). */
class FileSelection : public zek::Selection<File>
{
public:
    juce::String getClassName() const override      { return "FileSelection"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** A declarator made on the stack to learn whether one variable is among those declared to it. */
class IsInsideVariableDependenciesDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    explicit IsInsideVariableDependenciesDeclarator (const zek::Object& variableToFind) noexcept : wanted (variableToFind) {}
    void declareDependency (zek::Object& variable) override     { found = found || &variable == &wanted; }
    /** Whether the variable was declared. */
    bool isInside() const noexcept                              { return found; }

private:
    const zek::Object& wanted;
    bool found = false;
};

//==============================================================================
/**
    A file that stands for a folder (documents stored as folders, directories, media directories,
    preset libraries): its children are the files of `files`, in the order its kind lists them
    (listChildNames), each made by its kind (createChildFile). Its `cache` (a CompositeFileCache whose
    parent it is, not a declared variable) remembers them in a folder cache file, which the first
    check of the composite reads back instead of listing and probing the folder; a check that sees
    the folder changed rebuilds the children (updateContent), keeping every child whose name is
    listed again. Abstract: its kinds supply listChildNames and createChildFile.

    Data tree's thread only (the rendering service), like every file operation; clearCache is routed.
*/
class CompositeFile : public File
{
public:
    CompositeFile();
    explicit CompositeFile (const juce::File& path);
    /** Writes a change of the folder cache still pending (a composite deleted without destroy). */
    ~CompositeFile() override;

    FileVector files;
    /** The folder cache. */
    CompositeFileCache cache;

    /** One entry of a folder listing: its name (with extension) and whether it is a plain folder (a
        folder that holds no ".content" file: not a document stored as a folder). */
    struct FolderEntry
    {
        bool isPlainFolder = false;
        juce::String name;
    };

    /**
        The entries of folder in the order a composite lists its children: folders, then files,
        leaving out names that start with "." or "_temp_", folders ending with ".bin", files ending
        with ".zek" and ".bin" companions (a "x.bin" beside a file "x"), all tests case-sensitive;
        ordered by priority (the plain folders "Standard Pack" 6, "Features" 5, "Examples" 4,
        "Dev Pack" 3, any other plain folder 2; any other entry 1 without a "." in its name and 0 with
        one), higher first, then by lower-cased name, then by name. Empty for a path that is not a
        folder. Any thread.
    */
    static std::vector<FolderEntry> listFolderEntries (const juce::File& folder);
    /** The names of entries, in their order. */
    static juce::StringArray getEntryNames (const std::vector<FolderEntry>& entries);
    /** Puts entries in the order of listFolderEntries (priority, then lower-cased name, then name). */
    static void sortFolderEntries (std::vector<FolderEntry>& entries);

    /**
        A new child for name as a folder cache entry describes it (entry may be null): an instance of
        the entry's "fileClass" (legacy names applied) when that is a registered kind of File other
        than DataFile itself, its nativeFile the child path of name; else createChildFile (name).
        The entry's cached variables are imported into it (errors to context), its editability is
        aligned with this composite's and its preview is loaded. The child is counted (not yet held)
        and has `files` as parent without being one of its elements; null when none was made. The
        entry's "fileClass" and "fileName" are not imported.
    */
    File* createChildFileFromState (zek::ExecutionContext& context, const juce::String& name, const zek::State* entry);
    /** Gives document the child path of name, appends it to `files` in a volatile transaction and
        asks it to save itself there (Document::save). */
    void addDocument (Document& document, const juce::String& name);

    //==============================================================================
    // The kinds' part.

    /** Appends to names the names of the children that should exist now, in their order. */
    virtual void listChildNames (juce::StringArray& names) = 0;
    /** A new, unparented child for name, or null. */
    virtual File* createChildFile (const juce::String& name) = 0;

    //==============================================================================
    /** Rebuilds `files` from listChildNames: a child whose name is listed again stays (the first of
        a name), a new name gets createChildFileFromState without entry, a child no longer listed
        leaves (destroyed when nothing else holds it); one change of `files` when the list differs,
        after onAddedToParent on every child. Then the cache has a change. */
    void updateContent (zek::ExecutionContext& context) override;
    /** A throttled write of the folder cache; then, with autoReload on, the file's check followed by
        ensureIsUpToDate on every child that does not reload by itself. */
    void checkAutoReload (zek::ExecutionContext& context) override;
    /** The first check reads the folder cache (CompositeFileCache::loadOnce); then the file's check. */
    bool checkModificationTime() override;
    /** The file's clearing (routed), then the folder cache files are deleted. */
    void clearCache() override;
    /** Writes a pending change of the folder cache first. */
    void destroy() override;
    /** A new native file is another folder: the cache resolves its file again. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The file's rule, without asking the disk again while children are made in bulk. */
    juce::File getChildNativeFile (const juce::String& name) const override;

    int getNumSubFiles() const override             { return (int) files.size(); }
    File* getSubFile (int index) override           { return files.getTypedElement (index); }
    const File* getSubFile (int index) const override { return files.getTypedElement (index); }

    /** The entries a folder listing and a cache read at most (a larger folder lists the first ones). */
    static constexpr int maxChildren = CompositeFileCache::maxCacheEntries;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** While it lives, the children made share what is the same for them all, asked once: whether
        the folder exists and may hold previews, the classes the cache entries name and the names of
        the variables a cache keeps of each class. Nested ones leave it to the outermost. */
    class BulkChildCreation
    {
    public:
        explicit BulkChildCreation (CompositeFile& owner);
        ~BulkChildCreation();

        BulkChildCreation (const BulkChildCreation&) = delete;
        BulkChildCreation& operator= (const BulkChildCreation&) = delete;

    private:
        CompositeFile& composite;
        const bool outermost;
    };

private:
    friend class CompositeFileCache;

    /** The class a cache entry's "fileClass" names (legacy names applied), or null. */
    zek::Class* findEntryClass (zek::State& classState);
    /** The names of the variables a folder cache keeps of child. */
    juce::StringArray getCachedVariableNames (File& child);

    /** While children are made in bulk (a rebuild, a cache read): whether any of them may have a
        preview file, and whether the native folder exists, asked of the disk once for them all.
        Unset otherwise. */
    std::optional<bool> childPreviewFilesMayExist, nativeFolderExists;
    /** While children are made in bulk: the class each class expression of the cache entries named,
        and the names of the variables a folder cache keeps of each class, found once for them all. */
    std::map<const void*, zek::Class*> bulkEntryClasses;
    std::map<zek::Class*, juce::StringArray> bulkCachedVariableNames;
};

/**
    A file of the data tree whose content is an object made from its native file by a file format.
    While the file is loaded, that content is the root (uid 1) of `contentSpace`, a private space of
    its own (parented to the file); the kinds of data files differ by the class of content they make
    (their class attribute "fileContent"). A plain DataFile is the file of a type nothing reads: it is
    only listed, and loading it fails.

    Its declared variable `size` (read-only, unit "Kb") is the native file's size in bytes, refreshed
    by every updateContent. Everything here runs on the data tree's thread (the rendering service).
*/
class DataFile : public File
{
public:
    DataFile();
    explicit DataFile (const juce::File& path);

    zek::MemorySize size;
    LocalElementObjectSpace contentSpace;

    //==============================================================================
    /** Refreshes size; then, unless the data root disables automatic cache computing or the
        preview file exists, queues the file in the engine's preview task when a visualizer
        composition exists for its class or it converts into a texture generator. */
    void updateContent (zek::ExecutionContext& context) override;
    /** The file base's, then size. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** True while contentSpace holds a content. */
    bool isLoaded() const override                  { return contentSpace.getRoot() != nullptr; }
    /** The file base's text, then "Size: " and the size in kilobytes followed by " Kb". */
    juce::AttributedString getInformation() override;
    /** Moves the native file to target, replacing a file there: "Could not move document " + name. */
    bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context) override;
    /** Copies the native file to target, replacing a file there: "Could not clone file " + name. */
    bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                         CompositeFile* destination) override;
    /**
        Converts the native file into the content (section "Opening " + path). False, with an error
        in status, for a plain DataFile ("<name> is an unknown file type."), a kind without content
        class ("Missing File Content Class"), no format ("Could not open <name> FileFormat is missing
        for <class>") or a format that fails (its message, else "Could not open <name> with
        <format>"). A content made from an empty file loads with the error "<name> is empty"; one
        whose extension is only experimental, or that checkSupport advises against, loads with a
        warning. True when already loaded.
    */
    bool load (zek::SuccessStatus& status) override;
    using File::load;
    /** Empties contentSpace (the content is deleted). */
    void unload() override;
    /** Kind-specific advice: false, with a message, when the file is usable but not recommended.
        True here. */
    virtual bool checkSupport (juce::String& message);

    //==============================================================================
    /** The content, or null when the file is not loaded. */
    zek::Object* getContent() const noexcept        { return contentSpace.getRoot(); }

    /** The file format that makes this file's content, with target (when given) set to the owned
        pointer class of the content class; null with errorText set when the kind has no content
        class or no format accepts the file. */
    FileFormat* convertToContent (juce::String& errorText, zek::ObjectOwnedPointer* target = nullptr);
    /** False, with message, when the file's lower-case extension is only experimental for its
        format (or no format is found: message is then convertToContent's error). */
    bool checkFormatSupport (juce::String& message);

    /** The file formats able to convert a plain data file of path, in the converters' order. */
    static std::vector<FileFormat*> findFileFormats (const juce::File& path);
    /** The concrete kinds of data files whose content a file format makes from path, ordered by
        class identity (the file factory makes the first). */
    static std::vector<zek::Class*> findDataFileClasses (const juce::File& path);

    static zek::Class* getStaticClass() noexcept;
};

/** The first file format, in the converters' order, that converts object into an owned pointer of
    a layer and whose content class inherits from Layer; null when none does. */
FileFormat* findLayerFileFormat (zek::Object& object);

/** The first task of an engine's task group that computes file previews, or null. */
ComputeFilePreviewsTask* findComputeFilePreviewsTask (zek::GroupTask& tasks);
/** Queues file in the preview task (notifying) unless it is there already, or it is a data file whose
    extension its format supports only experimentally. */
void addFileToPreviewTask (ComputeFilePreviewsTask& task, File& file);

/**
    A folder of the machine in the data tree. Its children are its folder's entries in the order of
    listFolderEntries, each made by File::createForNativeFile.
*/
class Directory : public CompositeFile
{
public:
    using CompositeFile::CompositeFile;

    /** Levels below a directory that loading in full goes down (a linked folder may loop). */
    static constexpr int maxLoadDepth = 32;

    /** The names of the folder's entries (listFolderEntries). */
    void listChildNames (juce::StringArray& names) override;
    /** File::createForNativeFile of the child path of name. */
    File* createChildFile (const juce::String& name) override;

    /** Moves the folder to target (its own path: at once). Whatever is at target goes to the
        recycle bin first, never deleted for good; when it cannot, or the move fails, the error
        "Could not move directory " + name and false. */
    bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context) override;
    /** The folder's last modification time, to the millisecond: a folder changed within the second
        of its previous check is still seen to change. */
    juce::Time getModificationTime() const override;
    /** Makes the target folder (its content is cloned file by file by File::clone): "Could not clone
        directory " + name. */
    bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                         CompositeFile* destination) override;

    /** Creates the directory's folder with its missing parents, routed (a CreateDirectoryMessage).
        Errors to the current context: "Cannot create directory: no native file", "Cannot create
        directory: " + path + " already exists" (a file or a folder: nothing is created), "Could not
        create directory " + path + ": " + the system's reason. */
    void createDirectory();

    /** Adds a child, at the end, for each entry of the folder that has none yet (an entry's child
        keeps its place). The number of children added. */
    int loadOwnEntries();
    /** Loads its own entries, then every child directory does the same, down to depthLeft levels. */
    void loadInFull (int depthLeft = maxLoadDepth);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "File": abstract, base "Object", the thirteen variables. */
class FileClass : public zek::CppClassOf<File, FileClass>
{ public: FileClass(); };
/** The meta-class "FileVector". */
class FileVectorClass : public zek::CppClassOf<FileVector, FileVectorClass>
{ public: FileVectorClass(); };
/** The meta-class "FileSelection". */
class FileSelectionClass : public zek::CppClassOf<FileSelection, FileSelectionClass>
{ public: FileSelectionClass(); };
/** The meta-class "CompositeFile". */
class CompositeFileClass : public zek::CppClassOf<CompositeFile, CompositeFileClass>
{ public: CompositeFileClass(); };
/** The meta-class "DataFile". */
class DataFileClass : public zek::CppClassOf<DataFile, DataFileClass>
{ public: DataFileClass(); };
/** The meta-class "Directory". */
class DirectoryClass : public zek::CppClassOf<Directory, DirectoryClass>
{ public: DirectoryClass(); };

} // namespace palvo

// Documents are files that every user of the data tree reaches: their header comes with this one.
#include "PalvoSDK/File/Document.h"
