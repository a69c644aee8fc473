#include "PalvoSDK/File/DataRootDirectory.h"

#include "PalvoSDK/File/FileReference.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

DataRootDirectory::DataRootDirectory()
{
    configuration.setParent (this);
    session.setParent (this);
    mediaDirectories.setParent (this);
    unsavedDocuments.setParent (this);
    missingFiles.setParent (this);
}

void DataRootDirectory::refreshMediaDirectories()
{
    std::vector<zek::Object*> shown;

    for (int c = 0; c < configuration.mediaDirectories.getNumElements(); ++c)
    {
        auto* location = configuration.mediaDirectories.getTypedElement (c);

        if (location == nullptr || ! location->getFolder().isDirectory())
            continue;

        const auto folder = location->getFolder();
        const auto showsFolder = [&folder] (zek::Object* o) { return dynamic_cast<File&> (*o).nativeFile.getFile() == folder; };

        // One directory per folder, however often it is configured.
        if (std::any_of (shown.begin(), shown.end(), showsFolder))
            continue;

        zek::Object* directory = nullptr;

        for (int i = 0; i < mediaDirectories.getNumSubFiles() && directory == nullptr; ++i)
            if (auto* existing = mediaDirectories.getSubFile (i); existing != nullptr && existing->nativeFile.getFile() == folder)
                directory = existing;

        shown.push_back (directory != nullptr ? directory : new Directory (folder));
    }

    mediaDirectories.files.setElements (shown, true);
}

void DataRootDirectory::bringSessionProjectIn()
{
    if (auto* current = getSession())
        current->updateProjectDocument();
}

juce::File DataRootDirectory::resolvePath (const juce::String& path) const
{
    const auto slashed = path.replaceCharacter ('\\', '/');

    if (slashed.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (slashed))
        return juce::File (slashed);

    const auto first = slashed.upToFirstOccurrenceOf ("/", false, false);
    const auto rest = slashed.fromFirstOccurrenceOf ("/", false, false);

    // A path naming a media directory never leaves its folder ("Examples/../../etc" is no file of it).
    if (juce::StringArray::fromTokens (rest, "/", {}).contains (".."))
        return {};

    for (int i = 0; i < mediaDirectories.getNumSubFiles(); ++i)
        if (auto* directory = mediaDirectories.getSubFile (i); directory != nullptr && directory->getName() == first)
            return rest.isEmpty() ? directory->nativeFile.getFile() : directory->nativeFile.getFile().getChildFile (rest);

    return {};
}

File* DataRootDirectory::findFile (const juce::File& file)
{
    if (! file.exists())
        return nullptr;

    const auto holds = [&file] (const File& candidate)
    {
        const auto native = candidate.nativeFile.getFile();
        return native != juce::File() && (native == file || file.isAChildOf (native));
    };

    File* current = nullptr;

    for (int i = 0; i < mediaDirectories.getNumSubFiles() && current == nullptr; ++i)
        if (auto* directory = mediaDirectories.getSubFile (i); directory != nullptr && holds (*directory))
            current = directory;

    // Each level is one folder nearer; the path's own depth bounds the walk.
    while (current != nullptr && current->nativeFile.getFile() != file)
    {
        auto* composite = dynamic_cast<CompositeFile*> (current);

        if (composite == nullptr)
            return nullptr;

        const auto findHolder = [&]() -> File*
        {
            for (int i = 0; i < composite->getNumSubFiles(); ++i)
                if (auto* child = composite->getSubFile (i); child != nullptr && holds (*child))
                    return child;

            return nullptr;
        };

        auto* next = findHolder();

        if (next == nullptr)
            if (auto* directory = dynamic_cast<Directory*> (composite); directory != nullptr && directory->loadOwnEntries() > 0)
                next = findHolder();

        current = next;
    }

    return current;
}

juce::String getDataTreePath (const File& file)
{
    const auto path = file.getRelativePath();
    return path.isNotEmpty() ? path : file.nativeFile.getFile().getFullPathName();
}

int DataRootDirectory::countMissingMediaDirectories() const
{
    int missing = 0;

    for (int i = 0; i < configuration.mediaDirectories.getNumElements(); ++i)
        if (auto* location = configuration.mediaDirectories.getTypedElement (i); location != nullptr && ! location->getFolder().isDirectory())
            ++missing;

    return missing;
}

DataRootDirectory* getDataRootDirectory (const zek::Object* object)
{
    for (auto* o = object; o != nullptr; o = o->getParent())
        if (auto* root = dynamic_cast<const DataRootDirectory*> (o))
            return const_cast<DataRootDirectory*> (root);

    if (object != nullptr)
        if (auto* space = zek::ObjectSpace::findObjectSpace (*object, "data"))
            return dynamic_cast<DataRootDirectory*> (space->getRoot());

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (DataRootDirectory)

DataRootDirectoryClass::DataRootDirectoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataRootDirectory, configuration, "DataServiceConfiguration", false),
                      ZEK_VARIABLE (DataRootDirectory, session, "OwnedPointer(Session)", false),
                      ZEK_VARIABLE (DataRootDirectory, mediaDirectories, "Directory", false),
                      ZEK_VARIABLE (DataRootDirectory, unsavedDocuments, "DocumentVector", false),
                      ZEK_VARIABLE (DataRootDirectory, missingFiles, "Directory", false) } })
{
}

} // namespace palvo
