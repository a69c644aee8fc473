#include "PalvoSDK/Graphics/GraphicsRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"

namespace palvo
{

ConcreteGraphicsRenderer::ConcreteGraphicsRenderer (graphics::GraphicsContext& graphicsContext, bool drawHelpers)
    : context (graphicsContext), helpersWanted (drawHelpers)
{
}

bool ConcreteGraphicsRenderer::renderWithColor (const glm::vec4&)    { return false; }
void ConcreteGraphicsRenderer::endDraw() {}
bool ConcreteGraphicsRenderer::beginHelperDraw (const glm::vec4&)    { return false; }
void ConcreteGraphicsRenderer::endHelperDraw() {}
void ConcreteGraphicsRenderer::drawLine (const glm::vec3&, const glm::vec3&) {}
void ConcreteGraphicsRenderer::drawPoint (const glm::vec3&, float) {}
void ConcreteGraphicsRenderer::drawArc (const glm::vec3&, const glm::vec3&, const glm::vec3&, float, float) {}

void ConcreteGraphicsRenderer::clearHelpers()
{
    helpers.clear();
}

void ConcreteGraphicsRenderer::renderTexture (Texture* texture, double opacity)
{
    TextureDraw draw { texture, opacity, false };

    if (texture != nullptr)
    {
        // Without blending, a copy shows the texture only when it is opaque over what was there.
        if (auto* pixels = findTexturePixels (*texture); pixels != nullptr && opacity >= 1.0)
            draw.drawn = copyIntoTarget (*pixels);
    }

    textureDraws.push_back (draw);

    if (texture != nullptr && helpersWanted)
        helpers.insert (helpers.end(), texture->getHelpers().begin(), texture->getHelpers().end());
}

bool ConcreteGraphicsRenderer::copyIntoTarget (graphics::Pixel2dBuffer& pixels)
{
    if (targetFrameBuffer == nullptr)
        return false;

    graphics::FrameBuffer* source = context.createReferenceFrameBuffer (pixels, nullptr, nullptr, "Texture copy");

    if (source == nullptr)
        return false;

    // Stretched over the whole target, filtered.
    source->copyColorTo (0, *targetFrameBuffer, 0, true);
    context.releaseFrameBuffer (source);
    return true;
}

std::unique_ptr<ConcreteGraphicsRenderer> ConcreteGraphicsRenderer::create (graphics::GraphicsContext& context, bool drawHelpers)
{
    return std::unique_ptr<ConcreteGraphicsRenderer> (new ConcreteGraphicsRenderer (context, drawHelpers));
}

} // namespace palvo
