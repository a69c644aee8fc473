/*
 * Draws the depth map that a projector's light needs for its shadows, by rendering the projector's
 * stage from its lens. getSceneVersion tells the base class when a new drawing is due, and
 * renderScene does the drawing.
 */
#include "PalvoSDK/Project/Stage/VideoProjectorDepthRenderer.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"

namespace palvo
{

VideoProjectorDepthRenderer::VideoProjectorDepthRenderer() = default;
VideoProjectorDepthRenderer::~VideoProjectorDepthRenderer() = default;

juce::int64 VideoProjectorDepthRenderer::getSceneVersion (zek::Object& projector)
{
    auto* element = dynamic_cast<VideoProjector*> (&projector);
    // The version moves with the frame, not with the content, so a still stage is redrawn in a new
    // frame too.
    return element != nullptr ? element->getFrameNumber() : 0;
}

void VideoProjectorDepthRenderer::renderScene (zek::Object& scene)
{
    auto* projector = dynamic_cast<VideoProjector*> (&scene);
    auto* renderer = getGraphicsRenderer();

    if (projector == nullptr || renderer == nullptr)
        return;

    const auto projection = projector->getProjectionMatrix();
    // The view includes the fold of an enabled mirror, as the light shader's matrices do.
    const auto view = projector->getViewMatrix();
    auto* stage = findStage (*projector);

    if (stage == nullptr)
        return;

    renderer->setCamera (projection, view, nullptr);
    StageRenderingOptions options;
    renderStage (*stage, *renderer, options, nullptr, true, false);
}

} // namespace palvo
