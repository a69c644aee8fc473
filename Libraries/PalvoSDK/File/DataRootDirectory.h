#pragma once

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Standard/MemorySize.h"

namespace palvo
{

//==============================================================================
/** Auto-save of documents: `enable` (true) and `frequency` (5 minutes). */
class DataAutoSaveConfiguration : public zek::Object
{
public:
    DataAutoSaveConfiguration();

    zek::Boolean enable;
    zek::StrictlyPositiveInteger frequency;

    static zek::Class* getStaticClass() noexcept;
};

/** Global options of the media directories; here the size limit of the program's log folder,
    `maxSizeForLogFiles` (256 MiB). */
class MediaDirectoriesConfiguration : public zek::Object
{
public:
    MediaDirectoriesConfiguration();

    zek::MemorySize maxSizeForLogFiles;

    static zek::Class* getStaticClass() noexcept;
};

/** One media directory the data service shows: its folder (whose name is the directory's) and
    whether the folder was missing when last marked. */
struct MediaDirectoryLocation
{
    juce::File folder;
    bool missing = false;
};

/** The data service's configuration: `autoSave` and `mediaDirectoriesConfiguration`, and the media
    directories of this run (the built-in ones are named again at every start, so they are not stored). */
class DataServiceConfiguration : public zek::Object
{
public:
    DataServiceConfiguration();

    DataAutoSaveConfiguration autoSave;
    MediaDirectoriesConfiguration mediaDirectoriesConfiguration;
    std::vector<MediaDirectoryLocation> mediaDirectories;

    /** In a section "Configure Builtin Media Directories": each name becomes the media directory of
        the folder baseFolder / name (an empty base: the program's data folder), once. */
    void configureBuiltinMediaDirectories (zek::ExecutionContext& context, const juce::StringArray& names,
                                           const juce::File& baseFolder);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The root of the data tree (the root of the object space "data"): its `configuration`, the
    current `session` between machines (owned, possibly none), `mediaDirectories` (one directory
    per media directory) and `missingFiles` (the placeholders of the paths no lookup resolved).
*/
class DataRootDirectory : public zek::Object
{
public:
    DataRootDirectory();

    DataServiceConfiguration configuration;
    zek::OwnedPointer<Session> session;
    Directory mediaDirectories;
    Directory missingFiles;
    /** Every media directory is loaded in full, not only "Examples" and "Features". */
    bool loadAllMediaDirectoriesInFull = false;

    Session* getSession() const                     { return session.get(); }

    /** Brings `mediaDirectories` in line with the configured media directories whose folder exists,
        in their order; a directory already shown stays with what it has loaded. */
    void refreshMediaDirectories();
    /** Marks the configured media directories whose folder is missing (and unmarks the others).
        The number marked. */
    int markMissingMediaDirectories();
    /** Brings the session's current project in: the document its `projectFile` designates is
        resolved and held as the project in graphics use. Nothing without a session. */
    void bringSessionProjectIn();

    static zek::Class* getStaticClass() noexcept;
};

/** The data root of an object: the object itself or its nearest ancestor that is one, else the root
    of the object space "data" seen from the object. Null when there is none. */
DataRootDirectory* getDataRootDirectory (const zek::Object* object);

//==============================================================================
/** The meta-class "DataAutoSaveConfiguration". */
class DataAutoSaveConfigurationClass : public zek::CppClassOf<DataAutoSaveConfiguration, DataAutoSaveConfigurationClass>
{ public: DataAutoSaveConfigurationClass(); };
/** The meta-class "MediaDirectoriesConfiguration". */
class MediaDirectoriesConfigurationClass : public zek::CppClassOf<MediaDirectoriesConfiguration, MediaDirectoriesConfigurationClass>
{ public: MediaDirectoriesConfigurationClass(); };
/** The meta-class "DataServiceConfiguration". */
class DataServiceConfigurationClass : public zek::CppClassOf<DataServiceConfiguration, DataServiceConfigurationClass>
{ public: DataServiceConfigurationClass(); };
/** The meta-class "DataRootDirectory". */
class DataRootDirectoryClass : public zek::CppClassOf<DataRootDirectory, DataRootDirectoryClass>
{ public: DataRootDirectoryClass(); };

} // namespace palvo
