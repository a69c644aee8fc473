#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Engine/LocalElementObjectSpace.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/XmlElement.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/StandardEnumerations.h"
#include "Zek/Standard/Time.h"

namespace palvo
{

class FileReference;

//==============================================================================
/**
    A file of the data tree: one path on the machine (`nativeFile`), whether it may be written and
    edited, its preview and colour label, and the file references that use it. Abstract: its kinds
    are directories, documents and data files. Used on the rendering service's thread only.
*/
class File : public zek::Object
{
public:
    File();
    explicit File (const juce::File& path);

    zek::NativeFile nativeFile;
    zek::Boolean nativeFileWritable;
    zek::Time lastModificationTime;
    zek::ActivationState editable;
    zek::Boolean autoReload;
    graphics::OwnedColor2dBuffer preview;
    zek::Color colorLabel;
    zek::Selection<FileReference> users;
    zek::PositiveInteger numUsers;

    /** The file name of the native file (name and extension, no folder). */
    juce::String getName() const override;

    /** Registers a user (a reference, or none for an anonymous use): numUsers grows by one and the
        reference joins `users` once. */
    void addUser (FileReference* reference);
    /** Takes a user back: numUsers shrinks by one (never below 0), the reference leaves `users`. */
    void removeUser (FileReference* reference);
    int getNumUsers() const                         { return (int) numUsers.getValue(); }

    /** Replaces the preview with a copy of image, or empties it when given none. */
    void setPreview (const graphics::OwnedColor2dBuffer* image);

    /** Checks the file against the disk: when the native file's modification time differs from
        lastModificationTime, stores it and, in a section "Updating " + the class's friendly name +
        " " + the full path of the current context, reports the two times and calls updateContent.
        True when the time changed. */
    virtual bool checkModificationTime();
    /** Brings what the file holds in line with the disk after a change; nothing here. */
    virtual void updateContent (zek::ExecutionContext& /*context*/) {}
    /** The periodic check of a file that reloads itself: nothing unless autoReload is set, else
        checkModificationTime. */
    virtual void checkAutoReload (zek::ExecutionContext& context);
    /** Reads the file again: empties the preview, forgets lastModificationTime and checks it again,
        so that updateContent runs for any existing file. A composite file then reloads its sub-files
        when asked to recursively. */
    virtual void reload (bool recursively);

    static zek::Class* getStaticClass() noexcept;
};

/** An owned vector of files: the sub-files of a composite file. */
class FileVector : public zek::OwnedVector<File>
{
public:
    /** The first file with that name, or null. */
    File* findByName (const juce::String& name) const;

    juce::String getClassName() const override      { return "FileVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** A file made of sub-files (`files`): folders and documents. Abstract. */
class CompositeFile : public File
{
public:
    CompositeFile();
    explicit CompositeFile (const juce::File& path);

    FileVector files;

    int getNumSubFiles() const                      { return (int) files.size(); }
    File* getSubFile (int index) const              { return files.getTypedElement (index); }
    /** The sub-file called name, or null. */
    File* findChild (const juce::String& name) const { return files.findByName (name); }

    void reload (bool recursively) override;

    static zek::Class* getStaticClass() noexcept;
};

/**
    A file of the data tree whose content is an object made from its native file. While the file is
    loaded, that content is the root of `contentSpace`, a private space of its own (parented to the
    file); the kinds of data files differ by the class of content they make. A plain DataFile is the
    file of a type nothing reads: it is only listed.
*/
class DataFile : public File
{
public:
    DataFile();
    explicit DataFile (const juce::File& path);

    LocalElementObjectSpace contentSpace;

    /** True while contentSpace holds a content. */
    bool isLoaded() const noexcept                  { return contentSpace.getRoot() != nullptr; }
    /** The content, or null when the file is not loaded. */
    zek::Object* getContent() const noexcept        { return contentSpace.getRoot(); }

    static zek::Class* getStaticClass() noexcept;
};

/**
    A folder of the machine in the data tree. Its entries are its folder's files and sub-folders,
    listed when it loads them: a sub-folder whose extension is ".presets" becomes a preset library
    (when that class is declared), any other one a Directory, a file a DataFile.
*/
class Directory : public CompositeFile
{
public:
    using CompositeFile::CompositeFile;

    /** Entries listed of one folder at most; the rest of a larger folder is left out. */
    static constexpr int maxEntriesPerFolder = 10000;
    /** Levels below a directory that loading in full goes down (a linked folder may loop). */
    static constexpr int maxLoadDepth = 32;

    /** Lists the folder's files and sub-folders (hidden ones left out, by name) and adds a child for
        each one that has none yet. The number of children added. */
    int loadOwnEntries();
    /** Loads its own entries, then every child directory does the same, down to depthLeft levels. */
    void loadInFull (int depthLeft = maxLoadDepth);

    /** The file object for a path of the machine: see the class's description. Never null. */
    static std::unique_ptr<File> createFileForPath (const juce::File& path);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A document: a composite file with a content element. Its variables: `name`, `author`,
    `description` (XmlElement), `imagePath`, and the count of its graphics users `numGraphicsUsers`
    (read-only). The classes that the generator "Document" makes for a content class
    ("Document(TextureGenerator)") add `uiState` (State) and `content`, an owned pointer to the content
    element. Abstract: documents are made through those classes.
*/
class Document : public CompositeFile,
                 public DocumentMarker
{
public:
    Document();

    zek::StringObject name;
    zek::StringObject author;
    zek::XmlElement description;
    zek::StringObject imagePath;
    zek::PositiveInteger numGraphicsUsers;
    zek::StateObject uiState;
    zek::ObjectOwnedPointer content;

    juce::String getName() const override;

    /** The content element, or null. */
    zek::Object* getContent() const                 { return content.get(); }
    bool hasContent() const                         { return content.get() != nullptr; }
    /** The class of content the document's class holds: its "fileContent" parameter, else Object. */
    zek::Class* getFileContentClass();

    void addGraphicsUser();
    /** Never below 0. */
    void removeGraphicsUser();

    /** Keeps an automatic version of the document (the versions belong to the kinds of documents
        that have them; nothing here). The rendering service's automatic save calls it. */
    virtual void autoSave() {}
    /** Drops the edits not saved: the kinds of documents read from a file open their content again
        from it; nothing here. */
    virtual void discardChanges() {}
    /** A document's own content is not read again by a reload (discardChanges does that): only its
        sub-files, when asked to recursively. */
    void reload (bool recursively) override;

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
/** The meta-class "File". */
class FileClass : public zek::CppClassOf<File, FileClass>
{ public: FileClass(); };
/** The meta-class "FileVector". */
class FileVectorClass : public zek::CppClassOf<FileVector, FileVectorClass>
{ public: FileVectorClass(); };
/** The meta-class "CompositeFile". */
class CompositeFileClass : public zek::CppClassOf<CompositeFile, CompositeFileClass>
{ public: CompositeFileClass(); };
/** The meta-class "DataFile". */
class DataFileClass : public zek::CppClassOf<DataFile, DataFileClass>
{ public: DataFileClass(); };
/** The meta-class "Directory". */
class DirectoryClass : public zek::CppClassOf<Directory, DirectoryClass>
{ public: DirectoryClass(); };
/** The meta-class "Document". */
class DocumentClass : public zek::CppClassOf<Document, DocumentClass>
{ public: DocumentClass(); };

} // namespace palvo
