#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/MemorySize.h"
#include "Zek/Standard/NativeDirectory.h"

namespace zek
{
class ExecutionContext;
}

namespace palvo
{

//==============================================================================
/** One configured media directory: its label (`name`), its folder (`directory`) and whether its
    files may not be modified (`readOnly`). Older configurations' "decentralizedCache" is ignored. */
class MediaDirectoryConfiguration : public zek::NameableObject
{
public:
    MediaDirectoryConfiguration();
    MediaDirectoryConfiguration (const juce::String& label, const juce::File& folder, bool isReadOnly);

    zek::NativeDirectory directory;
    zek::Boolean readOnly;

    juce::File getFolder() const                    { return directory.getFile(); }

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Auto-save of documents: `enable` (true), `frequency` in minutes (5, at least 1) and
    `maxNumberOfVersions` kept per document (10). An older "frequency" in seconds (a real number)
    becomes max (1, ⌈seconds ÷ 60⌉) minutes. */
class DataAutoSaveConfiguration : public zek::Object
{
public:
    DataAutoSaveConfiguration();

    zek::Boolean enable;
    zek::StrictlyPositiveInteger frequency;
    zek::StrictlyPositiveInteger maxNumberOfVersions;

    /** Loads as every object does, then raises a stored frequency below one minute to one: a
        frequency of 0 (named or given by position) would save the open documents at every frame. */
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/**
    The global options of the media directories, all off by default except `loadPreviews`:
    `allowCustomStandardMediaDirectories` (the pack scan leaves the packs' configurations as set),
    `disableAutomaticCacheComputing`, `allowDecentralizedCache` (folder caches and previews beside
    the media rather than in the per-user cache), `consolidateStandardPacks`,
    `cacheMediaDirectoriesAtBoot`, `loadPreviews` and `maxSizeForLogFiles` (256 MiB, at least 1 MiB),
    which, changed on the rendering service, trims the program's log folder at once.
*/
class MediaDirectoriesConfiguration : public zek::Object
{
public:
    MediaDirectoriesConfiguration();

    zek::Boolean allowCustomStandardMediaDirectories;
    zek::Boolean disableAutomaticCacheComputing;
    zek::Boolean allowDecentralizedCache;
    zek::Boolean consolidateStandardPacks;
    zek::Boolean cacheMediaDirectoriesAtBoot;
    zek::Boolean loadPreviews;
    zek::MemorySize maxSizeForLogFiles;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The data service's configuration, saved as the configuration "Data": the configured
    `mediaDirectories` in their order (a change inside one reaches the configuration's owner),
    `autoSave` and the global options `mediaDirectoriesConfiguration`. Held by the data root; used on
    the rendering service's thread (loaded before the data root joins its space).
*/
class DataServiceConfiguration : public zek::Object
{
public:
    DataServiceConfiguration();

    zek::OwnedVector<MediaDirectoryConfiguration> mediaDirectories;
    DataAutoSaveConfiguration autoSave;
    MediaDirectoriesConfiguration mediaDirectoriesConfiguration;

    /** The names of the content packs the engine looks for. */
    static const juce::StringArray contentPackNames;

    /** The first media directory configuration called exactly name, or null. */
    MediaDirectoryConfiguration* findMediaDirectory (const juce::String& name) const;
    /** name when no configuration has it; else name + " " + n for the smallest n from 2 that none has. */
    juce::String makeUniqueMediaDirectoryName (const juce::String& name) const;
    /** A new configuration for folder under the unique form of name, first in the list (notified). */
    MediaDirectoryConfiguration& addMediaDirectory (const juce::String& name, const juce::File& folder, bool isReadOnly);

    /**
        The content-pack scan, in the section "Configure Builtin Media Directories": each sub-folder of
        the packs folder whose name is one of packNames is added as a media directory, or corrects
        the configuration of that name (its folder; read-only when it lies where nothing may be
        written), unless allowCustomStandardMediaDirectories leaves configured packs as they are. The
        packs folder is packsFolder when that is a folder, else findPacksFolder(). Each change is
        reported as information.
    */
    void configureBuiltinMediaDirectories (zek::ExecutionContext& context, const juce::StringArray& packNames,
                                           const juce::File& packsFolder);
    /** "packs" in the program's folder, else in the nearest folder above it that has one; the
        "packs" of the topmost folder when none has. */
    static juce::File findPacksFolder();
    /** findPacksFolder's walk from an executable's folder. */
    static juce::File findPacksFolderFrom (const juce::File& executableFolder);

    /** An older configuration's "localServerPort" and "projectFile" are ignored, its "session" goes
        to the data root's session, and its list of folders under "mediaDirectories" becomes one
        media directory per sub-folder. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    void loadOldMediaDirectories (const zek::State& list);
};

//==============================================================================
/** The meta-class "MediaDirectoryConfiguration": base "NameableObject", `directory`, `readOnly`. */
class MediaDirectoryConfigurationClass : public zek::CppClassOf<MediaDirectoryConfiguration, MediaDirectoryConfigurationClass>
{ public: MediaDirectoryConfigurationClass(); };
/** The meta-class "DataAutoSaveConfiguration". */
class DataAutoSaveConfigurationClass : public zek::CppClassOf<DataAutoSaveConfiguration, DataAutoSaveConfigurationClass>
{ public: DataAutoSaveConfigurationClass(); };
/** The meta-class "MediaDirectoriesConfiguration". */
class MediaDirectoriesConfigurationClass : public zek::CppClassOf<MediaDirectoriesConfiguration, MediaDirectoriesConfigurationClass>
{ public: MediaDirectoriesConfigurationClass(); };
/** The meta-class "DataServiceConfiguration". */
class DataServiceConfigurationClass : public zek::CppClassOf<DataServiceConfiguration, DataServiceConfigurationClass>
{ public: DataServiceConfigurationClass(); };

} // namespace palvo
