#pragma once

// What the tests of the signal monitor and the video outputs draw with: the journalling graphics
// context of the SDK's tests, and a renderer that lists the textures it is asked to draw.

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"

#include <memory>
#include <vector>

namespace palvo::videooutputtest
{

using test::FakePixels;
using test::FakeFrameBuffer;
using test::JournalContext;

/** A renderer that draws nothing and lists each texture it is asked to draw (a draw begun with its
    texture colorizer, which it refuses), with the opacity and the gamma it had then. Its rendering
    gamma can be set. */
class ListingRenderer : public DummyGraphicsRenderer
{
public:
    struct Draw
    {
        const Texture* texture;
        double opacity, gamma;
    };

    std::vector<Draw> draws;

    void setRenderingGamma (const graphics::GammaValue& gamma) override    { renderingGamma.setValue (gamma.getValue()); }

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        if (auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (shader))
            draws.push_back ({ colorizer->texture.get(), colorizer->opacity.getValue(), renderingGamma.getValue() });

        return false;
    }
};

} // namespace palvo::videooutputtest
