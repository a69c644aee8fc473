#pragma once

#include "PalvoSDK/Graphics/FloatSegment3d.h"

#include <glm/geometric.hpp>

#include <random>
#include <vector>

namespace zek::benchmarks
{

/** Lines around the unit sphere at the origin: through its centre, grazing it (0.9 to 1.1 from the
    centre, half of them missing), missing it (1.5 to 3 from the centre), and from inside. */
enum class SphereRayShape { throughCentre, grazing, missing, fromInside };

/** count unit-length segments of one shape, the same for the same seed. */
inline std::vector<palvo::FloatSegment3d> makeSphereRays (SphereRayShape shape, int count, unsigned seed)
{
    std::mt19937 random (seed + (unsigned) shape);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);

    const auto randomDirection = [&]
    {
        for (;;)
        {
            const glm::vec3 v (unit (random), unit (random), unit (random));
            const auto l = glm::length (v);

            if (l > 0.1f && l <= 1.0f)
                return v / l;
        }
    };

    std::vector<palvo::FloatSegment3d> rays;
    rays.reserve ((size_t) count);

    while ((int) rays.size() < count)
    {
        const auto direction = randomDirection();

        // A unit vector across the direction, for lines at a given distance from the centre.
        auto across = glm::cross (direction, randomDirection());

        if (glm::length (across) < 0.1f)
            continue;

        across = glm::normalize (across);
        glm::vec3 start;

        switch (shape)
        {
            case SphereRayShape::throughCentre: start = -5.0f * direction + 0.05f * unit (random) * across; break;
            case SphereRayShape::grazing:       start = -5.0f * direction + (1.0f + 0.1f * unit (random)) * across; break;
            case SphereRayShape::missing:       start = -5.0f * direction + (2.25f + 0.75f * unit (random)) * across; break;
            case SphereRayShape::fromInside:    start = 0.8f * unit (random) * randomDirection(); break;
        }

        rays.push_back ({ start, start + direction });
    }

    return rays;
}

} // namespace zek::benchmarks
