#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/** A data file whose content is a user-interface description, read as a State. It keeps nothing of
    its own: the folder cache holds what DataFile holds. */
class FloxFile : public DataFile
{
public:
    using DataFile::DataFile;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FloxFile": base "DataFile", fileContent State. */
class FloxFileClass : public zek::CppClassOf<FloxFile, FloxFileClass>
{ public: FloxFileClass(); };

} // namespace palvo
