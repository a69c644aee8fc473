/*
 * Registers the abstract base class for row importers, which keeps no state and leaves reading to
 * subclasses.
 */
#include "PalvoSDK/File/RowFileImporter.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RowFileImporter::RowFileImporter() = default;
RowFileImporter::~RowFileImporter() = default;

PALVO_DEFINE_STATIC_CLASS (RowFileImporter)

RowFileImporterClass::RowFileImporterClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace palvo
