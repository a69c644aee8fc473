/*
 * Carries a document import as an object whose inputs are fixed when it is built and used later in
 * execute. The root and the target vector are held weakly and may be gone by then, while the
 * options are a private copy owned by the message. The meta-class at the end lists the same five
 * variables with their type names, so a variable added to the class needs an entry there and in
 * the default constructor's loop.
 */
#include "PalvoSDK/File/Message/ImportDocumentMessage.h"

#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

ImportDocumentMessage::ImportDocumentMessage()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &rootDirectory, &documentNativeFile, &importOptions, &targetVector, &targetPosition })
        variable->setParent (this);
}

ImportDocumentMessage::ImportDocumentMessage (DataRootDirectory& root, const juce::File& documentPath, const DocumentImportOptions& options,
                                              zek::ObjectOwnedVector& vector, int position)
    : ImportDocumentMessage()
{
    rootDirectory.set (&root, false);
    documentNativeFile.setFile (documentPath, zek::Notify::no);

    // The copy goes through an exported state, so later edits to the caller's options, or their
    // destruction, don't reach the message.
    auto state = zek::Object::exportState (options, false, true);
    auto* copy = zek::createObjectFromState (zek::getCurrentExecutionContext(), state, false, &importOptions);
    importOptions.set (dynamic_cast<DocumentImportOptions*> (copy), false);

    // An object of another class fails the cast and leaves importOptions empty, so nothing owns it
    // and it is deleted here. execute then finds no options and does nothing.
    if (copy != nullptr && importOptions.get() == nullptr)
        delete copy;

    targetVector.set (&vector, false);
    targetPosition.setValue (position, zek::Notify::no);
}

ImportDocumentMessage::~ImportDocumentMessage() = default;

void ImportDocumentMessage::execute (zek::ExecutionContext&)
{
    auto* root = rootDirectory.get();
    auto* options = importOptions.get();
    auto* vector = targetVector.get();

    if (root != nullptr && options != nullptr && vector != nullptr)
        root->importDocument (documentNativeFile.getFile(), *options, *vector, (int) targetPosition.getValue());
}

PALVO_DEFINE_STATIC_CLASS (ImportDocumentMessage)

ImportDocumentMessageClass::ImportDocumentMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (ImportDocumentMessage, rootDirectory, "WeakPointer(DataRootDirectory)", false),
                      ZEK_VARIABLE (ImportDocumentMessage, documentNativeFile, "NativeFile", false),
                      ZEK_VARIABLE (ImportDocumentMessage, importOptions, "OwnedPointer(DocumentImportOptions)", false),
                      ZEK_VARIABLE (ImportDocumentMessage, targetVector, "WeakPointer(ObjectOwnedVector)", false),
                      ZEK_VARIABLE (ImportDocumentMessage, targetPosition, "Integer", false) } })
{
}

} // namespace palvo
