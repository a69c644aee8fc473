#pragma once

#include <glm/mat4x4.hpp>

namespace palvo
{

class Camera;
class Tracker;

/** The tracker a camera's placement links it to (a "LinkToTracker3dPlacement" whose `tracker` is set),
    or null. */
Tracker* findLinkedTracker (Camera& camera);

/** Where tracker is now, without the delay of the camera data: its tracking system's world matrix,
    its placement, then its correction (moved by `correctionPosition`, then turned by
    `correctionOrientation`). */
glm::mat4 computeTrackerPose (Tracker& tracker);

/** projection (to texture space) widened by factor about the picture's centre: the x and y scales,
    taken in normalised device coordinates, divided by factor. Unchanged when factor is 1, and when it
    is not a positive finite number: an oversize set below -100 % by code would shrink the picture to
    nothing or mirror it. */
glm::mat4 applyOversizeFactor (const glm::mat4& projection, double factor);

} // namespace palvo
