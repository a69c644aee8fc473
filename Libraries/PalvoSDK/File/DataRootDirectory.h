#pragma once

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataServiceConfiguration.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/ExternalFilesDirectory.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/MediaDirectory.h"
#include "PalvoSDK/File/MissingFilesDirectory.h"
#include "PalvoSDK/File/Session.h"

namespace palvo
{

class DocumentImportOptions;
class Element;
class ElementReferencer;
class PalvoServerInformation;

//==============================================================================
/**
    The root of the engine's data tree, the root object of the object space "data" that the
    rendering service owns. Its six variables, all held by value (the session through its owned
    pointer): `configuration` (the configuration "Data"), `session` (the current session between
    machines, or none), `mediaDirectories` (one MediaDirectory per configured name), `unsavedDocuments`
    (documents without a file yet), `externalFiles` (files met outside every media directory, by
    folder) and `missingFiles` (placeholders of paths no lookup resolved).

    A data-tree path is a media directory's label followed by folder and file names joined with "/"
    ("Standard Pack/Visualizer/Bars.compo"). Lookups read the current tree and never wait: on the
    rendering service's thread they may make file objects (external folders and their files, missing
    placeholders); elsewhere they find only what exists. Lookups never throw.
*/
class DataRootDirectory : public zek::Object
{
public:
    DataRootDirectory();

    /** The name of the object space whose root the data root is. */
    static constexpr const char* spaceName = "data";

    DataServiceConfiguration configuration;
    zek::OwnedPointer<Session> session;
    MediaDirectories mediaDirectories;
    DocumentVector unsavedDocuments;
    ExternalFilesDirectory externalFiles;
    MissingFilesDirectory missingFiles;

    Session* getSession() const                     { return session.get(); }

    //==============================================================================
    /** The file object of a file of the machine. A media directory's own folder gives that media
        directory; a path inside one is looked up below it (each composite on the way brought up to
        date), found or not. A path outside every media directory gives null unless create is set and
        it exists: then on the rendering service's thread the directory of its folder in
        `externalFiles` and the file in it are found or made; on any other thread only existing ones
        are found. */
    File* getFile (const juce::File& nativePath, bool create);

    /**
        The file a stored path names. An absolute path goes to getFile (create). Any other path is
        looked up below relativeTo (the media directories when relativeTo is null or an unsaved
        document), then below each composite file enclosing it, nearest first, and last below the
        media directories; "." names the object the search is at. update brings each composite on the
        way up to date first. When nothing has it: with orMissing, the placeholder of the path in
        `missingFiles` (made on the rendering service's thread only), else null. Components "." and
        ".." inside a path name nothing: a path never climbs out of the tree.
    */
    File* findFile (const juce::String& path, zek::Object* relativeTo, bool update, bool orMissing);

    /** The path to store for file as seen from relativeTo: relative to the folder of the nearest
        composite enclosing relativeTo (itself included) that holds file below it and has a folder,
        with "/" separators; else file's data-tree path (File::getRelativePath). */
    juce::String getRelativePath (const File& file, const zek::Object* relativeTo) const;

    /**
        Where a new file named by path is to be written, empty on failure (errors to the current
        context). extension (without its dot), when not empty, is appended unless path already ends
        with "." + it. An absolute path is written where it says; its folder's composite (made in
        `externalFiles` on the rendering service's thread when outside the media directories) is given
        back in composite, and on the rendering service a folder that is no composite file is the error
        folder + " is not a composite file". A relative path is walked from the media directories, one
        folder per component (each brought up to date): a component that is not found gives "Could
        not find " + component + " in " + path, one that is no composite file its data-tree path + " is
        not a composite file in " + path; the last component, which may be neither "." nor "..", names
        the child of the composite reached, which is given back in composite.
    */
    juce::File getNativeFileForPath (const juce::String& path, const juce::String& extension, CompositeFile*& composite);
    /** getNativeFileForPath without extension nor composite. */
    juce::File getNativeFileForPath (const juce::String& path);

    //==============================================================================
    /** The project document the session's project file resolves to, or null. */
    Document* getProjectDocument();
    /** The document "Standard Pack/Visualizer/" + name + ".compo", or null. */
    Document* getVisualizerComposition (const juce::String& name);

    /** Marks read-only every configured media directory whose folder may not be written and lies on
        a hard disk or an optical drive, then applies the configuration to the media directories
        (MediaDirectories::updateFromConfiguration). Runs by itself on the rendering service's thread
        whenever the configuration changes while the data root is in its space. */
    void applyMediaDirectoriesConfiguration();

    /** A new element of the class "ReferenceTextureGenerator" under parent that shows file through
        hostDocument: its referencer's address designates the host document, and its first dynamic
        variable "File" takes file, or its first "Referencer" gets shared and the address of the
        document file. Null when that class or its referencer is missing. */
    zek::Object* createReferenceElement (File& file, Document& hostDocument, bool shared, zek::Object& parent);

    //==============================================================================
    // Import into the element tree.

    /**
        Copies the content of the document at documentNativeFile, with fresh uids, into targetVector
        at targetPosition (below 0 or beyond the end: appended), in the section "Import document " +
        the full path of the current context. Every file path inside the copy is rewritten to name the
        same file from its new place, and with scene options the renderers' targets follow their
        mappings (ImportElementVisitor). The copy is labelled with the document's name without
        extension. On another thread than the rendering service's the import travels there as an
        ImportDocumentMessage. A path that is no document of the data tree, a document that cannot be
        read and a content that does not fit the vector (nor converts to its class) insert nothing
        and are reported as errors. An import into the session's project is mirrored to the session's
        other machines.
    */
    void importDocument (const juce::File& documentNativeFile, const DocumentImportOptions& options,
                         zek::ObjectOwnedVector& targetVector, int targetPosition);

    /**
        A new element under parent that shows file, or null: for a document with a preview image an
        "ImageFileTextureGenerator" of that image; else a reference to the file's visualizer
        composition (createReferenceElement); else the texture generator the file converts into (its
        element referencer not shared); else, for a file that converts into a layer, a 1600 x 900
        composition holding that layer. The caller owns the element. Rendering service's thread.
    */
    zek::Object* createElementFromFile (File& file, bool shared, zek::Object& parent);

    /** The visualizer composition for file ("Standard Pack/Visualizer/" + name + ".compo"): the one
        named after the file's class, else after its content class, renamed for the folders that hold
        geometry of particles, objects, points, lines or surfaces. Null when there is none. */
    Document* findVisualizer (File& file);

    /** A copy under parent of the element referencer points at (a referenced 3D scene file converted
        again), with fresh uids and its paths rewritten as an import does; null when the referencer
        points at nothing. The caller owns the element. */
    zek::Object* instantiateReference (ElementReferencer& referencer, zek::Object& parent, const DocumentImportOptions* options);

    /** The path a file reference stores for nativeFile: relative (with "/") to the folder of the
        nearest composite file from start up (start itself included) whose folder holds it; else its
        data-tree path when the tree has it; else the full native path. */
    juce::String getPathForNativeFile (const juce::File& nativeFile, const zek::Object* start);

    /** The content element of the session's project document, or null without a session or a
        loaded project document. */
    zek::Object* getProjectContent();

    /** The folder of the last configured media directory, or an empty path when none is configured. */
    juce::File getLastMediaFolder() const;

    /** A new session labelled with record's host name + " Session" whose one server is made from
        record; it replaces the current session (notifying). */
    Session& createSession (const PalvoServerInformation& record);
    /** Makes file the session's project: the session's `projectFile` takes the file's data-tree path
        (the file itself when it has none) and, on the rendering service's thread, that path is
        mirrored to the session's other machines. Nothing without a session. */
    void setSessionProjectFile (File& file);
    /** Empties the session's project file reference; nothing without a session. */
    void clearSessionProjectFile();
    /** Brings the session's current project in: the document its `projectFile` designates is
        resolved and held as the project in graphics use. Nothing without a session. */
    void bringSessionProjectIn();

    /** Whether a stored path names a file of the machine by its whole path ("/" first on Linux).
        Forms that JUCE would expand ("~" for a home folder) are not: a path from a document or a
        message never names a place by who runs the program. */
    static bool isNativePath (const juce::String& path);

    /** Appends object to vector (notifying) without recording the change in the history. */
    static void appendVolatile (zek::ObjectOwnedVector& vector, zek::Object* object);

    /** On the rendering service: a change of the configuration applies the media directories. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool applyingConfiguration = false;
};

/** The path of a file in the data tree ("Standard Pack/Visualizer/Bars.compo", File::getRelativePath),
    else, for a file outside the tree, its full native path: what messages name a file by. */
juce::String getDataTreePath (const File& file);

/** The data root of an object: the root of the object space "data" the object belongs to; else the
    object itself or its nearest ancestor that is one; else the root of the object space "data" seen
    from the object. Null when there is none. */
DataRootDirectory* getDataRootDirectory (const zek::Object* object);

//==============================================================================
/** The meta-class "DataRootDirectory". */
class DataRootDirectoryClass : public zek::CppClassOf<DataRootDirectory, DataRootDirectoryClass>
{ public: DataRootDirectoryClass(); };

} // namespace palvo
