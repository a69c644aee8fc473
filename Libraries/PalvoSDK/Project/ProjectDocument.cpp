#include "PalvoSDK/Project/ProjectDocument.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ProjectDocument::ProjectDocument() = default;

PALVO_DEFINE_STATIC_CLASS (ProjectDocument)

ProjectDocumentClass::ProjectDocumentClass() : CppClassOf ({ "Document(Project)", false, {}, {} }) {}

} // namespace palvo
