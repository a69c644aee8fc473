#pragma once

#include "PalvoSDK/File/DocumentImportOptions.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/NativeFile.h"

namespace palvo
{

class DataRootDirectory;

//==============================================================================
/**
    The import of a document into an owned vector of elements, carried to the rendering service
    (DataRootDirectory::importDocument asked on another thread). It names the data root that performs
    it (`rootDirectory`), the document by its path on the machine (`documentNativeFile`), holds a
    copy of the options (`importOptions`), and names the vector that receives the copy (`targetVector`)
    and the index it goes to (`targetPosition`). execute runs on the receiving service's thread.
*/
class ImportDocumentMessage : public zek::Message
{
public:
    ImportDocumentMessage();
    /** The message for an import: options are copied (with their class), the others designated. */
    ImportDocumentMessage (DataRootDirectory& root, const juce::File& documentPath, const DocumentImportOptions& options,
                           zek::ObjectOwnedVector& vector, int position);
    ~ImportDocumentMessage() override;

    zek::WeakPointer<DataRootDirectory> rootDirectory;
    zek::NativeFile documentNativeFile;
    zek::OwnedPointer<DocumentImportOptions> importOptions;
    zek::WeakPointer<zek::ObjectOwnedVector> targetVector;
    zek::Integer targetPosition;

    /** Imports on the data root when the root, the options and the vector are all there; else nothing. */
    void execute (zek::ExecutionContext& context) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ImportDocumentMessage": base "Message"; rootDirectory, documentNativeFile,
    importOptions, targetVector, targetPosition. */
class ImportDocumentMessageClass : public zek::CppClassOf<ImportDocumentMessage, ImportDocumentMessageClass>
{ public: ImportDocumentMessageClass(); };

} // namespace palvo
