#include "PalvoSDK/Project/PalvoSDKProjectLibrary.h"

#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/VideoOutput.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration projectRegistrations[] =
    {
        zek::registerClass<PipelineParametersClass>   ("PipelineParameters"),
        zek::registerClass<PipelineClass>             ("Pipeline"),
        zek::registerClass<VideoOutputClass>          ("VideoOutput"),
        zek::registerClass<ProjectClass>              ("Project"),
        zek::registerClass<ProjectDocumentClass>      ("ProjectDocument"),
    };
}

PalvoSDKProjectLibrary::PalvoSDKProjectLibrary()
{
    addRegistrations (projectRegistrations);
}

PalvoSDKProjectLibrary::~PalvoSDKProjectLibrary()
{
    removeRegistrations (projectRegistrations);
}

} // namespace palvo
