// A composite file: the ordered listing of a folder, the rebuilding of the children from it, and
// the children made from folder cache entries. The cache file itself is CompositeFileCache.cpp's.

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/CompositeFile.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/FileVector.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace palvo
{

namespace
{
    /** Where an entry of a folder listing comes: the content packs first, then the other plain
        folders, then the names without an extension, then the rest. */
    int getFolderEntryPriority (const CompositeFile::FolderEntry& entry)
    {
        if (entry.isPlainFolder)
        {
            static const juce::String packs[] = { "Dev Pack", "Examples", "Features", "Standard Pack" };

            for (int i = 0; i < (int) std::size (packs); ++i)
                if (entry.name == packs[i])
                    return 3 + i;

            return 2;
        }

        return entry.name.containsChar ('.') ? 0 : 1;
    }

    /** Names of entries of a listing that a composite leaves out, whatever their kind. */
    bool isLeftOutOfFolderListing (const juce::String& name)
    {
        return name.startsWithChar ('.') || name.startsWith ("_temp_");
    }

    /** The names of the variables of child that its folder cache keeps (the variables it declares as
        cached, and its modification time, which it declares only once known). */
    class FolderCacheVariableNames : public zek::VariableDependenciesDeclarator
    {
    public:
        explicit FolderCacheVariableNames (File& file) : child (file)
        {
            names.add ("lastModificationTime");
            child.declareCachedVariables (*this);
        }

        void declareDependency (zek::Object& variable) override
        {
            if (variable.getParent() != &child)
                return;

            if (auto* declaration = child.getVariableDeclarationAt (child.indexOfVariable (variable)))
                names.addIfNotAlreadyThere (declaration->getName());
        }

        juce::StringArray names;

    private:
        File& child;
    };

    /** The entry's variables named in kept, in a State of their own: nothing else of an entry (its
        path, its sub-files, its users) reaches the child. */
    zek::StatePtr takeCachedVariables (const juce::StringArray& kept, const zek::State& entry)
    {
        auto cached = zek::makeState();
        cached->setType (zek::State::Type::variables);

        for (int i = 0; i < entry.getNumVariables(); ++i)
            if (kept.contains (entry.getVariableName (i)))
                cached->addVariable (entry.getVariableName (i), entry.getVariableValue (i));

        return cached;
    }
}

//==============================================================================
CompositeFile::CompositeFile()
{
    files.setParent (this);
    cache.setParent (this);
}

CompositeFile::CompositeFile (const juce::File& path) : File (path)
{
    files.setParent (this);
    cache.setParent (this);
}

CompositeFile::~CompositeFile()
{
    if (cache.lastChangeTime != 0)
        cache.saveIfChanged (zek::getCurrentExecutionContext(), false);
}

//==============================================================================
std::vector<CompositeFile::FolderEntry> CompositeFile::listFolderEntries (const juce::File& folder)
{
    std::vector<FolderEntry> entries;

    if (! folder.isDirectory())
        return entries;

    // One pass over the folder: the plain files are known by name, so that a ".bin" companion is
    // recognised without asking the disk about its main file.
    std::vector<FolderEntry> folders, plainFiles;
    std::unordered_set<juce::String> fileNames;
    int numListed = 0;

    for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto name = item.getFile().getFileName();

        if (item.isDirectory())
        {
            if (! isLeftOutOfFolderListing (name) && ! name.endsWith (".bin"))
                folders.push_back ({ true, name });
        }
        else
        {
            fileNames.insert (name);

            if (! isLeftOutOfFolderListing (name) && ! name.endsWith (".zek"))
                plainFiles.push_back ({ false, name });
        }

        // Bounded before anything grows: every entry may come with a companion, no more.
        if (++numListed >= 2 * maxChildren)
            break;
    }

    entries.reserve (folders.size() + plainFiles.size());

    for (auto& entry : folders)
    {
        entry.isPlainFolder = ! folder.getChildFile (entry.name).getChildFile (".content").existsAsFile();
        entries.push_back (std::move (entry));
    }

    for (auto& entry : plainFiles)
        if (! (entry.name.endsWith (".bin") && fileNames.count (entry.name.dropLastCharacters (4)) > 0))
            entries.push_back (std::move (entry));

    if ((int) entries.size() > maxChildren)
        entries.resize ((size_t) maxChildren);

    sortFolderEntries (entries);
    return entries;
}

void CompositeFile::sortFolderEntries (std::vector<FolderEntry>& entries)
{
    // Sorted on keys made once: lower-cased names are compared far more often than they are made.
    struct Keyed
    {
        int priority;
        juce::String lowerCase;
        FolderEntry* entry;
    };

    std::vector<Keyed> keyed;
    keyed.reserve (entries.size());

    for (auto& entry : entries)
        keyed.push_back ({ getFolderEntryPriority (entry), entry.name.toLowerCase(), &entry });

    std::sort (keyed.begin(), keyed.end(), [] (const Keyed& a, const Keyed& b)
    {
        if (a.priority != b.priority)
            return a.priority > b.priority;

        if (const auto order = a.lowerCase.compare (b.lowerCase); order != 0)
            return order < 0;

        return a.entry->name.compare (b.entry->name) < 0;
    });

    std::vector<FolderEntry> ordered;
    ordered.reserve (keyed.size());

    for (const auto& item : keyed)
        ordered.push_back (std::move (*item.entry));

    entries = std::move (ordered);
}

juce::StringArray CompositeFile::getEntryNames (const std::vector<FolderEntry>& entries)
{
    juce::StringArray names;
    names.ensureStorageAllocated ((int) entries.size());

    for (const auto& entry : entries)
        names.add (entry.name);

    return names;
}

//==============================================================================
File* CompositeFile::createChildFileFromState (zek::ExecutionContext& context, const juce::String& name, const zek::State* entry)
{
    File* child = nullptr;

    if (entry != nullptr)
    {
        auto* fileClass = File::getStaticClass();
        auto* plainDataFile = DataFile::getStaticClass();

        // The class a cache names is made only when it is a kind of File: a cache file cannot make
        // the folder hold an engine, a service or anything else.
        if (auto* classState = entry->findVariableValuePointer ("fileClass"))
            if (auto* cls = findEntryClass (*classState); cls != nullptr && fileClass != nullptr
                                                          && cls != plainDataFile && cls->inheritsFrom (fileClass))
            {
                std::unique_ptr<zek::Object> made (cls->createObject());

                if (auto* file = dynamic_cast<File*> (made.get()))
                {
                    made.release();
                    child = file;
                    child->nativeFile.setFile (getChildNativeFile (name));
                }
            }
    }

    if (child == nullptr)
        child = createChildFile (name);

    if (child == nullptr)
        return nullptr;

    // Counted from now on, held by nobody yet: the caller appends it or lets it go.
    child->addReference();
    child->releaseReference (false);
    child->setParent (&files);

    if (entry != nullptr)
        zek::loadObjectFromState (*child, context, takeCachedVariables (getCachedVariableNames (*child), *entry), false);

    const auto own = editable.getValue();
    const auto childState = child->editable.getValue();

    if (own == zek::ActivationState::active && childState == zek::ActivationState::activationRequested)
        child->editable.setValue (zek::ActivationState::active);
    else if (own != zek::ActivationState::active && childState == zek::ActivationState::active)
        child->editable.setValue (zek::ActivationState::activationRequested);

    if (childPreviewFilesMayExist.value_or (true))
        child->loadPreview (context);

    return child;
}

zek::Class* CompositeFile::findEntryClass (zek::State& classState)
{
    // Class expressions are interned: the entries of one kind share theirs.
    const void* expression = classState.getClassExpressionValue();

    if (! nativeFolderExists.has_value() || expression == nullptr)
        return classState.getClassValue (true);

    if (const auto found = bulkEntryClasses.find (expression); found != bulkEntryClasses.end())
        return found->second;

    return bulkEntryClasses[expression] = classState.getClassValue (true);
}

juce::StringArray CompositeFile::getCachedVariableNames (File& child)
{
    if (! nativeFolderExists.has_value())
        return FolderCacheVariableNames (child).names;

    // The same for every child of a class.
    auto* cls = child.getClass();
    auto found = bulkCachedVariableNames.find (cls);

    if (found == bulkCachedVariableNames.end())
        found = bulkCachedVariableNames.emplace (cls, FolderCacheVariableNames (child).names).first;

    return found->second;
}

void CompositeFile::addDocument (Document& document, const juce::String& name)
{
    document.nativeFile.setFile (NativeFileOperations::getChildPath (nativeFile.getFile(), name));

    {
        const zek::VolatileTransactionScope scope (files);
        files.append (&document, true);
    }

    document.save ({});
}

//==============================================================================
CompositeFile::BulkChildCreation::BulkChildCreation (CompositeFile& owner)
    : composite (owner), outermost (! owner.childPreviewFilesMayExist.has_value())
{
    if (outermost)
    {
        const auto folder = composite.nativeFile.getFile();
        composite.nativeFolderExists = folder != juce::File() && folder.exists();
        composite.childPreviewFilesMayExist = *composite.nativeFolderExists && mayHoldPreviewFiles (folder);
    }
}

CompositeFile::BulkChildCreation::~BulkChildCreation()
{
    if (outermost)
    {
        composite.childPreviewFilesMayExist.reset();
        composite.nativeFolderExists.reset();
        composite.bulkEntryClasses.clear();
        composite.bulkCachedVariableNames.clear();
    }
}

juce::File CompositeFile::getChildNativeFile (const juce::String& name) const
{
    if (! nativeFolderExists.has_value())
        return File::getChildNativeFile (name);

    return *nativeFolderExists ? NativeFileOperations::getChildPath (nativeFile.getFile(), name) : juce::File();
}

void CompositeFile::updateContent (zek::ExecutionContext& context)
{
    const BulkChildCreation bulk (*this);

    // The children that stay are held through the rebuild; the first child of a name is the one. A
    // child is also found by the name of its native file, under which a folder lists it even when
    // it shows another name (a document shows its own).
    std::map<juce::String, File*> byName, byFileName;
    std::vector<File*> held;

    for (int i = 0; i < files.getNumElements(); ++i)
    {
        auto* child = files.getTypedElement (i);

        if (child == nullptr)
            continue;

        const auto name = child->getName();
        const auto fileName = child->nativeFile.getFile().getFileName();
        const auto named = name.isNotEmpty() && byName.emplace (name, child).second;
        const auto filed = fileName.isNotEmpty() && fileName != name && byFileName.emplace (fileName, child).second;

        if (named || filed)
        {
            child->addReference();
            held.push_back (child);
        }
    }

    juce::StringArray names;
    listChildNames (names);

    std::vector<zek::Object*> children;
    children.reserve ((size_t) names.size());

    for (const auto& name : names)
    {
        if (const auto found = byName.find (name); found != byName.end())
            children.push_back (found->second);
        else if (const auto filed = byFileName.find (name); filed != byFileName.end())
            children.push_back (filed->second);
        else if (auto* child = createChildFileFromState (context, name, nullptr))
            children.push_back (child);
    }

    if (! files.hasSameElements (children))
    {
        files.setElements (children, false);

        for (auto* child : children)
            if (auto* file = dynamic_cast<File*> (child))
                file->onAddedToParent();

        files.changed();
    }

    for (auto* child : held)
        child->releaseReference (true);

    cache.markChanged();
}

void CompositeFile::checkAutoReload (zek::ExecutionContext& context)
{
    cache.saveIfChanged (context, true);

    if (! autoReload.getValue())
        return;

    File::checkAutoReload (context);

    for (int i = 0; i < files.getNumElements(); ++i)
        if (auto* child = files.getTypedElement (i); child != nullptr && ! child->autoReload.getValue())
            child->ensureIsUpToDate();
}

bool CompositeFile::checkModificationTime()
{
    cache.loadOnce (zek::getCurrentExecutionContext());
    return File::checkModificationTime();
}

void CompositeFile::clearCache()
{
    // Routed by the file's part: elsewhere than on the rendering service it only sent the message.
    File::clearCache();

    if (isRunningInRenderingService())
        cache.deleteFiles (zek::getCurrentExecutionContext());
}

void CompositeFile::destroy()
{
    cache.saveIfChanged (zek::getCurrentExecutionContext(), false);
    File::destroy();
}

void CompositeFile::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &nativeFile)
        cache.invalidateCacheFile();

    File::variableChanged (variable, changedObject);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CompositeFile)

CompositeFileClass::CompositeFileClass()
    : CppClassOf ({ "File", true, {}, { ZEK_VARIABLE (CompositeFile, files, "FileVector", false) } })
{
}

} // namespace palvo
