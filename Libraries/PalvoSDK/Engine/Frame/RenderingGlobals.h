#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <set>

namespace palvo
{

class FrameBufferRenderer;

/** A 4 by 4 single-precision matrix stored column after column (element [column * 4 + row]). */
using ColumnMajorMatrix4f = std::array<float, 16>;

/** Maps x and y from -1..1 to 0..1 with y reversed: x' = 0.5 x + 0.5, y' = 0.5 - 0.5 y. */
extern const ColumnMajorMatrix4f normalizedToTextureMatrix;
/** The inverse of normalizedToTextureMatrix: x = 2 x' - 1, y = 1 - 2 y'. */
extern const ColumnMajorMatrix4f textureToNormalizedMatrix;

/** The bounds of a perspective field-of-view angle in radians: one degree and 179 degrees. */
extern const double minimumFieldOfView;
extern const double maximumFieldOfView;

/** The names of the per-vertex attributes of geometries and particles. */
extern const char* const ageAttributeName;
extern const char* const bitangentAttributeName;
extern const char* const colorAttributeName;
extern const char* const lifeAttributeName;
extern const char* const maskAttributeName;
extern const char* const normalAttributeName;
extern const char* const positionAttributeName;
extern const char* const rotationAttributeName;
extern const char* const scaleAttributeName;
extern const char* const seedAttributeName;
extern const char* const tangentAttributeName;
extern const char* const texCoordAttributeName;
extern const char* const velocityAttributeName;

/** The lock the rendering service holds while it computes and renders each frame; it exists from
    the first call on, which the program makes before any other thread starts. */
juce::CriticalSection& getFrameLock() noexcept;

/** The frame-buffer renderers made on the rendering thread and still alive, empty at start: each
    adds itself when it is constructed there and removes itself when destroyed, on whatever thread,
    also while the program exits (the list lives until the process ends). Read or changed only under
    getLiveFrameBufferRenderersLock. */
std::set<FrameBufferRenderer*>& getLiveFrameBufferRenderers() noexcept;

/** The lock of getLiveFrameBufferRenderers: a renderer destroyed on another thread leaves the set
    while the rendering thread may be walking it. */
juce::CriticalSection& getLiveFrameBufferRenderersLock() noexcept;

} // namespace palvo
