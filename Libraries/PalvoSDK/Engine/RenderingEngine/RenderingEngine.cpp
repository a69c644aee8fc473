#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"

namespace palvo
{

RenderingEngine::RenderingEngine() : deviceReconciliation (configuration, devices)
{
    setClass (Engine::getStaticClass());
}

RenderingEngine::~RenderingEngine() = default;

void RenderingEngine::update (graphics::GraphicsContext*, FrameInformation&)
{
    renderingContext.updateElements();
}

void RenderingEngine::updatePreviewTask()
{
}

bool RenderingEngine::updateServerState()
{
    return false;
}

void RenderingEngine::updateMemoryReport (graphics::GraphicsContext*)
{
}

void RenderingEngine::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Engine::variableChanged (variable, changedObject);
}

} // namespace palvo
