#pragma once

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

class MediaDirectoryConfiguration;

//==============================================================================
/**
    A folder the data service configuration names as a media directory: a Directory shown under its
    label (`directoryLabel`, read-only), with `cached` (kept for older configurations, never read) and
    `missingDirectory` (read-only: the folder did not exist, or was no folder, when the object was
    made). Lives in the data root's MediaDirectories; used on the rendering service's thread.
*/
class MediaDirectory : public Directory
{
public:
    /** No folder, an empty label, both flags false. */
    MediaDirectory();
    /** The media directory of folder under label; `missingDirectory` is fixed from the disk now. */
    MediaDirectory (const juce::File& folder, const juce::String& label);

    zek::StringObject directoryLabel;
    zek::Boolean cached;
    zek::Boolean missingDirectory;

    /** The label (else the folder's name), followed by "  <missing>" when the folder is missing. */
    juce::String getName() const override;
    /** The configuration called like the label in the data root's configuration, provided this
        directory sits in the data root's MediaDirectories; else null. */
    MediaDirectoryConfiguration* getConfiguration() const;
    /** Routed. With a configuration: the configuration takes the new name (the folder keeps its name
        on disk) and the data root rebuilds its media directories, which replaces this object. Without
        one, a Directory's rename. */
    void rename (const juce::String& newName) override;

    /** Automatic cache computing, each time the media directories are rebuilt with this one: unless
        the folder is missing, the data root disables automatic cache computing or a folder cache
        file exists to read, a ComputeCacheTask for this directory joins its engine's tasks. */
    void onAddedToParent() override;

    /** The text appended to the name of a media directory whose folder is missing. */
    static constexpr const char* missingSuffix = "  <missing>";

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The data root's list of media directories, shown as "Media Directories": one MediaDirectory per
    distinct name among the configured media directories, ordered as a folder lists plain folders
    (content packs first). It has no folder of its own; its modification time is the time the
    configuration was last applied (updateFromConfiguration), so a rebuild follows each application.
    Rendering service's thread.
*/
class MediaDirectories : public CompositeFile
{
public:
    MediaDirectories();

    juce::String getName() const override           { return "Media Directories"; }
    /** The names of the data root's media directory configurations, each once, in folder order. */
    void listChildNames (juce::StringArray& names) override;
    /** The MediaDirectory of the configuration called name (section "Loading Media Directory " + its
        folder): a missing folder is reported ("Missing Media Directory \"<name>\": <folder>") and
        still gives one, marked missing. Null when no configuration has that name. */
    File* createChildFile (const juce::String& name) override;
    /** The folder of the child whose label is name, else empty. */
    juce::File getChildNativeFile (const juce::String& name) const override;
    /** A composite's rebuild, after letting go of each directory made missing whose folder now
        exists: it is made again, found. */
    void updateContent (zek::ExecutionContext& context) override;
    /** The time the configuration was last applied. */
    juce::Time getModificationTime() const override { return lastChangeTime; }

    /** Takes a new time of change, rebuilds the children from the configuration at once and gives
        each media directory its configuration's label, folder and access (`editable` inactive for a
        read-only one), notifying. */
    void updateFromConfiguration();

    static zek::Class* getStaticClass() noexcept;

private:
    juce::Time lastChangeTime;
};

//==============================================================================
/** The meta-class "MediaDirectory": base "Directory", `directoryLabel` (read-only), `cached`
    ("advanced") and `missingDirectory` ("advanced", read-only). */
class MediaDirectoryClass : public zek::CppClassOf<MediaDirectory, MediaDirectoryClass>
{ public: MediaDirectoryClass(); };
/** The meta-class "MediaDirectories": base "CompositeFile". */
class MediaDirectoriesClass : public zek::CppClassOf<MediaDirectories, MediaDirectoriesClass>
{ public: MediaDirectoriesClass(); };

} // namespace palvo
