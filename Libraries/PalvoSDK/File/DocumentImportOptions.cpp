/*
 * Gives the value-less import options their constructor and destructor, and registers their
 * meta-class under the base "Object" with no variables.
 */
#include "PalvoSDK/File/DocumentImportOptions.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DocumentImportOptions::DocumentImportOptions() = default;
DocumentImportOptions::~DocumentImportOptions() = default;

PALVO_DEFINE_STATIC_CLASS (DocumentImportOptions)

DocumentImportOptionsClass::DocumentImportOptionsClass() : CppClassOf ({ "Object", false, {}, {} }) {}

} // namespace palvo
