#include "PalvoSDK/File/DataRootDirectory.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

DataAutoSaveConfiguration::DataAutoSaveConfiguration() : enable (true), frequency (5)
{
    enable.setParent (this);
    frequency.setParent (this);
}

MediaDirectoriesConfiguration::MediaDirectoriesConfiguration() : maxSizeForLogFiles ((juce::uint64) 256 << 20)
{
    maxSizeForLogFiles.setParent (this);
}

DataServiceConfiguration::DataServiceConfiguration()
{
    autoSave.setParent (this);
    mediaDirectoriesConfiguration.setParent (this);
}

void DataServiceConfiguration::configureBuiltinMediaDirectories (zek::ExecutionContext& context, const juce::StringArray& names,
                                                                 const juce::File& baseFolder)
{
    const zek::ScopedExecutionSection section (context, "Configure Builtin Media Directories");
    auto base = baseFolder;

    if (base == juce::File())
        if (auto* program = zek::Program::getInstance())
            base = program->getDataDirectory();

    if (base == juce::File())
    {
        context.error ("No folder for the built-in media directories");
        return;
    }

    for (const auto& name : names)
    {
        const auto folder = base.getChildFile (name);
        const auto known = std::any_of (mediaDirectories.begin(), mediaDirectories.end(),
                                        [&] (const auto& location) { return location.folder == folder; });

        if (! known)
            mediaDirectories.push_back ({ folder, false });
    }
}

DataRootDirectory::DataRootDirectory()
{
    configuration.setParent (this);
    session.setParent (this);
    mediaDirectories.setParent (this);
    missingFiles.setParent (this);
}

void DataRootDirectory::refreshMediaDirectories()
{
    std::vector<zek::Object*> shown;

    for (const auto& location : configuration.mediaDirectories)
    {
        if (! location.folder.isDirectory())
            continue;

        zek::Object* directory = nullptr;

        for (int i = 0; i < mediaDirectories.getNumSubFiles() && directory == nullptr; ++i)
            if (auto* existing = mediaDirectories.getSubFile (i); existing != nullptr && existing->nativeFile.getFile() == location.folder)
                directory = existing;

        shown.push_back (directory != nullptr ? directory : new Directory (location.folder));
    }

    mediaDirectories.files.setElements (shown, true);
}

void DataRootDirectory::bringSessionProjectIn()
{
    if (auto* current = getSession())
        current->updateProjectDocument();
}

int DataRootDirectory::markMissingMediaDirectories()
{
    int marked = 0;

    for (auto& location : configuration.mediaDirectories)
    {
        location.missing = ! location.folder.isDirectory();
        marked += location.missing ? 1 : 0;
    }

    return marked;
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

PALVO_DEFINE_STATIC_CLASS (DataAutoSaveConfiguration)
PALVO_DEFINE_STATIC_CLASS (MediaDirectoriesConfiguration)
PALVO_DEFINE_STATIC_CLASS (DataServiceConfiguration)
PALVO_DEFINE_STATIC_CLASS (DataRootDirectory)

DataAutoSaveConfigurationClass::DataAutoSaveConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataAutoSaveConfiguration, enable, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (DataAutoSaveConfiguration, frequency, "StrictlyPositiveInteger", false,
                                    { { "default", "5" }, { "unit", "\"min\"" } }) } })
{
}

MediaDirectoriesConfigurationClass::MediaDirectoriesConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MediaDirectoriesConfiguration, maxSizeForLogFiles, "MemorySize", false,
                                    { { "default", "268435456" }, { "unit", "\"Mb\"" }, { "minimum", "1048576" } }) } })
{
}

DataServiceConfigurationClass::DataServiceConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataServiceConfiguration, autoSave, "DataAutoSaveConfiguration", false),
                      ZEK_VARIABLE (DataServiceConfiguration, mediaDirectoriesConfiguration, "MediaDirectoriesConfiguration", false) } })
{
}

DataRootDirectoryClass::DataRootDirectoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataRootDirectory, configuration, "DataServiceConfiguration", false),
                      ZEK_VARIABLE (DataRootDirectory, session, "OwnedPointer(Session)", false),
                      ZEK_VARIABLE (DataRootDirectory, mediaDirectories, "Directory", false),
                      ZEK_VARIABLE (DataRootDirectory, missingFiles, "Directory", false) } })
{
}

} // namespace palvo
