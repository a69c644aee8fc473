#pragma once

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/**
    The placeholder of a path that no lookup resolved (`path`, the unresolved text), made on the
    rendering service so that the reference that asked has a file to count itself a user of. Shown by
    its path. When its last user leaves (on the rendering service), its status becomes the error
    "<path> is Missing." and the next refresh of its MissingFilesDirectory drops it.
*/
class MissingFile : public File
{
public:
    MissingFile();

    zek::StringObject path;

    juce::String getName() const override           { return path.get(); }
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The data root's placeholders of unresolved paths, shown as "Missing Files", sorted by path. Its
    modification time is the time a placeholder last lost its last user (zero until then): the
    refresh that follows drops every placeholder nobody uses. Rendering service's thread.
*/
class MissingFilesDirectory : public CompositeFile
{
public:
    MissingFilesDirectory() = default;

    juce::String getName() const override           { return "Missing Files"; }
    /** None: placeholders are made on demand. */
    void listChildNames (juce::StringArray&) override {}
    /** A new MissingFile for the path name. */
    File* createChildFile (const juce::String& name) override;
    /** Removes, in order, every placeholder without users; one change when any went. */
    void updateContent (zek::ExecutionContext& context) override;
    /** Only ensureIsUpToDate: a placeholder has nothing to reload. */
    void checkAutoReload (zek::ExecutionContext& context) override;
    juce::Time getModificationTime() const override { return lastChangeTime; }

    /** The placeholder of path: the existing one, else a new one (reported as the information
        "Missing file: " + path) inserted at its sorted place. */
    MissingFile* getOrCreate (const juce::String& path);
    /** Takes the current time as the time of the last change (a placeholder lost its users). */
    void markChanged();

    static zek::Class* getStaticClass() noexcept;

private:
    juce::Time lastChangeTime;
};

//==============================================================================
/** The meta-class "MissingFile": base "File", `path` (String). */
class MissingFileClass : public zek::CppClassOf<MissingFile, MissingFileClass>
{ public: MissingFileClass(); };
/** The meta-class "MissingFilesDirectory": base "CompositeFile". */
class MissingFilesDirectoryClass : public zek::CppClassOf<MissingFilesDirectory, MissingFilesDirectoryClass>
{ public: MissingFilesDirectoryClass(); };

} // namespace palvo
