#pragma once

#include "PalvoSDK/File/Document.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class DataRootDirectory;
class FileReference;

//==============================================================================
/**
    One operation on a file of the data tree, carried from the service where it was asked to the
    rendering service, which owns the tree (File::sendToRenderingService). The file travels as a weak
    pointer (`file`), which the receiving service resolves to its own copy by the file's address in
    the space "data"; a pointer that resolves to nothing makes the message do nothing (except the
    registration of a user, which tries again). execute runs on the receiving service's thread.
    Abstract: each operation is a class of its own.
*/
class FileMessage : public zek::Message
{
public:
    FileMessage();
    explicit FileMessage (File& target);

    zek::WeakPointer<File> file;

    /** The file the pointer resolves to here, or null. */
    File* getFile()                                 { return file.get(); }

    static zek::Class* getStaticClass() noexcept;
};

/** Moves the file to the end of the rendering service's queue of files to check against the disk
    (one per frame, the last first); elsewhere it does nothing. */
class EnsureIsUpToDateFileMessage : public FileMessage
{
public:
    EnsureIsUpToDateFileMessage() = default;
    explicit EnsureIsUpToDateFileMessage (File& target) : FileMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Refreshes the file's `nativeFileWritable` from the disk. */
class UpdateNativeFileWritableMessage : public FileMessage
{
public:
    UpdateNativeFileWritableMessage() = default;
    explicit UpdateNativeFileWritableMessage (File& target) : FileMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Renames the file to `name`. */
class RenameFileMessage : public FileMessage
{
public:
    RenameFileMessage();
    RenameFileMessage (File& target, const juce::String& newName);

    zek::StringObject name;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Reloads the file, with its sub-files when `recursively`. */
class ReloadFileMessage : public FileMessage
{
public:
    ReloadFileMessage();
    ReloadFileMessage (File& target, bool reloadRecursively);

    zek::Boolean recursively;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Clones the file to the place `name` designates (its sub-files too when `recursively`, true by
    default), with a fresh key for the copies' uids. */
class CloneFileMessage : public FileMessage
{
public:
    CloneFileMessage();
    CloneFileMessage (File& target, const juce::String& newName, bool cloneRecursively);

    zek::StringObject name;
    zek::Boolean recursively;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Moves the file into the composite at `path` under `name`. */
class MoveFileMessage : public FileMessage
{
public:
    MoveFileMessage();
    MoveFileMessage (File& target, const juce::String& location, const juce::String& newName);

    zek::StringObject path;
    zek::StringObject name;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Sends the file to the recycle bin and out of the tree. */
class DeleteFileMessage : public FileMessage
{
public:
    DeleteFileMessage() = default;
    explicit DeleteFileMessage (File& target) : FileMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Clears the file's cache, in the section "Clearing cache of " + its data-tree path. */
class ClearCacheFileMessage : public FileMessage
{
public:
    ClearCacheFileMessage() = default;
    explicit ClearCacheFileMessage (File& target) : FileMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Registers a user of the file (`fileReference`, or none). A file that does not resolve yet (its
    creation may still be queued) is tried again behind the messages waiting: `numFailures` counts the
    attempts, and beyond maxFailures the error "Something went wrong while trying to synchronize
    number of users in data service" is reported once and the message dropped.
*/
class AddUserFileMessage : public FileMessage
{
public:
    AddUserFileMessage();
    AddUserFileMessage (File& target, FileReference* reference);

    zek::WeakPointer<FileReference> fileReference;
    zek::PositiveInteger numFailures;

    /** The attempts that may fail before the registration is given up. */
    static constexpr int maxFailures = 3000;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Takes a user of the file back (`fileReference`, or none). */
class RemoveUserFileMessage : public FileMessage
{
public:
    RemoveUserFileMessage();
    RemoveUserFileMessage (File& target, FileReference* reference);

    zek::WeakPointer<FileReference> fileReference;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    One operation on a document, carried to the rendering service as the file messages are (the
    document travels as a weak pointer, `document`, resolved to the receiving service's own copy).
    A message whose document does not resolve does nothing, except the graphics user's addition,
    which tries again. Abstract.
*/
class DocumentMessage : public zek::Message
{
public:
    DocumentMessage();
    explicit DocumentMessage (Document& target);

    zek::WeakPointer<Document> document;

    /** The document the pointer resolves to here, or null. */
    Document* getDocument()                         { return document.get(); }

    static zek::Class* getStaticClass() noexcept;
};

/**
    Asks a document to save itself. A document that has a file travels by its data-tree path alone
    (`path`), which the receiving data root resolves; a new one travels by its pointer, with the
    data-tree path it is to be created at in `path`.
*/
class SaveDocumentMessage : public DocumentMessage
{
public:
    SaveDocumentMessage();
    SaveDocumentMessage (Document& target, const juce::String& savePath);

    zek::StringObject path;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** The base of the messages about one version of their document, named by `name`. Not reflected:
    each message's meta-class declares `name`. */
class VersionDocumentMessage : public DocumentMessage
{
public:
    zek::StringObject name;

protected:
    VersionDocumentMessage();
    VersionDocumentMessage (Document& target, const juce::String& versionName);
};

/** Saves the version `name` of the document (Document::saveVersion). */
class SaveVersionDocumentMessage : public VersionDocumentMessage
{
public:
    SaveVersionDocumentMessage() = default;
    SaveVersionDocumentMessage (Document& target, const juce::String& versionName) : VersionDocumentMessage (target, versionName) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Opens the version `name` of the document (Document::loadVersion). */
class LoadVersionDocumentMessage : public VersionDocumentMessage
{
public:
    LoadVersionDocumentMessage() = default;
    LoadVersionDocumentMessage (Document& target, const juce::String& versionName) : VersionDocumentMessage (target, versionName) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Drops the document's unsaved changes (Document::discardChanges). */
class DiscardChangesDocumentMessage : public DocumentMessage
{
public:
    DiscardChangesDocumentMessage() = default;
    explicit DiscardChangesDocumentMessage (Document& target) : DocumentMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Counts one graphics user of the document. A document that does not resolve yet (it may still be
    on its way to this service) is tried again behind the messages waiting: `numFailures` counts the
    attempts, and beyond maxFailures the error "Something went wrong while trying to synchronize
    number of graphics users in rendering service" is reported and the message dropped.
*/
class AddGraphicsUserDocumentMessage : public DocumentMessage
{
public:
    AddGraphicsUserDocumentMessage();
    explicit AddGraphicsUserDocumentMessage (Document& target);

    zek::PositiveInteger numFailures;

    /** The re-sends made before the addition is given up. */
    static constexpr int maxFailures = 300;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Takes one graphics user of the document back. */
class RemoveGraphicsUserDocumentMessage : public DocumentMessage
{
public:
    RemoveGraphicsUserDocumentMessage() = default;
    explicit RemoveGraphicsUserDocumentMessage (Document& target) : DocumentMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Brings every composite along a data-tree `path` up to date. Its data root is not a declared
    variable: it is set by the code that makes the message; one that arrives without (as every one
    made by class name or received from elsewhere does) takes the data root of the service executing
    it, the "data" root of the rendering service. Nothing happens without a data root.
*/
class EnsureIsUpToDatePathMessage : public zek::Message
{
public:
    EnsureIsUpToDatePathMessage();
    EnsureIsUpToDatePathMessage (DataRootDirectory& root, const juce::String& pathToCheck);

    zek::StringObject path;
    zek::WeakPointer<DataRootDirectory> rootDirectory;

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

/** Creates the folder of its directory (Directory::createDirectory). */
class CreateDirectoryMessage : public FileMessage
{
public:
    CreateDirectoryMessage() = default;
    explicit CreateDirectoryMessage (File& target) : FileMessage (target) {}

    void execute (zek::ExecutionContext& context) override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "FileMessage": abstract, base "Message", `file` ("WeakPointer(File)"). */
class FileMessageClass : public zek::CppClassOf<FileMessage, FileMessageClass>
{ public: FileMessageClass(); };
/** The meta-class "EnsureIsUpToDateFileMessage". */
class EnsureIsUpToDateFileMessageClass : public zek::CppClassOf<EnsureIsUpToDateFileMessage, EnsureIsUpToDateFileMessageClass>
{ public: EnsureIsUpToDateFileMessageClass(); };
/** The meta-class "UpdateNativeFileWritableMessage". */
class UpdateNativeFileWritableMessageClass : public zek::CppClassOf<UpdateNativeFileWritableMessage, UpdateNativeFileWritableMessageClass>
{ public: UpdateNativeFileWritableMessageClass(); };
/** The meta-class "RenameFileMessage": `name` (String). */
class RenameFileMessageClass : public zek::CppClassOf<RenameFileMessage, RenameFileMessageClass>
{ public: RenameFileMessageClass(); };
/** The meta-class "ReloadFileMessage": `recursively` (Boolean). */
class ReloadFileMessageClass : public zek::CppClassOf<ReloadFileMessage, ReloadFileMessageClass>
{ public: ReloadFileMessageClass(); };
/** The meta-class "CloneFileMessage": `name` (String), `recursively` (Boolean, default true). */
class CloneFileMessageClass : public zek::CppClassOf<CloneFileMessage, CloneFileMessageClass>
{ public: CloneFileMessageClass(); };
/** The meta-class "MoveFileMessage": `path`, `name` (String). */
class MoveFileMessageClass : public zek::CppClassOf<MoveFileMessage, MoveFileMessageClass>
{ public: MoveFileMessageClass(); };
/** The meta-class "DeleteFileMessage". */
class DeleteFileMessageClass : public zek::CppClassOf<DeleteFileMessage, DeleteFileMessageClass>
{ public: DeleteFileMessageClass(); };
/** The meta-class "ClearCacheFileMessage". */
class ClearCacheFileMessageClass : public zek::CppClassOf<ClearCacheFileMessage, ClearCacheFileMessageClass>
{ public: ClearCacheFileMessageClass(); };
/** The meta-class "AddUserFileMessage": `fileReference` ("WeakPointer(FileReference)"), `numFailures`. */
class AddUserFileMessageClass : public zek::CppClassOf<AddUserFileMessage, AddUserFileMessageClass>
{ public: AddUserFileMessageClass(); };
/** The meta-class "RemoveUserFileMessage": `fileReference`. */
class RemoveUserFileMessageClass : public zek::CppClassOf<RemoveUserFileMessage, RemoveUserFileMessageClass>
{ public: RemoveUserFileMessageClass(); };
/** The meta-class "DocumentMessage": abstract, base "Message", `document` ("WeakPointer(Document)"). */
class DocumentMessageClass : public zek::CppClassOf<DocumentMessage, DocumentMessageClass>
{ public: DocumentMessageClass(); };
/** The meta-class "SaveDocumentMessage": base "DocumentMessage", `path` (String). */
class SaveDocumentMessageClass : public zek::CppClassOf<SaveDocumentMessage, SaveDocumentMessageClass>
{ public: SaveDocumentMessageClass(); };
/** The meta-class "LoadVersionDocumentMessage": `name` (String). */
class LoadVersionDocumentMessageClass : public zek::CppClassOf<LoadVersionDocumentMessage, LoadVersionDocumentMessageClass>
{ public: LoadVersionDocumentMessageClass(); };
/** The meta-class "SaveVersionDocumentMessage": `name` (String). */
class SaveVersionDocumentMessageClass : public zek::CppClassOf<SaveVersionDocumentMessage, SaveVersionDocumentMessageClass>
{ public: SaveVersionDocumentMessageClass(); };
/** The meta-class "AddGraphicsUserDocumentMessage": `numFailures` (PositiveInteger). */
class AddGraphicsUserDocumentMessageClass : public zek::CppClassOf<AddGraphicsUserDocumentMessage, AddGraphicsUserDocumentMessageClass>
{ public: AddGraphicsUserDocumentMessageClass(); };
/** The meta-class "RemoveGraphicsUserDocumentMessage". */
class RemoveGraphicsUserDocumentMessageClass : public zek::CppClassOf<RemoveGraphicsUserDocumentMessage, RemoveGraphicsUserDocumentMessageClass>
{ public: RemoveGraphicsUserDocumentMessageClass(); };
/** The meta-class "DiscardChangesDocumentMessage". */
class DiscardChangesDocumentMessageClass : public zek::CppClassOf<DiscardChangesDocumentMessage, DiscardChangesDocumentMessageClass>
{ public: DiscardChangesDocumentMessageClass(); };
/** The meta-class "EnsureIsUpToDatePathMessage": base "Message", `path` (String). */
class EnsureIsUpToDatePathMessageClass : public zek::CppClassOf<EnsureIsUpToDatePathMessage, EnsureIsUpToDatePathMessageClass>
{ public: EnsureIsUpToDatePathMessageClass(); };

/** The meta-class "CreateDirectoryMessage". */
class CreateDirectoryMessageClass : public zek::CppClassOf<CreateDirectoryMessage, CreateDirectoryMessageClass>
{ public: CreateDirectoryMessageClass(); };

} // namespace palvo
