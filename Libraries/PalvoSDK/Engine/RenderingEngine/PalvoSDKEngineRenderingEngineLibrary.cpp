/*
 * Registers the meta-classes of the rendering engine's output callbacks and tasks under their
 * names for as long as the library object lives. One constant table lists them; the constructor
 * hands the whole table over and the destructor hands the same table back. A new class therefore
 * needs its include and one line in the table, and no change in either function.
 */
#include "PalvoSDK/Engine/RenderingEngine/PalvoSDKEngineRenderingEngineLibrary.h"

#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/ImageExportTask.h"
#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderCompoGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration renderingEngineRegistrations[] =
    {
        zek::registerClass<RenderCompoGraphicsOutputCallbackClass>      ("RenderCompoGraphicsOutputCallback"),
        zek::registerClass<RenderProjectGraphicsOutputCallbackClass>    ("RenderProjectGraphicsOutputCallback"),
        zek::registerClass<RenderingEngineGraphicsOutputCallbackClass>  ("RenderingEngineGraphicsOutputCallback"),
        zek::registerClass<ImageExportTaskClass>                        ("ImageExportTask"),
        zek::registerClass<MakeContentScreenshotsTaskClass>             ("MakeContentScreenshotsTask"),
        zek::registerClass<ComputeFilePreviewsTaskClass>                ("ComputeFilePreviewsTask"),
    };
}

PalvoSDKEngineRenderingEngineLibrary::PalvoSDKEngineRenderingEngineLibrary()
{
    addRegistrations (renderingEngineRegistrations);
}

PalvoSDKEngineRenderingEngineLibrary::~PalvoSDKEngineRenderingEngineLibrary()
{
    // Passes the same table as the constructor, so that what is removed is what was added; two
    // separate lists could drift apart.
    removeRegistrations (renderingEngineRegistrations);
}

} // namespace palvo
