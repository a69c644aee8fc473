#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MouseCrossVideoPostProcessor::MouseCrossVideoPostProcessor() = default;
MouseCrossVideoPostProcessor::~MouseCrossVideoPostProcessor() = default;

void MouseCrossVideoPostProcessor::render (GraphicsRenderer& renderer, VideoRasterizer&, Texture* texture)
{
    // The picture itself; the frame and the cross follow the pointer of the owning processor
    // compo, which compos do not report yet.
    renderer.renderTexture (texture, 1.0);
}

PALVO_DEFINE_STATIC_CLASS (MouseCrossVideoPostProcessor)

MouseCrossVideoPostProcessorClass::MouseCrossVideoPostProcessorClass() : CppClassOf ({ "RenderedVideoPostProcessor", false }) {}

} // namespace palvo
