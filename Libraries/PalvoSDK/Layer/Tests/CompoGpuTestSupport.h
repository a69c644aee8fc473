#pragma once

// For the tests that draw compositions on llvmpipe and read their pictures back: compositions made
// on the test's context, their picture of a frame, the one-step comparison of pixels, and where the
// default camera's perspective puts a quad of world points.

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo::layertest
{

using Pixel = std::array<juce::uint8, 4>;

class CompoGpuTest : public LayerGpuTest
{
protected:
    void TearDown() override
    {
        compos.clear();
        LayerGpuTest::TearDown();
    }

    /** A new compo of width × height over background, drawing on the test's context. */
    Compo& makeCompo (int width, int height, const glm::vec4& background)
    {
        compos.emplace_back (make<Compo> ("Compo"));
        auto& compo = *compos.back();
        compo.rasterizer.resolution.setSize (width, height);
        compo.background.red.setValue (background.r);
        compo.background.green.setValue (background.g);
        compo.background.blue.setValue (background.b);
        compo.background.alpha.setValue (background.a);
        compo.getFrameBufferRenderer().initialize (gpu->context.get(), &compo, "CompoPixel", false);
        compo.getFrameBufferRenderer().getGraphicsRenderer()->setStandardResources (resources.get());
        return compo;
    }

    /** The compo's picture this frame: generate, then its frame buffer's pixels, rows as stored. */
    std::vector<Pixel> render (Compo& compo, bool* produced = nullptr)
    {
        TextureGenerationResult result;
        const auto generated = compo.generate (result);

        if (produced != nullptr)
            *produced = generated && result.texture != nullptr;

        return readPixels (compo.getFrameBufferRenderer());
    }

    /** Each channel within one step. */
    static bool near (const Pixel& actual, const Pixel& expected)
    {
        for (size_t i = 0; i < 4; ++i)
            if (std::abs ((int) actual[i] - (int) expected[i]) > 1)
                return false;

        return true;
    }

    /** Where glm's perspective of the default frustum (60° vertical, near 0.1, far 100) and the
        look-at from the default camera's eye put the world points, in pixels of a width × height
        picture: x from the left, y from the bottom row as stored. */
    static std::vector<glm::vec2> projectThroughDefaultCamera (Compo& compo, const std::vector<glm::vec3>& points, int width, int height)
    {
        const auto world = compo.defaultCamera.getWorldMatrix();
        const auto eye = glm::vec3 (world * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
        const auto view = glm::lookAt (eye, glm::vec3 (0.0f), glm::vec3 (world[1]));
        const auto projection = glm::perspective (glm::radians (60.0f), (float) width / (float) height, 0.1f, 100.0f);
        std::vector<glm::vec2> projected;

        for (const auto& point : points)
        {
            const auto clip = projection * view * glm::vec4 (point, 1.0f);
            projected.push_back ({ (clip.x / clip.w * 0.5f + 0.5f) * (float) width, (clip.y / clip.w * 0.5f + 0.5f) * (float) height });
        }

        return projected;
    }

    /** The signed distance of p to the nearest edge of the convex quad of corners (in order, either
        winding): positive inside, negative outside. */
    static float insideQuadBy (const std::vector<glm::vec2>& corners, glm::vec2 p)
    {
        float nearest = std::numeric_limits<float>::max();
        float orientation = 0.0f;

        for (size_t i = 0; i < 4; ++i)
        {
            const auto a = corners[i], b = corners[(i + 1) % 4];
            const auto edge = b - a;
            orientation += edge.x * (corners[(i + 2) % 4].y - a.y) - edge.y * (corners[(i + 2) % 4].x - a.x);
        }

        for (size_t i = 0; i < 4; ++i)
        {
            const auto a = corners[i], b = corners[(i + 1) % 4];
            const auto edge = b - a;
            const auto cross = edge.x * (p.y - a.y) - edge.y * (p.x - a.x);
            nearest = std::min (nearest, (orientation > 0.0f ? cross : -cross) / glm::length (edge));
        }

        return nearest;
    }

    /** Expects the pixels more than a pixel inside the quad to be inside, those more than a pixel
        outside to be outside (±1 pixel at the edges); answers how many were inside. */
    static int expectQuadCovers (const std::vector<Pixel>& pixels, int width, int height, const std::vector<glm::vec2>& corners,
                                 const Pixel& inside, const Pixel& outside)
    {
        int covered = 0;

        for (int row = 0; row < height; ++row)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto distance = insideQuadBy (corners, { (float) x + 0.5f, (float) row + 0.5f });
                const auto& pixel = pixels[(size_t) (row * width + x)];

                if (distance > 1.0f)
                {
                    EXPECT_TRUE (near (pixel, inside)) << "inside at " << x << ", " << row;
                    ++covered;
                }
                else if (distance < -1.0f)
                {
                    EXPECT_TRUE (near (pixel, outside)) << "outside at " << x << ", " << row;
                }
            }
        }

        return covered;
    }

    std::vector<std::unique_ptr<Compo>> compos;
};

} // namespace palvo::layertest
