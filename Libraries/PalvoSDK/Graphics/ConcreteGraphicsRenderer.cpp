#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"
#include "PalvoSDK/Layer/LightShader.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

ConcreteGraphicsRenderer::ConcreteGraphicsRenderer (graphics::GraphicsContext& graphicsContext, bool recordHelpers)
    : context (graphicsContext), helpersEnabled (recordHelpers),
      windowMatrices { glm::mat4 (1.0f) }, modelMatrices { glm::mat4 (1.0f) },
      defaultLight (std::make_unique<DefaultLightShader>())
{
    const auto direction = glm::normalize (glm::vec3 (-0.2f, -0.3f, -0.4f));
    defaultLight->direction.setVector (direction, zek::Notify::no);
}

ConcreteGraphicsRenderer::~ConcreteGraphicsRenderer() = default;

std::unique_ptr<ConcreteGraphicsRenderer> ConcreteGraphicsRenderer::create (graphics::GraphicsContext& context, bool helpersEnabled)
{
    return std::unique_ptr<ConcreteGraphicsRenderer> (new ConcreteGraphicsRenderer (context, helpersEnabled));
}

glm::ivec2 ConcreteGraphicsRenderer::getTargetResolution() const
{
    if (targetFrameBuffer != nullptr)
    {
        auto& parameters = targetFrameBuffer->getParameters();
        return { (int) parameters.width.getValue(), (int) parameters.height.getValue() };
    }

    return { 0, 0 };
}

//==============================================================================
void ConcreteGraphicsRenderer::pushLights (const std::vector<LightShader*>& newLights)
{
    lights.insert (lights.end(), newLights.begin(), newLights.end());
}

void ConcreteGraphicsRenderer::popLights (int count)
{
    // Popping more than was pushed is the caller's fault: the stack is emptied, no further.
    jassert (count >= 0 && (size_t) count <= lights.size());
    lights.resize (lights.size() - juce::jlimit ((size_t) 0, lights.size(), (size_t) juce::jmax (0, count)));
}

void ConcreteGraphicsRenderer::getLights (bool addDefault, std::vector<LightShader*>& result) const
{
    result = lights;

    if (addDefault && result.empty())
        result.push_back (defaultLight.get());
}

glm::mat4 ConcreteGraphicsRenderer::getModelViewProjectionWindowMatrix() const
{
    const auto window = glm::inverse (windowMatrices.front()) * windowMatrices.back();
    return insideCamera ? window * projectionMatrix * viewMatrix * modelMatrices.back() : window;
}

void ConcreteGraphicsRenderer::setRenderingGamma (const graphics::GammaValue& gamma)
{
    renderingGamma.setValue (gamma.getValue(), zek::Notify::no);
}

void ConcreteGraphicsRenderer::pushBlendingMode (juce::int64 mode)
{
    blendingModes.push_back (mode == passThroughBlending ? (juce::int64) normalBlending : mode);
}

void ConcreteGraphicsRenderer::popBlendingMode()
{
    // An unbalanced pop is the caller's fault; the empty stack stays empty.
    jassert (! blendingModes.empty());

    if (! blendingModes.empty())
        blendingModes.pop_back();
}

juce::int64 ConcreteGraphicsRenderer::getBlendingMode() const
{
    return blendingModes.empty() ? (juce::int64) replaceBlending : blendingModes.back();
}

//==============================================================================
bool ConcreteGraphicsRenderer::beginDraw (FragmentColorShader* shader, graphics::GeometryShader*)
{
    // Draws do not nest: a second begin is the caller's fault and is refused.
    jassert (! drawing);

    if (drawing || shader == nullptr)
        return false;

    // Only a texture quad can be drawn before the draw path exists; everything else is refused.
    if (dynamic_cast<TextureFragmentColorShader*> (shader) == nullptr)
        return false;

    drawing = true;
    drawShader = shader;
    return true;
}

void ConcreteGraphicsRenderer::endDraw()
{
    drawing = false;
    drawShader = nullptr;
}

void ConcreteGraphicsRenderer::drawQuad()
{
    auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (drawShader);

    if (! drawing || colorizer == nullptr)
        return;

    auto* texture = colorizer->texture.get();
    const auto opacity = colorizer->opacity.getValue();
    TextureDraw draw { texture, opacity, false };

    if (texture != nullptr)
    {
        // Without blending, a copy shows the texture only when it is opaque over what was there.
        if (auto* pixels = findTexturePixels (*texture); pixels != nullptr && opacity >= 1.0)
            draw.drawn = copyIntoTarget (*pixels);
    }

    textureDraws.push_back (draw);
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

void ConcreteGraphicsRenderer::beginGroup (int index, int count)
{
    if (groupNesting++ == 0)
    {
        groupIndex = index;
        numGroups = count;
    }
}

void ConcreteGraphicsRenderer::endGroup()
{
    jassert (groupNesting > 0);

    if (groupNesting > 0 && --groupNesting == 0)
        groupIndex = numGroups = 0;
}

//==============================================================================
void ConcreteGraphicsRenderer::setCamera (const glm::mat4& projection, const glm::mat4& view, Camera* newCamera)
{
    projectionMatrix = projection;
    viewMatrix = view;
    camera = newCamera;
}

void ConcreteGraphicsRenderer::pushModelMatrix (const glm::mat4& matrix)
{
    modelMatrices.push_back (modelMatrices.back() * matrix);
}

void ConcreteGraphicsRenderer::popModelMatrix()
{
    // The bottom identity stays: popping it is an unbalanced caller.
    jassert (modelMatrices.size() > 1);

    if (modelMatrices.size() > 1)
        modelMatrices.pop_back();
}

void ConcreteGraphicsRenderer::pushWindowMatrix (const glm::mat4& matrix)
{
    windowMatrices.push_back (windowMatrices.back() * matrix);
}

void ConcreteGraphicsRenderer::popWindowMatrix()
{
    jassert (windowMatrices.size() > 1);

    if (windowMatrices.size() > 1)
        windowMatrices.pop_back();
}

void ConcreteGraphicsRenderer::enterHelperState (const HelperState& state)
{
    pushWindowMatrix (state.window);
    setCamera (state.projection, state.view, nullptr);
    modelMatrices.push_back (state.model);

    if (state.insideCamera)
        enterCamera();
}

void ConcreteGraphicsRenderer::leaveHelperState (const HelperState& state)
{
    if (state.insideCamera)
        leaveCamera();

    popModelMatrix();
    popWindowMatrix();
}

HelperState ConcreteGraphicsRenderer::getCurrentHelperState() const
{
    HelperState state;

    if (windowMatrices.size() > 1)
        state.window = glm::inverse (windowMatrices.front()) * windowMatrices.back();

    state.projection = projectionMatrix;
    state.view = viewMatrix;
    state.model = modelMatrices.back();
    state.insideCamera = insideCamera;
    return state;
}

void ConcreteGraphicsRenderer::addHelper (Element& element)
{
    if (! helpersEnabled)
        return;

    helpers.add (HelperRecord (element, getCurrentHelperState()));
    checkHelperLeak();
}

void ConcreteGraphicsRenderer::addHelpersOf (HelpersHost* other)
{
    // A null host (a null texture) has no helpers to give.
    if (! helpersEnabled || other == nullptr || other == this)
        return;

    const auto first = helpers.size();
    helpers.appendFrom (other->getHelpers());

    const auto combined = getCurrentHelperState().getCombinedMatrix();

    for (auto i = first; i < helpers.size(); ++i)
    {
        auto state = helpers[i].getState();
        state.window = combined * state.window;
        helpers[i].setState (state);
    }

    checkHelperLeak();
}

void ConcreteGraphicsRenderer::clearHelpers()
{
    helpers.clear();
    depthOffsetCount = 0;
}

void ConcreteGraphicsRenderer::checkHelperLeak()
{
    if (helpers.size() < helperLeakThreshold)
        return;

    zek::getCurrentExecutionContext().error ("ConcreteGraphicsRenderer::helper leak");
    helpers.clear();
}

} // namespace palvo
