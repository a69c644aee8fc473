#pragma once

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/**
    Files met outside every media directory. The data root's own one (no folder, shown as "External
    Files") holds one ExternalFilesDirectory per folder of the machine, shown by its path with "/"
    separators and kept sorted by name; each of those holds the files of its folder that were asked
    for. Never rebuilt from a folder listing: children come into being only when asked for, on the
    rendering service's thread, and stay until the data root goes.
*/
class ExternalFilesDirectory : public CompositeFile
{
public:
    ExternalFilesDirectory() = default;
    /** The directory of folder. */
    explicit ExternalFilesDirectory (const juce::File& folder) : CompositeFile (folder) {}

    /** "External Files" without a folder, else the folder's path with "/" separators. */
    juce::String getName() const override;
    /** None: the children are made on demand. */
    void listChildNames (juce::StringArray&) override           {}
    /** Nothing: an external directory is never rebuilt from its folder. */
    void updateContent (zek::ExecutionContext&) override        {}
    /** File::createForNativeFile of the child path of name. */
    File* createChildFile (const juce::String& name) override;

    /** On the data root's one: the child directory of folder; with create, a new one inserted at
        its sorted place when there is none. Null otherwise. */
    ExternalFilesDirectory* getFolderDirectory (const juce::File& folder, bool create);
    /** On a folder's one: its child called name, else one made for the entry of that name and
        inserted at its sorted place; null when the folder has no such entry. */
    File* getOrCreateFile (const juce::String& name);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExternalFilesDirectory": base "CompositeFile". */
class ExternalFilesDirectoryClass : public zek::CppClassOf<ExternalFilesDirectory, ExternalFilesDirectoryClass>
{ public: ExternalFilesDirectoryClass(); };

} // namespace palvo
