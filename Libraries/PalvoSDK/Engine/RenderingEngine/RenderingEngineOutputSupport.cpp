/*
 * Stamps a video output with the frame number and matrices of a frame, doing nothing when it has
 * no metadata variable.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineOutputSupport.h"

#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"

#include <limits>

namespace palvo
{

void writeFrameMetadata (VideoOutputDevice& device, juce::int64 frameNumber, const glm::mat4& projection, const glm::mat4& view)
{
    auto* metadataClass = VideoFrameMetadata::getStaticClass();

    if (metadataClass == nullptr)
        return;

    auto* metadata = dynamic_cast<VideoFrameMetadata*> (device.findVariableOfClass (metadataClass));

    if (metadata == nullptr)
        return;

    // The 64-bit number is clamped before narrowing: anything above 2147483647 stays there instead
    // of wrapping, and a negative becomes 0.
    metadata->frameNumber.setValue ((juce::int32) juce::jlimit<juce::int64> (0, std::numeric_limits<juce::int32>::max(), frameNumber));
    metadata->projectionMatrix.setMatrix (projection);
    metadata->viewMatrix.setMatrix (view);
}

} // namespace palvo
