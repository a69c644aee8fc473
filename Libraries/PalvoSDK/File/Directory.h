#pragma once

#include "PalvoSDK/File/CompositeFile.h"

namespace palvo
{

//==============================================================================
/**
    A folder of the machine in the data tree. Its children are its folder's entries in the order of
    listFolderEntries, each made by File::createForNativeFile.
*/
class Directory : public CompositeFile
{
public:
    using CompositeFile::CompositeFile;

    /** Levels below a directory that loading in full goes down (a linked folder may loop). */
    static constexpr int maxLoadDepth = 32;

    /** The names of the folder's entries (listFolderEntries). */
    void listChildNames (juce::StringArray& names) override;
    /** File::createForNativeFile of the child path of name. */
    File* createChildFile (const juce::String& name) override;

    /** Moves the folder to target (its own path: at once). Whatever is at target goes to the
        recycle bin first, never deleted for good; when it cannot, or the move fails, the error
        "Could not move directory " + name and false. */
    bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context) override;
    /** The folder's last modification time, to the millisecond: a folder changed within the second
        of its previous check is still seen to change. */
    juce::Time getModificationTime() const override;
    /** Makes the target folder (its content is cloned file by file by File::clone): "Could not clone
        directory " + name. */
    bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                         CompositeFile* destination) override;

    /** Creates the directory's folder with its missing parents, routed (a CreateDirectoryMessage).
        Errors to the current context: "Cannot create directory: no native file", "Cannot create
        directory: " + path + " already exists" (a file or a folder: nothing is created), "Could not
        create directory " + path + ": " + the system's reason. */
    void createDirectory();

    /** Adds a child, at the end, for each entry of the folder that has none yet (an entry's child
        keeps its place). The number of children added. */
    int loadOwnEntries();
    /** Loads its own entries, then every child directory does the same, down to depthLeft levels. */
    void loadInFull (int depthLeft = maxLoadDepth);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Directory". */
class DirectoryClass : public zek::CppClassOf<Directory, DirectoryClass>
{ public: DirectoryClass(); };

} // namespace palvo
