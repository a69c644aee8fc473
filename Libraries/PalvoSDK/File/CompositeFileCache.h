#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/State.h"

namespace zek
{
class ExecutionContext;
class ObjectExporter;
}

namespace palvo
{

class CompositeFile;

//==============================================================================
/**
    The folder cache of a composite file (its parent): a State text file that records, for every
    child, its class, its name and the variables the child declares as cached, so that a folder
    opened again gets its children and what was learnt of them without probing each file.

    The file: the per-user one (the program's "cache" folder / MD5 of the folder's path + ".dat") or
    the one in the folder (".palvo/cache.dat"). Reading takes the per-user one when it exists, else
    the one in the folder; writing goes to the one in the folder when the data root allows
    decentralized caches, else to the per-user one. The format: a variables node with
    "softwareVersion" (never read back), "lastModificationTime" and "files", one unnamed entry per
    child holding "fileClass", "fileName" and the child's cached variables that differ from their
    defaults.

    The file comes from outside: a cache larger than maxCacheFileSize is not read, at most
    maxCacheEntries entries are, an entry whose "fileName" is not a plain name inside the folder
    ("/", "\", ".", "..") is left out, and one whose "fileClass" is not a kind of File is made as the
    folder makes a child of that name. Only the child's cached variables are taken from an entry.

    Changes are written debounced: the first check more than debounceMs after the last change, and
    at the composite's destruction. Inside an engine the file is handed to the engine's storage
    device of its volume, which writes it on its own thread; elsewhere it is written at once.
    Data tree's thread only (the rendering service); no locks.
*/
class CompositeFileCache : public zek::Object
{
public:
    CompositeFileCache() = default;

    /** The cache was read, or an attempt was made, once. */
    bool loaded = false;
    /** The millisecond clock (File::millisecondClock) at the last change not written yet; 0: none. */
    juce::uint32 lastChangeTime = 0;
    /** The file written to, once resolved (cacheFileResolved). */
    juce::File cacheFile;
    bool cacheFileResolved = false;

    /** A change is written at the first check more than this many milliseconds after it. */
    static constexpr juce::uint32 debounceMs = 5000;
    /** A cache file larger than this is not read (the folder is listed instead). */
    static constexpr juce::int64 maxCacheFileSize = 32 * 1024 * 1024;
    /** Entries of "files" read at most; the rest are left out. */
    static constexpr int maxCacheEntries = 100000;

    /** The composite file the cache belongs to (its parent), or null. */
    CompositeFile* getComposite() const;

    /** The cache file to read (forWriting false) or to write, by the rules above; empty when the
        composite's native file is empty or not an existing folder, or (reading) when neither file
        exists. */
    juce::File locateCacheFile (bool forWriting) const;
    /** locateCacheFile (true), resolved at the first call and kept. */
    juce::File getWritableCacheFile();
    /** Forgets the resolved writing path: the next write resolves it again (a new native file). */
    void invalidateCacheFile()                  { cacheFileResolved = false; cacheFile = juce::File(); }

    /** The first read: nothing once loaded. Reads the file to read when there is one; when that
        gives nothing, the composite's lastModificationTime becomes 0 (notifying), so that its next
        check lists the folder. */
    void loadOnce (zek::ExecutionContext& context);
    /** Restores the children and lastModificationTime from file (section "Load " + the composite's
        data-tree path with "\" for "/"); false, changing nothing, when the composite has children,
        the file is too large or unreadable, or its State is not of the cache's shape. */
    bool readCache (zek::ExecutionContext& context, const juce::File& file);
    /** What readCache does with the State it read (also what the cache's fuzzer drives). */
    bool restoreFromState (zek::ExecutionContext& context, const zek::State& root);
    /** Writes the cache of the composite's children to file (section "Save " + its full path). */
    void writeCache (zek::ExecutionContext& context, const juce::File& file);
    /** The State writeCache writes. */
    zek::StatePtr createCacheState();

    /** Writes a pending change: nothing when there is none, or (throttled) when the last change is
        debounceMs old or younger. A change that finds no file to write to (no folder any more) is
        dropped. */
    void saveIfChanged (zek::ExecutionContext& context, bool throttled);
    /** Records a change, unless the cache carries its loading mark. */
    void markChanged();
    /** Deletes the file written to and its ".bin" companion, the companion first, each with
        NativeFileOperations::deleteNativeFile. loaded and the resolved path stay. */
    void deleteFiles (zek::ExecutionContext& context);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The declarator that writeCache hands to each child's declareCachedVariables: every variable
    declared to it is written through the exporter under its declared name, when it is a variable
    of the object that owns it; others are ignored.
*/
class SaveCacheFileDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    explicit SaveCacheFileDeclarator (zek::ObjectExporter& cacheExporter) noexcept : exporter (cacheExporter) {}
    void declareDependency (zek::Object& variable) override;

private:
    zek::ObjectExporter& exporter;
};

//==============================================================================
/** The meta-class "CompositeFileCache": base "Object", no variables. */
class CompositeFileCacheClass : public zek::CppClassOf<CompositeFileCache, CompositeFileCacheClass>
{ public: CompositeFileCacheClass(); };

} // namespace palvo
