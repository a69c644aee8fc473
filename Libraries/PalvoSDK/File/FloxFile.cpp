/*
 * Registers the FloxFile class as a DataFile whose content class is State.
 */
#include "PalvoSDK/File/FloxFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (FloxFile)

FloxFileClass::FloxFileClass() : CppClassOf ({ "DataFile", false, { { "fileContent", "State" } }, {} }) {}

} // namespace palvo
