/*
 * Carries the camera and pixel size of a generated texture to whoever consumes it, and supplies
 * the record used when there is no generator. The producer stores its camera through setCamera,
 * and applyCamera later copies it into the consuming pass, with hasCamera deciding whether the
 * matrices count.
 */
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"

#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"

namespace palvo
{

void TextureGenerationResult::setCamera (const glm::mat4& projection, const glm::mat4& view, juce::int32 id) noexcept
{
    hasCamera = 1;
    projectionMatrix = projection;
    viewMatrix = view;
    cameraId = id;
}

bool TextureGenerationResult::applyCamera (VideoFrameMetadata& target) const
{
    if (hasCamera != 1)
        return false;

    target.projectionMatrix.setMatrix (projectionMatrix);
    target.viewMatrix.setMatrix (viewMatrix);
    target.cameraId.setValue (cameraId, zek::Notify::yes);
    return true;
}

glm::ivec2 TextureGenerationResult::getPixelResolution() const
{
    if (canvas == nullptr)
        return { 1024, 1024 };

    const auto resolution = canvas->getResolution();
    const glm::ivec2 pixels ((int) resolution.x, (int) resolution.y);
    // Tested after truncation: a canvas of 0.5 × 300 becomes 0 × 300 and so yields 1024 × 1024.
    return pixels.x == 0 || pixels.y == 0 ? glm::ivec2 (1024, 1024) : pixels;
}

const TextureGenerationResult& getDefaultCanvasAndTexture()
{
    // Per thread: every rendering service writes its own transparent texture into the record it hands
    // out, which two services sharing one record would overwrite under each other's feet.
    struct DefaultResult
    {
        SimpleCanvas canvas;
        TextureGenerationResult result;
    };

    thread_local DefaultResult defaults;
    defaults.canvas.resolution = { 1024.0f, 1024.0f };
    // Points into thread-local storage, so a copy of the record must not be used after this thread
    // ends.
    defaults.result.canvas = &defaults.canvas;

    auto* resources = GraphicsStandardResources::get();
    // Looked up again at each call, so the record follows the resources current at that moment.
    defaults.result.texture = resources != nullptr ? &resources->getTransparentTexture() : nullptr;
    return defaults.result;
}

} // namespace palvo
