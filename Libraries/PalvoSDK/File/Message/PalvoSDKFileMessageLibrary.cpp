/*
 * Registers and withdraws the meta-classes of the file and document messages as one group. A
 * single constant table pairs each meta-class type with its name, and both the constructor and the
 * destructor pass that table on, so a new message class needs one row and no other edit here.
 * FileMessage is the first row and therefore the last to be removed, while
 * EnsureIsUpToDatePathMessage is the last row and goes first. The names are typed by hand beside
 * the types, so renaming a class means changing both halves of its row.
 */
#include "PalvoSDK/File/Message/PalvoSDKFileMessageLibrary.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Message/ImportDocumentMessage.h"

namespace palvo
{

namespace
{
    /** In the order of the messages' table; the directory, document and import messages take their
        places among them with their classes. Removal walks it backwards. */
    const zek::LibraryRegistration messageRegistrations[] =
    {
        zek::registerClass<FileMessageClass>                        ("FileMessage"),
        zek::registerClass<EnsureIsUpToDateFileMessageClass>        ("EnsureIsUpToDateFileMessage"),
        zek::registerClass<UpdateNativeFileWritableMessageClass>    ("UpdateNativeFileWritableMessage"),
        zek::registerClass<RenameFileMessageClass>                  ("RenameFileMessage"),
        zek::registerClass<ReloadFileMessageClass>                  ("ReloadFileMessage"),
        zek::registerClass<CloneFileMessageClass>                   ("CloneFileMessage"),
        zek::registerClass<MoveFileMessageClass>                    ("MoveFileMessage"),
        zek::registerClass<DeleteFileMessageClass>                  ("DeleteFileMessage"),
        zek::registerClass<CreateDirectoryMessageClass>             ("CreateDirectoryMessage"),
        zek::registerClass<ClearCacheFileMessageClass>              ("ClearCacheFileMessage"),
        zek::registerClass<AddUserFileMessageClass>                 ("AddUserFileMessage"),
        zek::registerClass<RemoveUserFileMessageClass>              ("RemoveUserFileMessage"),
        zek::registerClass<DocumentMessageClass>                    ("DocumentMessage"),
        zek::registerClass<SaveDocumentMessageClass>                ("SaveDocumentMessage"),
        zek::registerClass<LoadVersionDocumentMessageClass>         ("LoadVersionDocumentMessage"),
        zek::registerClass<SaveVersionDocumentMessageClass>         ("SaveVersionDocumentMessage"),
        zek::registerClass<AddGraphicsUserDocumentMessageClass>     ("AddGraphicsUserDocumentMessage"),
        zek::registerClass<RemoveGraphicsUserDocumentMessageClass>  ("RemoveGraphicsUserDocumentMessage"),
        zek::registerClass<DiscardChangesDocumentMessageClass>      ("DiscardChangesDocumentMessage"),
        zek::registerClass<ImportDocumentMessageClass>              ("ImportDocumentMessage"),
        zek::registerClass<EnsureIsUpToDatePathMessageClass>        ("EnsureIsUpToDatePathMessage"),
    };
}

PalvoSDKFileMessageLibrary::PalvoSDKFileMessageLibrary()
{
    // The base Library is complete at this point and virtual calls already reach this class, so
    // getLibraryName answers "Message" during registration.
    addRegistrations (messageRegistrations);
}

PalvoSDKFileMessageLibrary::~PalvoSDKFileMessageLibrary()
{
    // This runs before the base Library's destructor, while the object can still do the removal.
    // It must receive the same table as the constructor, or classes would stay registered.
    removeRegistrations (messageRegistrations);
}

} // namespace palvo
