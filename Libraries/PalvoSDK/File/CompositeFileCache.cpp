/*
 * Turns a composite's children into a State and back, so that a folder opened again gets them
 * without being listed. On the way in, loadOnce finds a file, readCache checks its size and parses
 * it, and restoreFromState makes the children and takes over the folder's time. On the way out,
 * markChanged stamps lastChangeTime, saveIfChanged waits until that stamp is old enough, and
 * writeCache hands on what createCacheState built. Both ways share the loading mark: while it is
 * set, markChanged ignores changes, so reading a cache does not schedule writing it.
 */
#include "PalvoSDK/File/CompositeFileCache.h"

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Standard/FileFunctions.h"

#include <unordered_set>

namespace palvo
{

namespace
{
    juce::File getFolderCacheCompanion (const juce::File& file)
    {
        // The suffix is added to the whole name and does not replace the extension: "cache.dat"
        // gives "cache.dat.bin".
        return file.getSiblingFile (file.getFileName() + ".bin");
    }
}

//==============================================================================
CompositeFile* CompositeFileCache::getComposite() const
{
    // Null without a parent and also when the parent is of another kind, which is why the callers
    // here test the result.
    return dynamic_cast<CompositeFile*> (getParent());
}

juce::File CompositeFileCache::locateCacheFile (bool forWriting) const
{
    auto* composite = getComposite();

    if (composite == nullptr)
        return {};

    const auto folder = composite->nativeFile.getFile();

    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    // Writing does not ask whether the file exists, since the first write creates it; reading,
    // below, answers with an existing file or with none.
    if (forWriting)
        return File::getCacheFile (folder, ! composite->isDecentralized());

    if (const auto central = File::getCacheFile (folder, true); central != juce::File() && central.existsAsFile())
        return central;

    const auto beside = File::getCacheFile (folder, false);
    return beside.existsAsFile() ? beside : juce::File();
}

juce::File CompositeFileCache::getWritableCacheFile()
{
    // A folder that did not exist then may exist now: only a place found is kept.
    if (! cacheFileResolved || cacheFile == juce::File())
    {
        // The flag is set even when the place found is empty. The test above then lets the next
        // call try again, while a place that was found is kept until invalidateCacheFile.
        cacheFile = locateCacheFile (true);
        cacheFileResolved = true;
    }

    return cacheFile;
}

//==============================================================================
void CompositeFileCache::loadOnce (zek::ExecutionContext& context)
{
    if (loaded)
        return;

    // Set before the attempt, so that a missing or unreadable cache is tried once and not again at
    // every check.
    loaded = true;
    const auto file = locateCacheFile (false);

    // Without a cache file the time stays as it is. It is reset when a file was there but gave no
    // children, because a time kept from before could make the folder look unchanged and leave it
    // unlisted.
    if (file != juce::File() && ! readCache (context, file))
        if (auto* composite = getComposite())
            composite->lastModificationTime.setValue (juce::Time());
}

bool CompositeFileCache::readCache (zek::ExecutionContext& context, const juce::File& file)
{
    auto* composite = getComposite();

    // The restore sets the whole list of children at once, so a composite that already has some is
    // refused before anything is read.
    if (composite == nullptr || composite->getNumSubFiles() > 0)
        return false;

    const zek::ScopedExecutionSection section (context, "Load " + composite->getRelativePath().replaceCharacter ('/', '\\'));

    // Tested before parsing, so an oversized file costs a size query and not the memory of its
    // State.
    if (file.getSize() > maxCacheFileSize)
    {
        context.warning ("Folder cache " + file.getFullPathName() + " is larger than "
                         + juce::String (maxCacheFileSize / (1024 * 1024)) + " MiB: the folder is listed instead");
        return false;
    }

    const auto root = zek::State::readFromFile (context, file);
    return root != nullptr && restoreFromState (context, *root);
}

bool CompositeFileCache::restoreFromState (zek::ExecutionContext& context, const zek::State& root)
{
    auto* composite = getComposite();

    if (composite == nullptr || composite->getNumSubFiles() > 0 || root.getType() != zek::State::Type::variables)
        return false;

    const auto filesIndex = root.indexOfVariable ("files");

    // A State without "files" is refused, unlike one whose "files" is void: the first is not a
    // cache, the second is the cache of an empty folder.
    if (filesIndex < 0)
        return false;

    // A null value reads as void: a folder without children.
    const auto* list = root.getVariableValuePointer (filesIndex);

    if (list != nullptr && list->getType() != zek::State::Type::variables && ! list->isVoid())
        return false;

    // Must live until the loop is done: each createChildFileFromState below then shares one answer
    // about the folder and one lookup per class, which counts with up to maxCacheEntries children.
    const CompositeFile::BulkChildCreation bulk (*composite);
    std::vector<zek::Object*> children;
    std::unordered_set<juce::String> names;
    const auto numEntries = list != nullptr ? juce::jmin (list->getNumVariables(), maxCacheEntries) : 0;
    children.reserve ((size_t) numEntries);
    names.reserve ((size_t) numEntries);

    for (int i = 0; i < numEntries; ++i)
    {
        const auto* entry = list->getVariableValuePointer (i);

        // A malformed entry costs its own child and no more; the rest of the list is still read.
        if (entry == nullptr || entry->getType() != zek::State::Type::variables)
            continue;

        const auto* nameState = entry->findVariableValuePointer ("fileName");

        if (nameState == nullptr || nameState->getType() != zek::State::Type::string)
            continue;

        // One child per name, and only names of the folder's own entries.
        const auto name = nameState->getString();

        // The first entry of a name wins: "a.wav", "b.wav", "a.wav" gives two children. The plain
        // name test comes first, so a refused name never enters the set. A name stays taken even
        // when no child could be made for it.
        if (! NativeFileOperations::isPlainFileName (name) || ! names.insert (name).second)
            continue;

        if (auto* child = composite->createChildFileFromState (context, name, entry))
            children.push_back (child);
    }

    // From here to the clearing below, markChanged returns at once, so filling the list and the
    // time does not count as a change to write. All the early returns lie above this line, so none
    // of them can leave the mark set.
    setFlag (File::loadingMark);
    composite->files.setElements (children, true);

    if (const auto timeIndex = root.indexOfVariable ("lastModificationTime"); timeIndex >= 0)
        if (auto* time = root.getVariableValuePointer (timeIndex); time != nullptr && ! time->isVoid())
            zek::loadObjectFromState (composite->lastModificationTime, context, zek::StatePtr (time), false);

    setFlag (File::loadingMark, false);
    // The children now come from the file itself, so nothing is pending.
    lastChangeTime = 0;
    return true;
}

//==============================================================================
zek::StatePtr CompositeFileCache::createCacheState()
{
    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues | zek::ObjectExporter::omitUids
                                       | zek::ObjectExporter::exportReadOnlyVariables);
    auto* composite = getComposite();

    // "softwareVersion" is written in either case; without a program it holds an empty State.
    if (auto* program = zek::Program::getInstance())
        exporter.writeObjectVariable ("softwareVersion", program->softwareVersion);
    else
        exporter.writeStateVariable ("softwareVersion", zek::makeState());

    if (composite != nullptr)
        exporter.writeObjectVariable ("lastModificationTime", composite->lastModificationTime);

    {
        const zek::ObjectExporter::VariableScope filesScope (exporter, "files");

        // Without a composite the loop does not run, and "files" is still written, with no
        // entries.
        for (int i = 0; composite != nullptr && i < composite->getNumSubFiles(); ++i)
        {
            auto* child = composite->getSubFile (i);

            if (child == nullptr)
                continue;

            // The scope has no name, so entries are told apart by position and by their
            // "fileName". What is written until it closes lands in this child's entry.
            const zek::ObjectExporter::VariableScope entryScope (exporter, {});

            if (auto* cls = child->getClass())
            {
                const zek::ObjectExporter::VariableScope classScope (exporter, "fileClass");
                exporter.writeClassExpression (*cls);
            }

            // The name the folder lists it under (a document shows a name of its own).
            const auto fileName = child->nativeFile.getFile().getFileName();
            // restoreFromState skips an entry without a "fileName" string, so a child with no
            // native file falls back to its own name.
            exporter.writeStringVariable ("fileName", fileName.isNotEmpty() ? fileName : child->getName());
            SaveCacheFileDeclarator declarator (exporter);
            // The child calls the declarator back for each variable it declares, and
            // declareDependency exports it while this entry's scope is still open.
            child->declareCachedVariables (declarator);
        }
    }

    auto root = exporter.getRootState();

    // Each entry keeps only what differs from its defaults.
    if (auto* list = root->findVariableValuePointer ("files"))
        for (int i = 0; i < list->getNumVariables(); ++i)
            if (auto* entry = list->getVariableValuePointer (i))
                entry->removeVoidVariables();

    return root;
}

void CompositeFileCache::writeCache (zek::ExecutionContext& context, const juce::File& file)
{
    const zek::ScopedExecutionSection section (context, "Save " + file.getFullPathName());
    auto* composite = getComposite();

    if (composite == nullptr)
        return;

    const auto state = createCacheState();
    // The folder can be missing at the first write, for example ".palvo" inside a media folder.
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        zek::createDirectoryWithParents (folder);

    // Inside an engine the volume's device writes it on its own thread; a device that cannot take
    // it (closed) leaves it to be written here rather than lost.
    if (auto* device = findOrCreateStorageDevice (*composite, file))
        if (device->saveStateToFile (state, file, folder) != 0)
            return;

    state->writeToFile (context, file, folder);
}

void CompositeFileCache::saveIfChanged (zek::ExecutionContext& context, bool throttled)
{
    // 0 stands for nothing pending, which makes this cheap enough to call at every check.
    if (lastChangeTime == 0)
        return;

    // A change stamped 10000 is still held back at 15000 and written at 15001. Each new change
    // moves the stamp, so the wait starts again. The subtraction is unsigned and stays right when
    // the clock wraps past its 32 bits.
    if (throttled && File::millisecondClock() - lastChangeTime <= debounceMs)
        return;

    // Cleared before the folder is tested, so a change that finds no folder is dropped and not
    // tried again at each check.
    lastChangeTime = 0;

    // A folder that is gone (trashed, renamed away) gets no cache written back into being.
    auto* composite = getComposite();

    if (composite == nullptr || ! composite->nativeFile.getFile().isDirectory())
        return;

    if (const auto file = getWritableCacheFile(); file != juce::File())
        writeCache (context, file);
}

void CompositeFileCache::markChanged()
{
    // All bits of the mark must be set, so another flag that shares some of them does not silence
    // changes.
    if ((getFlags() & File::loadingMark) == File::loadingMark)
        return;

    // The place is found while the composite still sits in its tree, whose data root decides it.
    if (! cacheFileResolved)
        getWritableCacheFile();

    // A clock reading 0 would read as nothing pending.
    lastChangeTime = juce::jmax ((juce::uint32) 1, File::millisecondClock());
}

void CompositeFileCache::deleteFiles (zek::ExecutionContext& context)
{
    const auto file = getWritableCacheFile();

    if (file == juce::File())
        return;

    if (const auto companion = getFolderCacheCompanion (file); companion.existsAsFile())
        NativeFileOperations::deleteNativeFile (context, companion);

    if (file.existsAsFile())
        NativeFileOperations::deleteNativeFile (context, file);
}

//==============================================================================
void SaveCacheFileDeclarator::declareDependency (zek::Object& variable)
{
    auto* owner = variable.getParent();

    if (owner == nullptr)
        return;

    // A negative index means that the parent holds the object without declaring it as a variable,
    // so there is no name to export it under.
    if (const auto index = owner->indexOfVariable (variable); index >= 0)
        owner->exportVariable (exporter, index);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CompositeFileCache)

CompositeFileCacheClass::CompositeFileCacheClass() : CppClassOf ({ "Object", false, {}, {} }) {}

} // namespace palvo
