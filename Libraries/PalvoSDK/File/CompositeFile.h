#pragma once

#include "PalvoSDK/File/CompositeFileCache.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/FileVector.h"

namespace palvo
{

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

/** The meta-class "CompositeFile". */
class CompositeFileClass : public zek::CppClassOf<CompositeFile, CompositeFileClass>
{ public: CompositeFileClass(); };

} // namespace palvo
