#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/Engine/EngineGeneralConfiguration.h"
#include "PalvoSDK/Engine/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/File/DataRootDirectory.h"

namespace palvo
{

bool RenderingService::update (bool fromServiceLoop)
{
    return zek::Service::update (fromServiceLoop);
}

void RenderingService::idle()
{
    zek::Service::idle();
}

void RenderingService::updateFrame (double& mirroringDuration, double& updateDuration)
{
    mirroringDuration = dispatchMessagesTimed();
    updateDuration = updateEngineTimed();
}

double RenderingService::dispatchMessagesTimed()
{
    return 0.0;
}

double RenderingService::updateEngineTimed()
{
    return 0.0;
}

void RenderingService::autoSaveAndPoll (DataRootDirectory&)
{
}

void RenderingService::autoSaveDocuments()
{
}

void RenderingService::renderPipeOutputs (graphics::GraphicsContext&)
{
}

void RenderingService::renderWindows (graphics::GraphicsContext&, FrameInformation&)
{
}

bool RenderingService::advanceFrameTime (EngineGeneralConfiguration&, graphics::GraphicsContext*, FrameInformation&)
{
    return false;
}

} // namespace palvo
