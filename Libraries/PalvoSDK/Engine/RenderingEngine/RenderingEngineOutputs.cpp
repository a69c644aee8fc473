#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"

namespace palvo
{

void DeviceReconciliation::applyOutputConfiguration (zek::ExecutionContext&, Engine&, graphics::GraphicsContext*, FrameInformation&)
{
}

void DeviceReconciliation::updateDevicesAndChannels (Engine&, FrameInformation&)
{
}

void DeviceReconciliation::fitMainWindowToVideoOutputs()
{
}

VideoOutputRectangle getVideoOutputRectangle (const Device*)
{
    return {};
}

void RenderingEngine::configureGraphicsWindows()
{
}

} // namespace palvo
