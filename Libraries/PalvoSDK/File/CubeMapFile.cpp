/*
 * Registers the meta-class of CubeMapFile, which derives from DataFile and declares its own
 * content class.
 */
#include "PalvoSDK/File/CubeMapFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (CubeMapFile)

CubeMapFileClass::CubeMapFileClass() : CppClassOf ({ "DataFile", false, { { "fileContent", "CubeMapColor2dBuffers" } }, {} }) {}

} // namespace palvo
