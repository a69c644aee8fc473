#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/** The options of the import of a document into the data tree. It carries no values itself: the
    kinds of documents that need some (a scene document's target mappings) derive from it. */
class DocumentImportOptions : public zek::Object
{
public:
    DocumentImportOptions();
    ~DocumentImportOptions() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DocumentImportOptions": base "Object", no variables. */
class DocumentImportOptionsClass : public zek::CppClassOf<DocumentImportOptions, DocumentImportOptionsClass>
{ public: DocumentImportOptionsClass(); };

} // namespace palvo
