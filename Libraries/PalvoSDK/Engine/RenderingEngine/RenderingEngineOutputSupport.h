#pragma once

#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include <glm/glm.hpp>

namespace palvo
{

/** The largest picture a window outputs: 32768 pixels a side and 2^30 pixels in all. */
constexpr int maxOutputSide = 32768;
constexpr juce::int64 maxOutputPixels = juce::int64 (1) << 30;

/** width x height scaled down, keeping its shape, to the output limits (fitSizeWithinLimits). */
inline glm::ivec2 fitToOutputLimits (int width, int height) noexcept
{
    return fitSizeWithinLimits ({ width, height }, { maxOutputSide, maxOutputSide }, maxOutputPixels);
}

/** Calls fn (VideoOutputDevice&) for each device of engine, in order, that is a video output,
    initialised and not muted; nothing without an engine. The list is walked by index, so a device
    removed meanwhile is never reached through a dangling position. Rendering thread. */
template <class Function>
void forEachOpenVideoOutput (Engine* engine, Function&& fn)
{
    if (engine == nullptr)
        return;

    for (int i = 0; i < engine->devices.getNumElements(); ++i)
        if (auto* device = dynamic_cast<VideoOutputDevice*> (engine->devices.getElement (i)))
            if (device->initialized.getValue() && ! device->mute.getValue())
                fn (*device);
}

/** When device declares a VideoFrameMetadata variable, writes the frame number and the matrices
    into it. */
void writeFrameMetadata (VideoOutputDevice& device, juce::int64 frameNumber, const glm::mat4& projection, const glm::mat4& view);

} // namespace palvo
