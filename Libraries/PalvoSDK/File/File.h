#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/EngineLookups.h"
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
    /** Sets `nativeFileWritable` from the disk (NativeFileOperations::isWritablePath). */
    void updateNativeFileWritable();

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
    /** sendToRenderingService of a MessageType made for target with args, made only when the
        calling thread is not the rendering service's: whether the caller must leave the operation. */
    template <class MessageType, class Target, class... Args>
    static bool routedAwayFrom (Target& target, Args&&... args)
    {
        if (isRunningInRenderingService())
            return false;

        MessageType message (target, std::forward<Args> (args)...);
        return sendToRenderingService (message);
    }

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
/** The meta-class "File": abstract, base "Object", the thirteen variables. */
class FileClass : public zek::CppClassOf<File, FileClass>
{ public: FileClass(); };
/** The meta-class "FileSelection". */
class FileSelectionClass : public zek::CppClassOf<FileSelection, FileSelectionClass>
{ public: FileSelectionClass(); };

} // namespace palvo
