#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"

namespace palvo
{

graphics::NativeGraphicsContext* RenderingService::getMainNativeContext()
{
    return nullptr;
}

bool RenderingService::createGraphicsWindows (zek::ExecutionContext&, zek::OwnedVector<graphics::GraphicsWindowConfiguration>&)
{
    return false;
}

void RenderingService::destroyGraphicsOutputs (zek::ExecutionContext&)
{
}

void RenderingService::deinitializePipeOutputs()
{
}

void RenderingService::releaseWindowContexts (graphics::GraphicsContext&)
{
}

void RenderingService::initializeDevices (zek::ExecutionContext&, Engine&, graphics::GraphicsContext*)
{
}

void RenderingService::updateDevices (zek::ExecutionContext&, Engine&, graphics::GraphicsContext*)
{
}

Device* RenderingService::createDevice (zek::ExecutionContext&, Engine&, graphics::GraphicsContext*,
                                        const DeviceIdentifier&, DeviceConfiguration*)
{
    return nullptr;
}

void RenderingService::destroyDevices (Engine&)
{
}

} // namespace palvo
