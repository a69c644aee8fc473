#include "PalvoSDK/File/PalvoSDKFileLibrary.h"

#include "PalvoSDK/File/DataRootDirectory.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration fileRegistrations[] =
    {
        zek::registerClass<FileClass>                           ("File"),
        zek::registerClass<FileVectorClass>                     ("FileVector"),
        zek::registerClass<CompositeFileClass>                  ("CompositeFile"),
        zek::registerClass<DataFileClass>                       ("DataFile"),
        zek::registerClass<DirectoryClass>                      ("Directory"),
        zek::registerClass<DocumentClass>                       ("Document"),
        zek::registerGenerator<DocumentClassGenerator>          ("Document"),
        zek::registerClass<FileReferenceClass>                  ("FileReference"),
        zek::registerGenerator<FileReferenceClassGenerator>     ("FileReference"),
        zek::registerClass<DataAutoSaveConfigurationClass>      ("DataAutoSaveConfiguration"),
        zek::registerClass<MediaDirectoriesConfigurationClass>  ("MediaDirectoriesConfiguration"),
        zek::registerClass<SessionServerClass>                  ("SessionServer"),
        zek::registerClass<SessionClass>                        ("Session"),
        zek::registerClass<SessionServerSelectorModeClass>      ("SessionServerSelectorMode"),
        zek::registerClass<SessionServerSelectorClass>          ("SessionServerSelector"),
        zek::registerClass<DataServiceConfigurationClass>       ("DataServiceConfiguration"),
        zek::registerClass<DataRootDirectoryClass>              ("DataRootDirectory"),
    };
}

PalvoSDKFileLibrary::PalvoSDKFileLibrary()
{
    addRegistrations (fileRegistrations);
}

PalvoSDKFileLibrary::~PalvoSDKFileLibrary()
{
    removeRegistrations (fileRegistrations);
}

} // namespace palvo
