/*
 * Overwrites the target with the fragment's colour, in the alpha form that the target stores.
 * apply inspects the frame buffer and records the form in a flag, and getFragmentShader picks one
 * of two member shaders by that flag. So apply has to run before getFragmentShader for each draw,
 * or the shader matches the previous target.
 */
#include "PalvoSDK/Graphics/BlendingMode/ReplaceBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/RenderTargetParameters.h"

#include "ReplaceBlendingModeTechnique.pglsl.h"

namespace palvo
{

namespace
{
    /** Whether the target of frameBuffer (null: the default one, taken as premultiplied) stores
        premultiplied colours, by the kind of its first render target, colour or depth alike. */
    bool storesPremultipliedColours (graphics::FrameBuffer* frameBuffer)
    {
        if (frameBuffer == nullptr)
            return true;

        // Checked before element 0 of the render target list is read; with no target the answer is
        // straight.
        if (frameBuffer->getNumRenderTargets() <= 0)
            return false;

        auto* first = frameBuffer->getParameters().renderTargets.getTypedElement (0);
        if (first == nullptr)
            return false;

        graphics::PixelBuffer* buffer = nullptr;

        // Each kind keeps its pixel buffer behind a different getter. Any other kind leaves buffer
        // null, which the return below turns into straight.
        switch ((int) first->targetType.getValue())
        {
            case graphics::RenderTargetType::pixel2dBuffer:   buffer = frameBuffer->getPixel2dBuffer (0); break;
            case graphics::RenderTargetType::cubeMap:         buffer = frameBuffer->getPixelCubeMapBuffer (0); break;
            default:                                          break;
        }

        return buffer != nullptr && buffer->isPremultipliedAlpha();
    }
}

ReplaceBlendingModeTechnique::ReplaceBlendingModeTechnique()
{
    straightShader.setParent (this);
    premultipliedShader.setParent (this);
}

ReplaceBlendingModeTechnique::~ReplaceBlendingModeTechnique() = default;

void ReplaceBlendingModeTechnique::apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer)
{
    // Kept in a member because getFragmentShader is not given the frame buffer.
    premultiply = storesPremultipliedColours (frameBuffer);
    context.disableBlending();
}

BlendFragmentShader* ReplaceBlendingModeTechnique::getFragmentShader()
{
    if (premultiply)
        return &premultipliedShader;

    return &straightShader;
}

PALVO_DEFINE_STATIC_CLASS (ReplaceBlendingModeTechnique)

ReplaceBlendingModeTechniqueClass::ReplaceBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ReplaceBlendingModeTechnique), { "BlendingModeTechnique", false })
{
}

} // namespace palvo
