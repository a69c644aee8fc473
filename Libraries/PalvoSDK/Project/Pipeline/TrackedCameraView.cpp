/*
 * Finds the tracker behind a camera's placement, and computes the tracker's pose and a projection
 * widened about the picture's centre.
 */
#include "PalvoSDK/Project/Pipeline/TrackedCameraView.h"

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "Zek/Core/ObjectCast.h"

#include <cmath>

namespace palvo
{

Tracker* findLinkedTracker (Camera& camera)
{
    auto* placement = camera.placement.get();

    if (placement == nullptr || placement->getClassName() != pluginClassNames::linkToTracker3dPlacement)
        return nullptr;

    // A missing variable, one of another type and an empty link all end as null, since
    // dynamic_cast passes null through.
    auto* link = dynamic_cast<zek::ObjectWeakPointer*> (placement->findVariable ("tracker"));
    return link != nullptr ? dynamic_cast<Tracker*> (link->get()) : nullptr;
}

glm::mat4 computeTrackerPose (Tracker& tracker)
{
    // The correction stands on the right, so it applies in the tracker's own axes; swapped, it
    // would act in world axes.
    return tracker.getWorldMatrix() * tracker.getCorrectionMatrix();
}

glm::mat4 applyOversizeFactor (const glm::mat4& projection, double factor)
{
    // The negated comparison also catches NaN, which factor <= 0.0 would let through.
    if (factor == 1.0 || ! (factor > 0.0) || ! std::isfinite (factor))
        return projection;

    // Texture coordinates (origin top left, v downwards) to normalised device coordinates and back.
    static const glm::mat4 textureToDevice { 2.0f, 0.0f, 0.0f, 0.0f,
                                             0.0f, -2.0f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 1.0f, 0.0f,
                                             -1.0f, 1.0f, 0.0f, 1.0f };
    static const glm::mat4 deviceToTexture { 0.5f, 0.0f, 0.0f, 0.0f,
                                             0.0f, -0.5f, 0.0f, 0.0f,
                                             0.0f, 0.0f, 1.0f, 0.0f,
                                             0.5f, 0.5f, 0.0f, 1.0f };

    auto device = textureToDevice * projection;
    // Only the scales are divided, so an off-centre shift in the third column survives. With
    // projection[0][0] = 0.4, projection[0][3] = 0 and factor 1.25, 0.8 becomes 0.64 here and 0.32
    // in texture space.
    device[0][0] /= (float) factor;
    device[1][1] /= (float) factor;
    return deviceToTexture * device;
}

} // namespace palvo
