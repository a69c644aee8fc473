#include "PalvoSDK/Graphics/DepthRenderer.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"

namespace palvo
{

DepthRenderer::DepthRenderer() = default;
DepthRenderer::~DepthRenderer() = default;

Sampler2dDepthMap* DepthRenderer::renderDepthMap (zek::Object& scene, glm::vec2 size)
{
    const auto version = getSceneVersion (scene);
    auto& depthMap = getDepthMap();

    // Without a held image the pass runs whatever the version says: a scene whose version is -1
    // would otherwise match the "never rendered" frame number of a fresh or released renderer and
    // never be drawn.
    const bool changed = version != getLastRenderedFrame()
                         || (float) getWidth() != size.x || (float) getHeight() != size.y
                         || depthMap.getPixelBuffer() == nullptr;

    if (! rendering && changed)
    {
        const juce::ScopedValueSetter<bool> guard (rendering, true);
        auto& parameters = getFrameBufferParameters();

        if (parameters.renderTargets.getNumElements() == 0)
            parameters.addDepthRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::DepthPixelType::clamped24Bits,
                                             true, graphics::CubeFace::positiveX);

        setResolution ((int) size.x, (int) size.y);

        if (beginRendering())
        {
            getGraphicsContext()->clearDepth();
            getGraphicsRenderer()->clearHelpers();
            renderScene (scene);
            endRendering (version);
        }
    }

    return depthMap.getPixelBuffer() != nullptr ? &depthMap : nullptr;
}

} // namespace palvo
