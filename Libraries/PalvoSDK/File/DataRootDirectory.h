#pragma once

#include "PalvoSDK/File/DataServiceConfiguration.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Session.h"

namespace palvo
{

//==============================================================================
/**
    The root of the data tree (the root of the object space "data"): its `configuration`, the
    current `session` between machines (owned, possibly none), `mediaDirectories` (one directory
    per media directory), `unsavedDocuments` (the documents that have no file yet) and
    `missingFiles` (the placeholders of the paths no lookup resolved).
*/
class DataRootDirectory : public zek::Object
{
public:
    DataRootDirectory();

    /** The name of the object space whose root the data root is. */
    static constexpr const char* spaceName = "data";

    DataServiceConfiguration configuration;
    zek::OwnedPointer<Session> session;
    Directory mediaDirectories;
    DocumentVector unsavedDocuments;
    Directory missingFiles;

    Session* getSession() const                     { return session.get(); }

    /** Brings `mediaDirectories` in line with the configured media directories whose folder exists,
        in their order; a directory already shown stays with what it has loaded. */
    void refreshMediaDirectories();
    /** The number of configured media directories whose folder is missing. */
    int countMissingMediaDirectories() const;
    /** Brings the session's current project in: the document its `projectFile` designates is
        resolved and held as the project in graphics use. Nothing without a session. */
    void bringSessionProjectIn();

    /** The file of the machine a data-tree path designates: an absolute path as it stands; else a
        path whose first segment names a shown media directory, below that directory's folder. None
        for anything else. */
    juce::File resolvePath (const juce::String& path) const;
    /** The file object of a file of the machine in the data tree: it is looked for below the shown
        media directory that holds it, listing the folders on the way that have not listed it yet.
        Null when no media directory holds it or it is not on the disk. */
    File* findFile (const juce::File& file);

    static zek::Class* getStaticClass() noexcept;
};

/** The path of a file in the data tree ("Standard Pack/Visualizer/Bars.compo", File::getRelativePath),
    else, for a file outside the tree, its full native path: what messages name a file by. */
juce::String getDataTreePath (const File& file);

/** The data root of an object: the object itself or its nearest ancestor that is one, else the root
    of the object space "data" seen from the object. Null when there is none. */
DataRootDirectory* getDataRootDirectory (const zek::Object* object);

//==============================================================================
/** The meta-class "DataRootDirectory". */
class DataRootDirectoryClass : public zek::CppClassOf<DataRootDirectory, DataRootDirectoryClass>
{ public: DataRootDirectoryClass(); };

} // namespace palvo
