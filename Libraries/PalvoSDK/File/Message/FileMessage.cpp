/*
 * Carries single operations on files and documents of the data tree as messages. A constructor
 * that takes a target stores a weak pointer to it, or its path, along with the operation's
 * arguments; execute then looks the target up again and hands the work to it, to its data root or
 * to the rendering service. The rules of renaming, moving or saving therefore lie in those classes
 * and not here. Adding a user sends the message again with a raised failure count when the target
 * is not found, and saving can fall back on a path. The meta-class constructors at the end declare
 * the fields by name and type.
 */
#include "PalvoSDK/File/Message/FileMessage.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

namespace palvo
{

//==============================================================================
FileMessage::FileMessage()
{
    // Attached here once, so a derived class only has to attach the fields it adds itself.
    file.setParent (this);
}

// Delegating to the default constructor gives the pointer its parent before it is set.
FileMessage::FileMessage (File& target) : FileMessage()
{
    file.set (&target, false);
}

//==============================================================================
void EnsureIsUpToDateFileMessage::execute (zek::ExecutionContext&)
{
    // The cast gives null both when there is no current service and when that service is of
    // another kind, so in either case the request ends without an error.
    if (auto* target = getFile())
        if (auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
            service->queueFileUpdate (*target);
}

void UpdateNativeFileWritableMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getFile())
        target->updateNativeFileWritable();
}

//==============================================================================
RenameFileMessage::RenameFileMessage()
{
    name.setParent (this);
}

// This constructor passes the target to the base, and so cannot also delegate to the default
// constructor above; that is why name gets its parent in both. A field added to this class has to
// be attached in both places, and the same holds for the other messages built this way.
RenameFileMessage::RenameFileMessage (File& target, const juce::String& newName) : FileMessage (target)
{
    name.setParent (this);
    name.set (newName, zek::Notify::no);
}

void RenameFileMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getFile())
        target->rename (name.get());
}

//==============================================================================
ReloadFileMessage::ReloadFileMessage()
{
    // No start value is given, so the flag keeps the default of zek::Boolean until it is filled
    // in; CloneFileMessage gives its own flag true instead.
    recursively.setParent (this);
}

ReloadFileMessage::ReloadFileMessage (File& target, bool reloadRecursively) : FileMessage (target)
{
    recursively.setParent (this);
    recursively.setValue (reloadRecursively, zek::Notify::no);
}

void ReloadFileMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getFile())
        target->reload (recursively.getValue());
}

//==============================================================================
CloneFileMessage::CloneFileMessage() : recursively (true)
{
    // The initialiser list has already set recursively to true, in step with the "default" that
    // CloneFileMessageClass declares below. Change the two together, or the declared default and
    // the real one would differ.
    name.setParent (this);
    recursively.setParent (this);
}

CloneFileMessage::CloneFileMessage (File& target, const juce::String& newName, bool cloneRecursively)
    : FileMessage (target), recursively (cloneRecursively)
{
    name.setParent (this);
    recursively.setParent (this);
    name.set (newName, zek::Notify::no);
}

void CloneFileMessage::execute (zek::ExecutionContext&)
{
    // No key travels: the copies get a fresh one here.
    if (auto* target = getFile())
        target->clone (name.get(), 0, recursively.getValue());
}

//==============================================================================
MoveFileMessage::MoveFileMessage()
{
    path.setParent (this);
    name.setParent (this);
}

MoveFileMessage::MoveFileMessage (File& target, const juce::String& location, const juce::String& newName)
    : FileMessage (target)
{
    path.setParent (this);
    name.setParent (this);
    // The destination travels as text, so it is looked up by File::move on the receiving side;
    // only the file to be moved goes by pointer.
    path.set (location, zek::Notify::no);
    name.set (newName, zek::Notify::no);
}

void MoveFileMessage::execute (zek::ExecutionContext&)
{
    // Both arguments are strings, so the compiler would not notice them swapped: the destination
    // comes first, the new name second.
    if (auto* target = getFile())
        target->move (path.get(), name.get());
}

//==============================================================================
void DeleteFileMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getFile())
        target->remove();
}

void ClearCacheFileMessage::execute (zek::ExecutionContext& context)
{
    if (auto* target = getFile())
    {
        // The section has to be a named local: it lasts until the closing brace, so the whole of
        // clearCache runs inside it.
        const zek::ScopedExecutionSection section (context, "Clearing cache of " + target->getRelativePath());
        target->clearCache();
    }
}

//==============================================================================
AddUserFileMessage::AddUserFileMessage()
{
    fileReference.setParent (this);
    numFailures.setParent (this);
}

AddUserFileMessage::AddUserFileMessage (File& target, FileReference* reference) : FileMessage (target)
{
    fileReference.setParent (this);
    numFailures.setParent (this);
    fileReference.set (reference, false);
}

// There are three outcomes: the file resolves and gets its user, the failure limit is passed and
// an error is reported, or the count is raised and the message is sent again.
void AddUserFileMessage::execute (zek::ExecutionContext& context)
{
    if (auto* target = getFile())
    {
        // A null reference is passed on as it is, so a message made without one and a message
        // whose reference does not resolve here look the same to addUser.
        target->addUser (fileReference.get());
        return;
    }

    // With maxFailures at 3000, a message that arrives with the count 3000 is still sent again,
    // now carrying 3001; the next failed attempt finds 3001 > 3000, reports the error and sends
    // nothing more.
    if (numFailures.getValue() > maxFailures)
    {
        context.error ("Something went wrong while trying to synchronize number of users in data service");
        return;
    }

    // The file may be created by a message still waiting: this one goes behind it.
    numFailures.setValue (numFailures.getValue() + 1);

    // The message goes back to the service that is executing it, with its origin kept. The count
    // has to be raised before this call so that the message sent carries the new value. Without a
    // current service the attempts end here, and no error is reported.
    if (auto* service = zek::Service::getCurrent())
        service->sendMessage (*this, getOrigin());
}

//==============================================================================
RemoveUserFileMessage::RemoveUserFileMessage()
{
    fileReference.setParent (this);
}

RemoveUserFileMessage::RemoveUserFileMessage (File& target, FileReference* reference) : FileMessage (target)
{
    fileReference.setParent (this);
    fileReference.set (reference, false);
}

void RemoveUserFileMessage::execute (zek::ExecutionContext&)
{
    // A removal whose file does not resolve is dropped at once: it has no failure count and is not
    // sent again.
    if (auto* target = getFile())
        target->removeUser (fileReference.get());
}

//==============================================================================
DocumentMessage::DocumentMessage()
{
    document.setParent (this);
}

// DocumentMessage derives from zek::Message directly, with a pointer of its own, so code that
// casts to FileMessage does not catch the document messages.
DocumentMessage::DocumentMessage (Document& target) : DocumentMessage()
{
    document.set (&target, false);
}

//==============================================================================
SaveDocumentMessage::SaveDocumentMessage()
{
    path.setParent (this);
}

// The base gets no target, so document starts out null and is set only for a document without a
// file. That null is what makes execute turn to the path.
SaveDocumentMessage::SaveDocumentMessage (Document& target, const juce::String& savePath)
{
    path.setParent (this);

    // A document with a file is found by its place in the tree; only a new one needs its pointer.
    if (target.hasNativeFile())
    {
        // savePath is not used in this case. For a document at "Media/Shows/Intro.compo", path
        // becomes that text whatever the caller passed.
        path.set (target.getRelativePath(), zek::Notify::no);
        return;
    }

    document.set (&target, false);
    path.set (savePath, zek::Notify::no);
}

// The pointer is tried first and the path only when it gives nothing, so a new document, which
// cannot be found in the tree yet, is still reached.
void SaveDocumentMessage::execute (zek::ExecutionContext&)
{
    auto* target = getDocument();

    if (target == nullptr)
    {
        // With neither a pointer nor a path nothing names a document, so the search for a root is
        // skipped.
        if (path.get().isEmpty())
            return;

        auto* root = getDataRootDirectory (this);

        // Second choice, for a message from which no data root can be reached: the root of the
        // current service's data space. If a step of this chain fails, root stays null and the
        // save is dropped.
        if (root == nullptr)
            if (auto* service = zek::Service::getCurrent())
                if (auto* space = service->findObjectSpace (DataRootDirectory::spaceName))
                    root = dynamic_cast<DataRootDirectory*> (space->getRoot());

        if (root == nullptr)
            return;

        // The cast also gives null for a file that is not a Document, so a path to a plain folder
        // ends in the same silent return as one that finds nothing.
        target = dynamic_cast<Document*> (root->findFile (path.get(), nullptr, true, false));

        if (target == nullptr)
            return;
    }

    // Both routes meet here. For a document found by path the argument is the place it was found
    // at; for one reached by its pointer it is the place given by the sender.
    target->save (path.get());
}

//==============================================================================
VersionDocumentMessage::VersionDocumentMessage()
{
    // Attached here for both the saving and the loading message, which add no fields of their own.
    name.setParent (this);
}

VersionDocumentMessage::VersionDocumentMessage (Document& target, const juce::String& versionName)
    : DocumentMessage (target)
{
    name.setParent (this);
    name.set (versionName, zek::Notify::no);
}

void SaveVersionDocumentMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getDocument())
        target->saveVersion (name.get());
}

void LoadVersionDocumentMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getDocument())
        target->loadVersion (name.get());
}

void DiscardChangesDocumentMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getDocument())
        target->discardChanges();
}

//==============================================================================
AddGraphicsUserDocumentMessage::AddGraphicsUserDocumentMessage()
{
    numFailures.setParent (this);
}

AddGraphicsUserDocumentMessage::AddGraphicsUserDocumentMessage (Document& target) : DocumentMessage (target)
{
    numFailures.setParent (this);
}

void AddGraphicsUserDocumentMessage::execute (zek::ExecutionContext& context)
{
    if (auto* target = getDocument())
    {
        target->addGraphicsUser();
        return;
    }

    // The test amounts to numFailures > maxFailures: with 300, a count of 300 is still sent again
    // as 301, and 301 is the first value that reports the error.
    if (numFailures.getValue() >= maxFailures + 1)
    {
        context.error ("Something went wrong while trying to synchronize number of graphics users in rendering service");
        return;
    }

    // The document may reach this service by a message still waiting: this one goes behind it.
    numFailures.setValue (numFailures.getValue() + 1);

    // As with AddUserFileMessage, the raised count goes along and the attempts end silently when
    // there is no current service.
    if (auto* service = zek::Service::getCurrent())
        service->sendMessage (*this, getOrigin());
}

void RemoveGraphicsUserDocumentMessage::execute (zek::ExecutionContext&)
{
    if (auto* target = getDocument())
        target->removeGraphicsUser();
}

//==============================================================================
EnsureIsUpToDatePathMessage::EnsureIsUpToDatePathMessage()
{
    path.setParent (this);
    rootDirectory.setParent (this);
}

// Unlike the messages with a target in their base, this one can delegate to its own default
// constructor, so both fields are attached in one place.
EnsureIsUpToDatePathMessage::EnsureIsUpToDatePathMessage (DataRootDirectory& root, const juce::String& pathToCheck)
    : EnsureIsUpToDatePathMessage()
{
    path.set (pathToCheck, zek::Notify::no);
    rootDirectory.set (&root, false);
}

void EnsureIsUpToDatePathMessage::execute (zek::ExecutionContext&)
{
    auto* root = rootDirectory.get();

    // A root set by the maker wins; the current service is asked only when there is none.
    if (root == nullptr)
        if (auto* service = zek::Service::getCurrent())
            if (auto* space = service->findObjectSpace (DataRootDirectory::spaceName))
                root = dynamic_cast<DataRootDirectory*> (space->getRoot());

    if (root == nullptr)
        return;

    const auto& text = path.get();

    // Neither branch keeps the file it finds: the lookups are made for what they do on the way. A
    // native path is handed to the data root as a juce::File, and other text is followed down from
    // the media directories.
    if (DataRootDirectory::isNativePath (text))
        root->getFile (juce::File (text), false);
    else
        File::findFileByRelativePath (&root->mediaDirectories, text, true);
}

//==============================================================================
void CreateDirectoryMessage::execute (zek::ExecutionContext&)
{
    // The cast covers two cases at once: a pointer that resolves to nothing, and a file that is
    // not a Directory. Both leave the disk untouched.
    if (auto* directory = dynamic_cast<Directory*> (getFile()))
        directory->createDirectory();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (FileMessage)
PALVO_DEFINE_STATIC_CLASS (EnsureIsUpToDateFileMessage)
PALVO_DEFINE_STATIC_CLASS (UpdateNativeFileWritableMessage)
PALVO_DEFINE_STATIC_CLASS (RenameFileMessage)
PALVO_DEFINE_STATIC_CLASS (ReloadFileMessage)
PALVO_DEFINE_STATIC_CLASS (CloneFileMessage)
PALVO_DEFINE_STATIC_CLASS (MoveFileMessage)
PALVO_DEFINE_STATIC_CLASS (DeleteFileMessage)
PALVO_DEFINE_STATIC_CLASS (ClearCacheFileMessage)
PALVO_DEFINE_STATIC_CLASS (AddUserFileMessage)
PALVO_DEFINE_STATIC_CLASS (RemoveUserFileMessage)
PALVO_DEFINE_STATIC_CLASS (DocumentMessage)
PALVO_DEFINE_STATIC_CLASS (SaveDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (SaveVersionDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (LoadVersionDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (DiscardChangesDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (AddGraphicsUserDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (RemoveGraphicsUserDocumentMessage)
PALVO_DEFINE_STATIC_CLASS (EnsureIsUpToDatePathMessage)
PALVO_DEFINE_STATIC_CLASS (CreateDirectoryMessage)

FileMessageClass::FileMessageClass()
    : CppClassOf ({ "Message", true, {}, { ZEK_VARIABLE (FileMessage, file, "WeakPointer(File)", false) } })
{
}

// The field lists are empty here because `file` is already declared by the base, FileMessage.
EnsureIsUpToDateFileMessageClass::EnsureIsUpToDateFileMessageClass()          : CppClassOf ({ "FileMessage", false, {}, {} }) {}
UpdateNativeFileWritableMessageClass::UpdateNativeFileWritableMessageClass()  : CppClassOf ({ "FileMessage", false, {}, {} }) {}

RenameFileMessageClass::RenameFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {}, { ZEK_VARIABLE (RenameFileMessage, name, "String", false) } })
{
}

ReloadFileMessageClass::ReloadFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {}, { ZEK_VARIABLE (ReloadFileMessage, recursively, "Boolean", false) } })
{
}

CloneFileMessageClass::CloneFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {},
                    { ZEK_VARIABLE (CloneFileMessage, name, "String", false),
                      ZEK_VARIABLE (CloneFileMessage, recursively, "Boolean", false, { { "default", "true" } }) } })
{
}

MoveFileMessageClass::MoveFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {},
                    { ZEK_VARIABLE (MoveFileMessage, path, "String", false),
                      ZEK_VARIABLE (MoveFileMessage, name, "String", false) } })
{
}

DeleteFileMessageClass::DeleteFileMessageClass()          : CppClassOf ({ "FileMessage", false, {}, {} }) {}
ClearCacheFileMessageClass::ClearCacheFileMessageClass()  : CppClassOf ({ "FileMessage", false, {}, {} }) {}

// numFailures is declared along with the reference because it has to travel with the message; a
// count lost on a re-send could keep the limit from ever being reached.
AddUserFileMessageClass::AddUserFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {},
                    { ZEK_VARIABLE (AddUserFileMessage, fileReference, "WeakPointer(FileReference)", false),
                      ZEK_VARIABLE (AddUserFileMessage, numFailures, "PositiveInteger", false) } })
{
}

RemoveUserFileMessageClass::RemoveUserFileMessageClass()
    : CppClassOf ({ "FileMessage", false, {},
                    { ZEK_VARIABLE (RemoveUserFileMessage, fileReference, "WeakPointer(FileReference)", false) } })
{
}

DocumentMessageClass::DocumentMessageClass()
    : CppClassOf ({ "Message", true, {}, { ZEK_VARIABLE (DocumentMessage, document, "WeakPointer(Document)", false) } })
{
}

SaveDocumentMessageClass::SaveDocumentMessageClass()
    : CppClassOf ({ "DocumentMessage", false, {}, { ZEK_VARIABLE (SaveDocumentMessage, path, "String", false) } })
{
}

// The base is "DocumentMessage" although the C++ class derives from VersionDocumentMessage: that
// class has no meta-class, so `name` is declared here and again for the saving message below.
LoadVersionDocumentMessageClass::LoadVersionDocumentMessageClass()
    : CppClassOf ({ "DocumentMessage", false, {}, { ZEK_VARIABLE (LoadVersionDocumentMessage, name, "String", false) } })
{
}

SaveVersionDocumentMessageClass::SaveVersionDocumentMessageClass()
    : CppClassOf ({ "DocumentMessage", false, {}, { ZEK_VARIABLE (SaveVersionDocumentMessage, name, "String", false) } })
{
}

AddGraphicsUserDocumentMessageClass::AddGraphicsUserDocumentMessageClass()
    : CppClassOf ({ "DocumentMessage", false, {},
                    { ZEK_VARIABLE (AddGraphicsUserDocumentMessage, numFailures, "PositiveInteger", false) } })
{
}

RemoveGraphicsUserDocumentMessageClass::RemoveGraphicsUserDocumentMessageClass()  : CppClassOf ({ "DocumentMessage", false, {}, {} }) {}
DiscardChangesDocumentMessageClass::DiscardChangesDocumentMessageClass()          : CppClassOf ({ "DocumentMessage", false, {}, {} }) {}

// rootDirectory is left out of the list, which is why execute must be ready for a null one.
EnsureIsUpToDatePathMessageClass::EnsureIsUpToDatePathMessageClass()
    : CppClassOf ({ "Message", false, {}, { ZEK_VARIABLE (EnsureIsUpToDatePathMessage, path, "String", false) } })
{
}

// The inherited pointer may hold any kind of File, so this declaration does not restrict the
// target to directories; the cast in execute does.
CreateDirectoryMessageClass::CreateDirectoryMessageClass() : CppClassOf ({ "FileMessage", false, {}, {} }) {}

} // namespace palvo
