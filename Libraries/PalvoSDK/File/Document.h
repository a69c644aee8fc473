#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Network/History.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/Rational.h"

namespace zek
{
class ObjectExporter;
class ObjectImporter;
}

namespace palvo
{

class Element;

//==============================================================================
/**
    A document: a file of the data tree whose content is one element tree of the engine, kept in the
    State text syntax. It is either one file named after it with its extension (Intro.compo, its
    buffers in "Intro.compo.bin") or a folder of that name holding its State in ".content" beside its
    sub-files; a path that is a folder is read as the second layout, a never-saved document is written
    as the first.

    Its sixteen declared variables, after those of the composite file: `name`, `author`, `description`,
    `imagePath`, `softwareVersion`, `codec`, `resolution`, `pixelFormat` (all but `name` read-only,
    refreshed from the content at each opening and kept by the folder cache), `timeBase`, `length`,
    `hasBeenEdited`, `hasUnsavedChanges`, `versions`, `numGraphicsUsers`, `fileDependencies` (read-only)
    and `refreshFileDependencies`. The classes the generator "Document" makes for a content class
    ("Document(TextureGenerator)") declare `uiState` and `content` after them; `history` is found by
    name without being declared. Abstract: documents are made through those classes.

    Opening, saving and unloading run on the rendering service's thread (save is routed there); the
    State file is written later on the thread of the volume's storage device. Nothing locks a document.
*/
class Document : public CompositeFile,
                 public DocumentMarker
{
public:
    /** Every member at its initial value, no native path. */
    Document();
    /** The document of path for content of contentClass: its class is the generated class
        "Document(" + contentClass + ")" (when the generator is registered), its name the file name
        without extension. */
    Document (const juce::File& path, zek::Class* contentClass);
    ~Document() override;

    zek::StringObject name;
    zek::StringObject author;
    zek::XmlElement description;
    zek::StringObject imagePath;
    zek::SoftwareVersion softwareVersion;
    zek::StringObject codec;
    zek::PixelSize resolution;
    graphics::PixelFormat pixelFormat;
    zek::Rational timeBase;
    zek::Seconds length;
    zek::Trigger hasBeenEdited;
    zek::Boolean hasUnsavedChanges;
    zek::StringVector versions;
    zek::PositiveInteger numGraphicsUsers;
    FileSelection fileDependencies;
    zek::Trigger refreshFileDependencies;

    /** Declared by the generated classes. */
    zek::StateObject uiState;
    zek::ObjectOwnedPointer content;

    /** The undo history of the content; found by the name "history" (findVariable). */
    zek::History history;
    /** The content while it is attached to the engine for its graphics users. */
    zek::ObjectWeakPointer attachedContent;

    //==============================================================================
    // Classes and kinds.

    /**
        A new document for a path by its extension (lower case, with its dot), compared in this order:
        ".compo" Document(TextureGenerator), ".scene" SceneDocument, ".light" Document(Light), ".layer"
        Document(Layer), ".2dm" Document(TextureModifier), ".shg" Document(ShapeGenerator), ".shm"
        Document(ShapeModifier), ".shr" Document(ShapeRenderer), ".3dg" Document(GeometryGenerator),
        ".3dm" Document(GeometryModifier), ".3df" Document(Field), ".3dpr" Document(ParticleRule),
        ".3dr" Document(GeometryLayerUser), ".project" ProjectDocument. None for any other extension,
        nor while the content class of the extension is not registered. Its `name` is the file name
        without its extension.
    */
    static std::unique_ptr<Document> createForExtension (const juce::File& path, const juce::String& extension);
    /** The document class an element of elementClass is stored in: TextureGenerator, TextureModifier,
        ShapeGenerator, ShapeModifier, ShapeRenderer, GeometryGenerator and GeometryModifier give
        their Document(C); a Scene the scene
        document class, a Project the project document class, a GeometryLayerUser Document(its own
        class). Null for any other class (and for null). */
    static zek::Class* getDocumentClassForElementClass (zek::Class* elementClass);
    /** The class attribute "documentExtension" of the document's content class; empty without one. */
    static juce::String getDocumentExtension (Document& document);
    /** A new document of the class that stores element, made under parent (not appended to it): the
        document owns element from now on as its content, and its name is name (notifying). Null, with
        element left alone, when no document class stores its class. */
    static Document* createForElement (Element& element, const juce::String& name, zek::Object* parent);

    /** The class of content the document's class holds: its "fileContent" parameter, else Object. */
    zek::Class* getFileContentClass();
    /** The content element, or null. */
    zek::Object* getContent() const override        { return content.get(); }
    /** `name`. */
    zek::Object* getNameVariable() override         { return &name; }
    /** Whether `numGraphicsUsers` is above 0. */
    bool hasGraphicsUsers() const override          { return numGraphicsUsers.getValue() > 0; }
    bool hasContent() const                         { return content.get() != nullptr; }

    //==============================================================================
    // Identity and paths.

    /** getName without its trailing "." + the document extension (lower case) when it ends so. */
    juce::String getNameWithoutDocumentExtension();
    /** Whether the document sits among the data root's unsaved documents. */
    bool isUnsaved() const;
    /** Not unsaved, and a native path. */
    bool hasNativeFile() const;
    /** The file the document State is in: ".content" inside a folder document, else the native path
        itself; empty without a native file. */
    juce::File getContentFile() const;

    //==============================================================================
    // Opening, saving and closing.

    /**
        Opens the content from the document State (of version versionName when not empty; its errors
        and warnings into status, the log into the current context, in a section "Open " + getName).
        False when the State cannot be read ("Could not parse file"), holds no content ("Could not
        find document content"), the content's uid is used already in the document's space (the
        variant message, naming the document that holds it), or something loaded with warnings (an
        unknown entry, the content's own: "Some warnings happened when loading the state"). In the
        first three cases `content` stays as it was. The root element always opens with `loading`
        active. Rendering service's thread.
    */
    bool open (zek::SuccessStatus& status, const juce::String& versionName);
    /** open with no version. */
    bool load (zek::SuccessStatus& status) override;
    using File::load;
    /** Whether `content` holds an element. */
    bool isLoaded() const override;
    /** Empties `content` (its tree is destroyed) and clears the unsaved changes, in a section
        "Close document " + the data-tree path. */
    void unload() override;

    /** The document State of the native path: the path itself when it is not a folder; in a folder,
        its ".content", or with a version name the file of that name in ".versions". Read into the
        current context with sourceLabel naming it in messages; null when it does not exist or does
        not parse, or is larger than maxDocumentFileSize. */
    static zek::StatePtr readDocumentState (const juce::File& path, const juce::String& versionName,
                                            const juce::String& sourceLabel = {});

    /**
        Writes the document, routed: `name` first loses the characters / \ : * ? " < > | (each becomes
        a space). A document without native path gets one for path (a data-tree path, the document
        extension added when missing; nothing is written outside the media directories) and moves
        from the unsaved documents into the folder that holds it. The State is then handed to the
        volume's storage device; once handed, the unsaved changes are cleared and every element
        referencer that shows the document through one of its users reloads it. A write that fails
        later on the device is reported with the file's path and marks the document unsaved again.
    */
    virtual void save (const juce::String& path);
    /**
        Builds the document State and hands it to the storage device of the engine that holds the
        document, for file, without waiting. False, with an error in context, when the document is not
        opened ("Document <name> (<path>) is not opened, cannot save") or no storage device takes it
        (outside an engine). True means queued, not written.
    */
    bool writeDocumentState (zek::ExecutionContext& context, const juce::File& file);
    /** The document State as writeDocumentState writes it: the program's software version, the kind's
        extra entries, the content and the user-interface state, with no uid of its own. */
    zek::StatePtr createDocumentState();
    /** Makes the native file of a new document at target, as one empty file or as a folder with an
        empty ".content": an existing target (other than the document's own path) goes to the
        recycle bin first, with the warning target + " already exists, overriding". Sets `nativeFile`
        on success. */
    bool createDocumentFile (zek::ExecutionContext& context, const juce::File& target, bool asFolder);

    /** Sets `hasUnsavedChanges` to false (notifying). */
    virtual void clearUnsavedChanges();
    /** Writes the entries the kind adds to the document State, between "softwareVersion" and
        "content"; none here. */
    virtual void exportExtraEntries (zek::ObjectExporter& exporter);
    /** Reads an entry of the document State that is not the document's own: here the importer's
        warning "Unknown variable " + name + " in " + the class name, and false. */
    virtual bool loadExtraEntry (zek::ObjectImporter& importer, const juce::String& name);

    //==============================================================================
    // Graphics users.

    /**
        One more user that needs the content running in the engine. On the rendering service it is
        counted (`numGraphicsUsers`, notifying), which attaches the content to the engine; elsewhere an
        AddGraphicsUserDocumentMessage goes to the service named "rendering" (none there: the error
        "Could not connect to rendering service, skipping addGraphicsUser() message").
    */
    void addGraphicsUser();
    /** The reverse, with a RemoveGraphicsUserDocumentMessage. Never below 0: removing at 0 leaves the
        section "removeGraphicsUser called when no Graphics User !!!" + name + " 0" in the log. */
    void removeGraphicsUser();

    //==============================================================================
    // Versions and auto-save.

    /**
        The file of the version versionName, its folder made first (whatever else is at its place is
        deleted; a folder that cannot be made gives the error "Could not create directory " + folder +
        ": " + reason and the empty path). A modifiable document keeps its versions in ".versions":
        inside its folder (the file versionName), or beside its single file (its file name + "." +
        versionName). Any other document keeps them in the program's per-user folder "autosaves",
        named [file name without extension + "_"] + versionName + "_" + its uid in hexadecimal + "." +
        the document extension. A version name that is not a plain file name gives the empty path.
    */
    juce::File getVersionFile (const juce::String& versionName);
    /** Writes the document State to the version's file, in the section "Saving " + name + " " +
        versionName; the name joins `versions` once the write is handed on. Routed. */
    void saveVersion (const juce::String& versionName);
    /** Opens the version's State as the content (open with that version; the outcome is dropped, the
        readers' messages reach the current context). Routed. */
    void loadVersion (const juce::String& versionName);
    /** Drops the edits not saved: an open content is closed, the copies of the service's spaces are
        brought up to date at once, and after 200 ms the file is read again; `hasUnsavedChanges`
        becomes false in every case. Routed. */
    virtual void discardChanges();
    /** `hasUnsavedChanges` true (volatile) and `hasBeenEdited` triggered. */
    void markEdited();
    /**
        The automatic version of an open document: the version "AutoSave" + the local time
        (AutoSave2026-3-7_9-5-12), then the prune of its folder to the data root's
        `maxNumberOfVersions` (defaultMaxAutoSaves outside every data root). Nothing when closed. The
        rendering service's auto-save calls it.
    */
    virtual void autoSave();
    /**
        Keeps the newest maximum files of folder whose names start with namePrefix + "AutoSave" (not
        ".bin" companions): the older ones, by modification time, are deleted with their companions.
        Other versions are never touched.
    */
    static void pruneAutoSaves (const juce::File& folder, int maximum, const juce::String& namePrefix = {});
    /** The text of an auto-save's version name for time: "AutoSave" + year-month-day_hour-minute-second. */
    static juce::String getAutoSaveName (juce::Time time);
    /** The auto-saves kept of a document that lies outside every data root. */
    static constexpr int defaultMaxAutoSaves = 10;

    /** After a change of the native file: the sub-files, the versions found on disk, the preview in
        the old 230400-byte format turned into a preview file. */
    void updateContent (zek::ExecutionContext& context) override;

    /** A document's own content is not read again by a reload (discardChanges does that): only its
        sub-files, when asked to recursively. Routed as every file's. */
    void reload (bool recursively) override;

    //==============================================================================
    // Copies, moves and file dependencies (DocumentCopies.cpp).

    /** Renames the document, routed as every file's. An unsaved document only takes newName as its
        `name` (notifying); any other renames its native file (File::rename), and when it is the
        session's project document the session's project reference is pointed at it again, so that
        it stores the new path. */
    void rename (const juce::String& newName) override;
    /**
        Moves the native file (or folder) to target, replacing a file there ("Could not move document "
        + name, false). The ".bin" companion beside a single file follows it into destination's
        folder, replacing one there with the warning "Bin file associated to document " + name +
        " already exists in the folder " + destination's name; when it cannot, "Could not move bin
        file associated to document " + name and false, the document itself being moved already.
        Called by File::move on the rendering service.
    */
    bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context) override;
    /**
        Clones the document to target, as a new document of the same class appended to destination's
        files: its content is a copy of this one's whose uids are combined with uidKey (so both can
        be open at once), saved there as a folder with ".content" when this document has sub-files
        or is a project document, else as a single file. A closed document is opened for the time of
        the copy and closed again; an open one stays open, whatever its users. False on any other service than the rendering service, or with
        the error "Could not clone document " + name when the content cannot be copied or the target
        cannot be made (the new document is destroyed then). Called by File::clone.
    */
    bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                         CompositeFile* destination) override;
    /**
        Brings `fileDependencies` up to date, on the rendering service (the trigger
        `refreshFileDependencies` runs it there): the files that nobody uses any more and that lie
        outside the document's own folder leave it; then every file a file reference of the content
        resolves to (GetFileDependenciesVisitor) and every sub-file of the document (through
        directories, their files) joins it once, at the end, notifying.
    */
    void updateFileDependencies();

    //==============================================================================
    // Overrides.

    /** The native file's name with its extension; else `name`; else the friendly name of the class. */
    juce::String getName() const override;
    /** "history" gives the history; anything else as for every object. */
    zek::Object* findVariable (const juce::String& variableName) const override;
    /** Sets the class; a class with a "fileContent" parameter gives `content` the class
        OwnedPointer(that class). */
    void setClass (zek::Class* newClass) override;
    /** A new native path renames the document; a change of `editable` reaches the content element
        (active ↔ activationRequested; an inactive element stays), `refreshFileDependencies` runs
        updateFileDependencies (both on the rendering service); then the composite's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Tasks, `history`, `content` and `refreshFileDependencies` always; the rest as for every file. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** For an unsaved document or one without path, the program's start time; else the later of the
        native path's and the content file's times (existing ones, not 0). */
    juce::Time getModificationTime() const override;
    /** The file's variables, then author, description, imagePath, softwareVersion, codec,
        resolution, pixelFormat, timeBase and length. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** codec, resolution, time base (numerator above 0), pixel format (texture generators' documents),
        length (above 0) and author. */
    void bindMediaProperties (MediaProperties& record) override;
    /** The file's lines, then "Palvo Version: " and, with an author, "Author: ". */
    juce::AttributedString getInformation() override;

    /** Nothing for a document among the data root's unsaved documents; else the names of the
        entries of its folder (none for a document that is one file). */
    void listChildNames (juce::StringArray& names) override;
    /** File::createForNativeFile of the child path of name. */
    File* createChildFile (const juce::String& name) override;

    /** A document State file larger than this is not read. */
    static constexpr juce::int64 maxDocumentFileSize = 512 * 1024 * 1024;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Receives on the rendering service the outcome of the writes handed to storage devices. */
    class WriteOutcomeReceiver : public zek::RemoteCallReturnCallback
    {
    public:
        explicit WriteOutcomeReceiver (Document& d) : document (d) {}
        ~WriteOutcomeReceiver() override    { stopReceivingResults(); }
        void resultReceived (juce::uint64 callNumber, zek::Object* result) override;

    private:
        Document& document;
    };

    WriteOutcomeReceiver writeOutcome { *this };

    void initialiseVariables();
    void refreshDescriptiveVariables();
    /** Follows the history and the content for the unsaved changes. */
    void trackUnsavedChanges (zek::Object& variable, zek::Object& changedObject);
    /** Attaches the content to the engine while it has graphics users, detaches it after. */
    void updateAttachedContent();
    /** Where the document's versions are on disk, and the prefix of their file names there. */
    juce::File getVersionFolder (juce::String& fileNamePrefix);
    /** The versions found in the version folder (oldest first); false when there is no folder. */
    bool readVersionsFromDisk();
    /** Turns an old-format preview beside a folder document into a preview file. */
    void convertOldPreview (zek::ExecutionContext& context);
    void spreadEditabilityToContent();
    void reloadReferencersOfUsers();
    bool prepareTarget (zek::ExecutionContext& context, const juce::File& target, bool asFolder);
    /** Where save puts a new document named by path: the data root's place for a new file with the
        document's extension (errors to the current context), its folder in destination. */
    juce::File findSaveTarget (const juce::String& path, CompositeFile*& destination);
};

/** An owned vector of documents (class "DocumentVector", base "OwnedVector(Document)"): the data
    root's documents that have no file yet. */
class DocumentVector : public FileVector
{
public:
    juce::String getClassName() const override      { return "DocumentVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** A selection of documents (class "DocumentSelection", base "Selection(Document)"). */
class DocumentSelection : public zek::Selection<Document>
{
public:
    /**
        Moves the selection to the documents of newSelection (which is emptied of those kept): each
        document that joins is appended (notifying), gains a graphics user and has its content
        activated (updated at once for the current frame when it is its first user on the rendering
        service); then each one that left loses its graphics user. A joining document that belongs to
        no object space stops the move there (the leaving documents keep their users).
    */
    void setDocuments (zek::Selection<Document>& newSelection);

    juce::String getClassName() const override      { return "DocumentSelection"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Reads a document's State on the machine that performs it (Document::readDocumentState of `file`)
    and answers it in a StateObject: the whole State (software version, content, user-interface
    state), or no State when the file cannot be read.
*/
class LoadDocumentContentStateRemoteCall : public zek::RemoteCall
{
public:
    LoadDocumentContentStateRemoteCall();
    explicit LoadDocumentContentStateRemoteCall (const juce::File& path);

    zek::NativeFile file;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/** The generator "Document": Document(C) for a content class C (parameter "fileContent", default
    Object) is a concrete Document that declares `uiState` and `content` ("OwnedPointer(fileContent)"). */
class DocumentClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    DocumentClassGenerator();
};

//==============================================================================
/** The meta-class "Document": abstract, base "CompositeFile", the sixteen variables. */
class DocumentClass : public zek::CppClassOf<Document, DocumentClass>
{ public: DocumentClass(); };
/** The meta-class "DocumentVector". */
class DocumentVectorClass : public zek::CppClassOf<DocumentVector, DocumentVectorClass>
{ public: DocumentVectorClass(); };
/** The meta-class "DocumentSelection". */
class DocumentSelectionClass : public zek::CppClassOf<DocumentSelection, DocumentSelectionClass>
{ public: DocumentSelectionClass(); };
/** The meta-class "LoadDocumentContentStateRemoteCall": base "RemoteCall", `file` (NativeFile). */
class LoadDocumentContentStateRemoteCallClass : public zek::CppClassOf<LoadDocumentContentStateRemoteCall, LoadDocumentContentStateRemoteCallClass>
{ public: LoadDocumentContentStateRemoteCallClass(); };

} // namespace palvo
