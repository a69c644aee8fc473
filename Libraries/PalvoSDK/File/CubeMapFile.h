#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/** A data file whose content is the six faces of a cube map ("CubeMapColor2dBuffers"). It keeps
    nothing of its own: the folder cache holds what DataFile holds. */
class CubeMapFile : public DataFile
{
public:
    using DataFile::DataFile;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CubeMapFile": base "DataFile", fileContent CubeMapColor2dBuffers. */
class CubeMapFileClass : public zek::CppClassOf<CubeMapFile, CubeMapFileClass>
{ public: CubeMapFileClass(); };

} // namespace palvo
