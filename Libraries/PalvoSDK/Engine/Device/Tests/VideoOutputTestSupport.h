#pragma once

// What the tests of the signal monitor and the video outputs draw with: the journalling graphics
// context of the SDK's tests, and a renderer that lists the textures it is asked to draw.

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Type/GraphicsRenderer.h"

#include <memory>
#include <vector>

namespace palvo::videooutputtest
{

using test::FakePixels;
using test::FakeFrameBuffer;
using test::JournalContext;

/** A renderer that draws nothing and lists each texture it is asked to draw, with the opacity and
    the gamma it had then. */
class ListingRenderer : public GraphicsRenderer
{
public:
    struct Draw
    {
        const Texture* texture;
        double opacity, gamma;
    };

    std::vector<Draw> draws;

    bool renderWithColor (const glm::vec4&) override            { return false; }
    void endDraw() override {}
    bool beginHelperDraw (const glm::vec4&) override            { return false; }
    void endHelperDraw() override {}
    void drawLine (const glm::vec3&, const glm::vec3&) override {}
    void drawPoint (const glm::vec3&, float) override {}
    void drawArc (const glm::vec3&, const glm::vec3&, const glm::vec3&, float, float) override {}
    void renderTexture (Texture* texture, double opacity) override  { draws.push_back ({ texture, opacity, getGamma() }); }
};

} // namespace palvo::videooutputtest
