/*
 * Turns draw requests into bound programs and draw calls on one graphics context. beginDraw
 * applies the blending technique and plugs in the colour shader; drawArrays, drawElements and
 * drawTransformFeedback then go through prepareDraw, which copies the stack tops into the globals,
 * hands the modifiers to the shader stages and ends in activateShaders. prepareDraw and endDraw
 * look the technique up again from the current blending mode, so that mode must stay the same from
 * beginDraw to endDraw. Pushes and pops have to balance, and helpers are recorded with the
 * matrices in force when they are added.
 */
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/PerContextObjectManagers.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/WindingOrder.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/IndexBufferType.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererVertexShader.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithGSVertexShader.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithoutGSVertexShader.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

namespace
{
    // The default light's direction: (-0.2, -0.3, -0.4) normalised.
    const glm::vec3 defaultLightDirection = glm::vec3 (-0.2f, -0.3f, -0.4f) / std::sqrt (0.29f);

    /** The buffer array a capture writes into, named by the feedback object's weak pointer; null
        once it is gone. */
    zek::Object* findFeedbackTarget (zek::Object& feedback)
    {
        auto* pointer = graphics::TransformFeedbackManager::getTargetPointer (feedback);
        return pointer != nullptr ? pointer->get() : nullptr;
    }
}

glm::mat4 ConcreteGraphicsRenderer::getWindowBaseMatrix() noexcept
{
    // glm takes these values column by column, so the last row here is the translation. The window
    // point (0.25, 0.25) becomes x = 2 * 0.25 - 1 = -0.5 and y = 1 - 2 * 0.25 = 0.5.
    return { 2.0f, 0.0f, 0.0f, 0.0f,
             0.0f, -2.0f, 0.0f, 0.0f,
             0.0f, 0.0f, 1.0f, 0.0f,
             -1.0f, 1.0f, 0.0f, 1.0f };
}

// Has to run on the thread whose standard resources the renderer should use, since they are looked
// up once, here. setStandardResources is the way to change them later.
ConcreteGraphicsRenderer::ConcreteGraphicsRenderer (graphics::GraphicsContext& context, bool preload)
    : graphicsContext (context),
      standardResources (getCurrentStandardResources()),
      globals (std::make_unique<GraphicsRendererGlobals>()),
      vertexShaderWithoutGS (std::make_unique<GraphicsRendererWithoutGSVertexShader>()),
      vertexShaderWithGS (std::make_unique<GraphicsRendererWithGSVertexShader>()),
      simple2dVertexShader (std::make_unique<Simple2dVertexShader>()),
      defaultLight (std::make_unique<DefaultLightShader>()),
      preloadOnly (preload)
{
    // The stacks keep their capacity: a frame of nested draws allocates nothing once warm.
    windowMatrices.reserve (16);
    modelMatrices.reserve (16);
    // These two bottom entries let the rest of the class call back() on both stacks without
    // testing for empty; the pop methods refuse to remove them.
    windowMatrices.push_back (getWindowBaseMatrix());
    modelMatrices.push_back (glm::mat4 (1.0f));
    globals->window.setMatrix (windowMatrices.back());
}

// Defined here and not in the header, where the types held by the unique pointers are only forward
// declared and could not be deleted.
ConcreteGraphicsRenderer::~ConcreteGraphicsRenderer() = default;

std::unique_ptr<ConcreteGraphicsRenderer> ConcreteGraphicsRenderer::create (graphics::GraphicsContext& context, bool preloadOnly)
{
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<ConcreteGraphicsRenderer> (new ConcreteGraphicsRenderer (context, preloadOnly));
}

//==============================================================================
void ConcreteGraphicsRenderer::setFrameBufferRenderer (FrameBufferRenderer* renderer)
{
    // The size is read at once because beginDraw refreshes it only when there is no frame-buffer
    // renderer. If the renderer's size or mipmap level changes while it stays set,
    // updateTargetResolution has to be called again.
    frameBufferRenderer = renderer;
    updateTargetResolution();
}

void ConcreteGraphicsRenderer::updateTargetResolution()
{
    int width = 0, height = 0;

    if (frameBufferRenderer != nullptr)
    {
        width = frameBufferRenderer->getWidth();
        height = frameBufferRenderer->getHeight();

        if (auto* frameBuffer = frameBufferRenderer->getFrameBuffer())
        {
            // A level beyond the width of an int would shift past the sign: such a level has no pixel.
            const auto level = frameBuffer->getMipmapLevel();

            if (level >= 31)
                width = height = 0;
            else if (level > 0)
            {
                // Each level halves both sides: 1024 x 768 at level 2 gives 256 x 192. Level 0
                // keeps the full size.
                width >>= level;
                height >>= level;
            }
        }
    }
    else
    {
        // The viewport can change between draws without the renderer being told, which is why
        // beginDraw comes back here for each draw that has a technique and no frame-buffer
        // renderer.
        const auto viewport = graphicsContext.getViewport();
        width = viewport.width;
        height = viewport.height;
    }

    globals->targetResolution.width.setValue (juce::jmax (0, width));
    globals->targetResolution.height.setValue (juce::jmax (0, height));
}

glm::ivec2 ConcreteGraphicsRenderer::getTargetResolution() const
{
    // Reads back what updateTargetResolution last published, so a viewport changed since then does
    // not show yet.
    return { (int) globals->targetResolution.width.getValue(), (int) globals->targetResolution.height.getValue() };
}

bool ConcreteGraphicsRenderer::areHelpersEnabled() const
{
    switch (helperRecording)
    {
        case HelperRecording::always:   return true;
        case HelperRecording::never:    return false;
        case HelperRecording::followRenderingService: break;
    }

    // Asked again at each call, on the calling thread, so the answer can change during the
    // renderer's life.
    return areHelpersRecordedOnThisThread();
}

Camera* ConcreteGraphicsRenderer::getCamera() const
{
    // Null when setCamera was given no camera, as enterHelperState does, even though a projection
    // and a view are set.
    return dynamic_cast<Camera*> (camera.get());
}

bool ConcreteGraphicsRenderer::isInsideCamera() const
{
    // The flag lives in the globals, so the shaders and the placement code here decide from the
    // same value.
    return globals->insideCamera.getValue();
}

glm::mat4 ConcreteGraphicsRenderer::getProjectionMatrix() const   { return globals->projection.getMatrix(); }
glm::mat4 ConcreteGraphicsRenderer::getViewMatrix() const         { return globals->view.getMatrix(); }

//==============================================================================
void ConcreteGraphicsRenderer::pushLights (const std::vector<LightShader*>& newLights)
{
    // Only the pointers are kept, so the lights must live until they are popped. popLights takes a
    // count, which should be the size of the list pushed here.
    lights.insert (lights.end(), newLights.begin(), newLights.end());
}

void ConcreteGraphicsRenderer::popLights (int count)
{
    // Popping more than was pushed is the caller's fault: the stack is emptied, no further.
    jassert (count >= 0 && (size_t) count <= lights.size());
    // The count is limited at both ends: with 3 lights, popping 5 removes 3 and popping -2 removes
    // none. Without the limit the unsigned subtraction would wrap round to a huge size.
    lights.resize (lights.size() - juce::jlimit ((size_t) 0, lights.size(), (size_t) juce::jmax (0, count)));
}

void ConcreteGraphicsRenderer::getLights (bool addDefault, std::vector<LightShader*>& result) const
{
    // Replaces whatever the caller's vector held. The pointers stay owned by others: the pushed
    // lights by their makers, the default light by this renderer.
    result = lights;

    if (addDefault && result.empty())
    {
        // Set again on each use, so a direction changed through an earlier result does not last.
        defaultLight->direction.setVector (defaultLightDirection);
        result.push_back (defaultLight.get());
    }
}

glm::mat4 ConcreteGraphicsRenderer::getModelViewProjectionWindowMatrix() const
{
    // Taking the base matrix off the left leaves the product of the pushed window matrices: a
    // stack top of W0 * A gives A. The result therefore differs from the globals'
    // modelViewProjectionWindow, which includes W0 and the depth offset.
    const auto window = glm::inverse (getWindowBaseMatrix()) * windowMatrices.back();

    // Outside a camera the projection, view and model matrices play no part, as placements then go
    // on the window stack.
    if (! isInsideCamera())
        return window;

    return window * getProjectionMatrix() * getViewMatrix() * modelMatrices.back();
}

void ConcreteGraphicsRenderer::pushDepthState (bool depthTest, bool depthWrite)
{
    DepthState saved;
    // One call both reads the state in force into saved and sets the new one, so popDepthState can
    // put back exactly what was there, even when it was set outside this class.
    graphicsContext.exchangeDepthState (saved.depthTest, saved.depthWrite, depthTest, depthWrite);
    depthStates.push_back (saved);
}

void ConcreteGraphicsRenderer::popDepthState()
{
    // An unbalanced pop is the caller's fault; the context keeps its state.
    jassert (! depthStates.empty());

    if (depthStates.empty())
        return;

    graphicsContext.setDepthState (depthStates.back().depthTest, depthStates.back().depthWrite);
    depthStates.pop_back();
}

const graphics::GammaValue& ConcreteGraphicsRenderer::getRenderingGamma() const
{
    // A reference into the globals, which follows later setRenderingGamma calls. To restore a
    // gamma afterwards, copy its value first.
    return globals->renderingGamma;
}

void ConcreteGraphicsRenderer::setRenderingGamma (const graphics::GammaValue& gamma)
{
    globals->renderingGamma.setValue (gamma.getValue());
}

void ConcreteGraphicsRenderer::pushBlendingMode (juce::int64 mode)
{
    // Pass-through is stored as normal blending, so findTechnique is not asked for it. The entry
    // is still pushed, which keeps the matching pop balanced.
    blendingModes.push_back ((juce::int32) (mode == passThroughBlending ? normalBlending : mode));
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
    // With nothing pushed a draw replaces what is in the target; it does not blend normally.
    return blendingModes.empty() ? (juce::int64) replaceBlending : (juce::int64) blendingModes.back();
}

void ConcreteGraphicsRenderer::pushVertexModifier (VertexModifier& modifier)
{
    // The pointer is read by each draw call and not by beginDraw, so a modifier pushed inside an
    // open draw still takes effect. It must stay alive until its pop.
    vertexModifiers.push_back (&modifier);
}

void ConcreteGraphicsRenderer::popVertexModifier()
{
    jassert (! vertexModifiers.empty());

    if (! vertexModifiers.empty())
        vertexModifiers.pop_back();
}

void ConcreteGraphicsRenderer::pushFragmentModifier (FragmentModifier& modifier)
{
    // Kept by pointer until the pop, like the vertex modifiers, but handed to the shader in the
    // order of the pushes, where the vertex list is reversed.
    fragmentModifiers.push_back (&modifier);
}

void ConcreteGraphicsRenderer::popFragmentModifier()
{
    jassert (! fragmentModifiers.empty());

    if (! fragmentModifiers.empty())
        fragmentModifiers.pop_back();
}

void ConcreteGraphicsRenderer::invertFrontFace()
{
    // The winding order is held by the context alone, with no stack behind it: a second call
    // undoes the first, and that is how a caller restores it.
    graphicsContext.setWindingOrder (graphicsContext.isWindingOrderClockwise() ? (int) graphics::WindingOrder::counterClockwise
                                                                               : (int) graphics::WindingOrder::clockwise);
}

bool ConcreteGraphicsRenderer::isFrontFaceClockwise() const
{
    return graphicsContext.isWindingOrderClockwise();
}

// Makes feedback the capture of the draws that follow. A false answer means nothing was pushed, so
// the caller must not pop.
bool ConcreteGraphicsRenderer::pushTransformFeedback (zek::Object& feedback, juce::int64 primitiveType)
{
    // The capture must not change under an open draw.
    if (drawing)
        return false;

    if (! transformFeedbacks.empty())
    {
        auto& outer = *transformFeedbacks.back().feedback;

        // Only a running capture (state 1) needs pausing; one not begun (0) or already paused (2)
        // can stay as it is. If the pause fails, the stack is left unchanged.
        if (graphicsContext.getTransformFeedbackState (outer) == 1 && ! graphicsContext.pauseTransformFeedback (outer))
            return false;
    }

    // Begun by the next program activation.
    transformFeedbacks.push_back ({ &feedback, primitiveType });
    return true;
}

void ConcreteGraphicsRenderer::popTransformFeedback()
{
    jassert (! transformFeedbacks.empty());   // a pop without its push

    if (transformFeedbacks.empty())
        return;

    auto& top = *transformFeedbacks.back().feedback;
    const auto state = graphicsContext.getTransformFeedbackState (top);

    // A capture in state 0 was pushed but never begun, because no program was activated under it,
    // so there is nothing to end.
    if (state == 1 || state == 2)
        graphicsContext.endTransformFeedback (top);

    // The enclosing capture stays paused until the next activation resumes it.
    transformFeedbacks.pop_back();
}

//==============================================================================
BlendingModeTechnique* ConcreteGraphicsRenderer::findTechnique() const
{
    return standardResources != nullptr ? standardResources->getBlendingModeTechnique ((int) getBlendingMode()) : nullptr;
}

// Opens a draw by one of two routes: through the blending technique of the current mode, or,
// without standard resources, by only noting the shader so that drawQuad can copy its texture. A
// false answer leaves the renderer as it was, and no endDraw should follow.
bool ConcreteGraphicsRenderer::beginDraw (FragmentColorShader* shader, graphics::GeometryShader* newGeometryShader)
{
    // Draws do not nest: a second begin is the caller's fault and is refused.
    jassert (! drawing);

    if (drawing || shader == nullptr)
        return false;

    auto* technique = findTechnique();

    if (technique == nullptr)
    {
        // Without standard resources (a renderer driven outside a rendering service) a texture quad
        // is still copied into the target; with them, a mode without technique draws nothing.
        if (standardResources != nullptr || dynamic_cast<TextureFragmentColorShader*> (shader) == nullptr)
            return false;

        // No technique is applied on this route. prepareDraw then finds no fragment shader and
        // answers false, which leaves drawQuad's copy as the one draw with an effect.
        drawing = true;
        drawShader = shader;
        geometryShader = newGeometryShader;
        return true;
    }

    auto* frameBuffer = frameBufferRenderer != nullptr ? frameBufferRenderer->getFrameBuffer() : nullptr;
    drawing = true;

    // With a frame-buffer renderer the resolution was already published when it was set; without
    // one the viewport may have moved since the last draw.
    if (frameBufferRenderer == nullptr)
        updateTargetResolution();

    technique->apply (graphicsContext, frameBuffer);

    if (auto* blendShader = technique->getFragmentShader())
    {
        // A depth-only pass writes no colour: the plain colorizer keeps its program small, unless
        // the colour shader writes the depth itself.
        FragmentColorShader* colour = shader;

        if (frameBufferRenderer != nullptr)
        {
            auto& targets = frameBufferRenderer->getFrameBufferParameters();
            auto* cls = shader->getClass();
            // A shader without class information counts as not writing its own depth.
            const bool customDepth = cls != nullptr && cls->getBooleanAttribute ("customFragDepth", false);

            if (targets.isDepthOnly() && ! customDepth)
                colour = &standardResources->getColorizer();
        }

        // The blend shader belongs to the technique and outlives this draw, so endDraw has to take
        // the colour shader out again.
        blendShader->colorShader.set (colour, false);
    }

    // Keeps the caller's own shader, even where the plain colorizer stands in for it in the blend
    // shader.
    drawShader = shader;
    geometryShader = newGeometryShader;
    return true;
}

void ConcreteGraphicsRenderer::endDraw()
{
    drawing = false;

    // Finds the technique that beginDraw applied only if the blending mode is the same again: a
    // mode pushed inside the draw must be popped before this call.
    if (auto* technique = findTechnique())
    {
        // Unplugged so that the technique's shader does not hold a pointer to a colour shader the
        // caller may destroy after the draw.
        if (auto* blendShader = technique->getFragmentShader())
            blendShader->colorShader.set (nullptr, false);

        technique->finish (graphicsContext);
    }

    drawShader = nullptr;
    geometryShader = nullptr;
}

//==============================================================================
bool ConcreteGraphicsRenderer::prepareDraw (Geometry* geometry)
{
    auto* technique = findTechnique();
    auto* fragment = technique != nullptr ? technique->getFragmentShader() : nullptr;

    // Also the way out when there are no standard resources or the mode has no technique; the draw
    // call then issues nothing.
    if (fragment == nullptr)
        return false;

    // Each advanceDepthOffset moves later draws a little towards the near plane.
    const auto offset = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, -2.5e-5f * (float) depthOffsetCount));
    // The offset stands to the right of the window matrix, so it adds to z in proportion to w and
    // comes out of the perspective division as a constant. Four advances over the bare base matrix
    // shift the depth by -0.0001, whatever the distance. The stack itself is not touched, so
    // offsets do not pile up from draw to draw.
    globals->window.setMatrix (windowMatrices.back() * offset);
    globals->model.setMatrix (modelMatrices.back());
    // Must follow the two writes above and come before activateShaders, which hands the globals to
    // the program.
    updateDerivedMatrices();

    fragmentModifierObjects.clear();
    for (auto* modifier : fragmentModifiers)
        fragmentModifierObjects.push_back (modifier);
    fragment->fragmentModifiers.set (fragmentModifierObjects, false);
    fragment->clampColor.setValue (clampColor);

    GraphicsRendererVertexShader& vertex = geometryShader != nullptr
        ? static_cast<GraphicsRendererVertexShader&> (*vertexShaderWithGS)
        : static_cast<GraphicsRendererVertexShader&> (*vertexShaderWithoutGS);
    // The stage is chosen by the geometry shader given to beginDraw, so it is the same for all the
    // draw calls between begin and end.
    vertex.geometry.set (geometry, false);

    // The shader applies its list in order, and the modifier pushed last is the innermost one: the
    // decorator nearest the drawn geometry pushes after those that wrap it. So the list runs from
    // the last pushed to the first, and a transform of a transform lands as its matrices compose.
    vertexModifierObjects.clear();
    for (auto it = vertexModifiers.rbegin(); it != vertexModifiers.rend(); ++it)
        vertexModifierObjects.push_back (*it);
    vertex.vertexModifiers.set (vertexModifierObjects, false);

    return activateShaders (vertex, geometryShader, fragment);
}

// Binds the program and steers the innermost capture around it: pause if running, bind, then begin
// or resume. When the capture's target buffer array is gone the draw goes to the screen stages as
// if no capture had been pushed.
bool ConcreteGraphicsRenderer::activateShaders (graphics::VertexShader& vertexShader, graphics::GeometryShader* geometry,
                                                graphics::FragmentShader* fragmentShader)
{
    zek::Object* feedback = nullptr;
    zek::Object* captureTarget = nullptr;
    juce::int64 primitiveType = 0;

    if (! transformFeedbacks.empty())
    {
        feedback = transformFeedbacks.back().feedback;
        primitiveType = transformFeedbacks.back().primitiveType;
        captureTarget = findFeedbackTarget (*feedback);

        // OpenGL refuses to change the program while a capture is running unpaused. If the bind
        // below then fails, the capture stays paused and the next successful activation resumes
        // it.
        if (captureTarget != nullptr && graphicsContext.getTransformFeedbackState (*feedback) == 1
             && ! graphicsContext.pauseTransformFeedback (*feedback))
            return false;
    }

    // While capturing, no fragment stage runs.
    if (! graphicsContext.useProgram (&vertexShader, geometry, captureTarget != nullptr ? nullptr : fragmentShader,
                                      captureTarget, globals.get()))
        return false;

    if (captureTarget == nullptr)
        return true;

    // Read again because the pause above may have changed it. The first draw under a capture finds
    // 0 and begins it; later ones find 2 and resume it.
    const auto state = graphicsContext.getTransformFeedbackState (*feedback);

    if (state == 0)
        // The context captures by geometry kind (points, lines, triangles), which the entry's
        // primitive type draws as.
        return graphicsContext.beginTransformFeedback (*feedback, (int) getGeometryType (primitiveType), true);

    if (state == 2)
        return graphicsContext.resumeTransformFeedback (*feedback);

    return true;
}

// Publishes the instance count, prepares the program, then draws. The count has to come first,
// since prepareDraw hands the globals to the program.
void ConcreteGraphicsRenderer::drawArrays (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive,
                                           int first, int count, int instances)
{
    globals->numRenderingInstances.setValue (instances);

    // The preload test comes second on purpose: the program is still bound, and so compiled,
    // before the draw is skipped.
    if (! prepareDraw (geometry) || preloadOnly)
        return;

    // With 0 or fewer instances neither branch runs: the program has been prepared but nothing is
    // drawn.
    if (instances == 1)
        graphicsContext.drawArrays (vertices, (int) primitive, first, count);
    else if (instances > 1)
        graphicsContext.drawArraysInstanced (vertices, (int) primitive, first, count, instances);
}

// Draws the whole index buffer; the count comes from its size in bytes. 48 bytes give 48 / 4 = 12
// indices, an incomplete last index is dropped, and the result is capped at the largest int the
// context call can take.
void ConcreteGraphicsRenderer::drawElements (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive,
                                             zek::Buffer& indices, int instances)
{
    globals->numRenderingInstances.setValue (instances);

    if (! prepareDraw (geometry) || preloadOnly)
        return;

    // 32-bit indices.
    const auto count = (int) juce::jmin<juce::uint64> (indices.getSize() / sizeof (juce::uint32),
                                                       (juce::uint64) std::numeric_limits<int>::max());

    if (instances == 1)
        graphicsContext.drawElements (vertices, (int) primitive, indices, count, graphics::IndexBufferType::uint32, 0);
    else if (instances > 1)
        graphicsContext.drawElementsInstanced (vertices, (int) primitive, indices, count, graphics::IndexBufferType::uint32, instances, 0);
}

void ConcreteGraphicsRenderer::drawTransformFeedback (Geometry* geometry, zek::Object& feedback, juce::int64 primitive,
                                                      int instances)
{
    globals->numRenderingInstances.setValue (instances);

    if (! prepareDraw (geometry) || preloadOnly)
        return;

    // No vertex count is passed: in OpenGL the feedback object itself knows how many vertices it
    // captured.
    if (instances == 1)
        graphicsContext.drawTransformFeedback (feedback, (int) primitive);
    else if (instances > 1)
        graphicsContext.drawTransformFeedbackInstanced (feedback, (int) primitive, instances);
}

// Runs shader over the standard grid outside the beginDraw and endDraw pair: no technique, no
// modifiers and no stack matrices are set up for it. Without standard resources there is no grid,
// so nothing happens.
void ConcreteGraphicsRenderer::drawFullFrame (graphics::FragmentShader& shader)
{
    if (standardResources == nullptr)
        return;

    // Blending is still off on return; a caller that needs it has to set it again.
    graphicsContext.disableBlending();

    // Published before the bind, which hands the globals to the program: set after it, a shader that
    // reads the count would see the previous draw's.
    globals->numRenderingInstances.setValue (1);

    if (! graphicsContext.useProgram (simple2dVertexShader.get(), nullptr, &shader, nullptr, globals.get()))
        return;

    auto& grid = standardResources->getGrid1();

    if (auto* first = grid.primitives.getTypedElement (0))
        graphicsContext.drawElements (grid.bufferArray, (int) first->type.getValue(), first->indexBuffer,
                                      (int) first->getNumIndices(), graphics::IndexBufferType::uint32, 0);
}

//==============================================================================
void ConcreteGraphicsRenderer::pushPlacement (const glm::mat4& placement)
{
    // popPlacement makes the same choice from the same flag, so the camera must not be entered or
    // left between the two, or the wrong stack would be popped.
    if (isInsideCamera())
        pushModelMatrix (placement);
    else
        pushWindowMatrix (placement);
}

void ConcreteGraphicsRenderer::popPlacement()
{
    if (isInsideCamera())
        popModelMatrix();
    else
        popWindowMatrix();
}

void ConcreteGraphicsRenderer::drawStandardGeometry (Geometry& geometry, juce::int64 kind, const glm::mat4* placement)
{
    if (placement != nullptr)
        pushPlacement (*placement);

    // The geometry receives this renderer to draw itself with, so the placement must be on its
    // stack before this line and stay there until it returns.
    geometry.draw (*this, kind, 1);

    if (placement != nullptr)
        popPlacement();
}

void ConcreteGraphicsRenderer::drawPoint (const glm::vec3& position, float size)
{
    if (standardResources == nullptr)
        return;

    const auto placement = glm::translate (glm::mat4 (1.0f), position);
    // A size that is not above 0 falls back to 1. The size is context state, so it is set back to
    // 1 below to keep it from reaching later draws.
    graphicsContext.setPointSize (size > 0.0f ? (double) size : 1.0);
    drawStandardGeometry (standardResources->getPoint(), graphics::GeometryType::points, &placement);
    graphicsContext.setPointSize (1.0);
}

void ConcreteGraphicsRenderer::drawDisc (const glm::vec3& centre, float radius)
{
    if (standardResources == nullptr)
        return;

    // Scales x and y by the radius, leaves z alone and moves the origin to the centre: with radius
    // 2 and centre (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
    const glm::mat4 placement (glm::vec4 (radius, 0.0f, 0.0f, 0.0f), glm::vec4 (0.0f, radius, 0.0f, 0.0f),
                               glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f), glm::vec4 (centre, 1.0f));
    drawStandardGeometry (standardResources->getPlainCircle(), graphics::GeometryType::triangles, &placement);
}

void ConcreteGraphicsRenderer::drawLine (const glm::vec3& from, const glm::vec3& to)
{
    if (standardResources == nullptr)
        return;

    // The x axis is mapped onto the line: x = 0 lands on from and x = 1 on to. From (1, 0, 0) to
    // (4, 2, 0) the first column is (3, 2, 0), and 1 * (3, 2, 0) + (1, 0, 0) gives (4, 2, 0).
    const glm::mat4 placement (glm::vec4 (to - from, 0.0f), glm::vec4 (0.0f, 1.0f, 0.0f, 0.0f),
                               glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f), glm::vec4 (from, 1.0f));
    graphicsContext.setLineSmoothing (false, false);
    drawStandardGeometry (standardResources->getUnitSegment(), graphics::GeometryType::lines, &placement);
    graphicsContext.setLineSmoothing (false, false);
}

void ConcreteGraphicsRenderer::drawTriangle (const glm::vec3& corner, const glm::vec3& edge1, const glm::vec3& edge2)
{
    // An edge of length 0 would put a zero column in the matrix, which updateDerivedMatrices could
    // not invert, and the triangle would have no area anyway.
    if (standardResources == nullptr || glm::length (edge1) == 0.0f || glm::length (edge2) == 0.0f)
        return;

    const glm::mat4 edges (glm::vec4 (edge1, 0.0f), glm::vec4 (edge2, 0.0f), glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f),
                           glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
    // The edges apply first, then the shift. With corner (1, 1, 0) and edges (2, 0, 0) and (0, 3,
    // 0), the local points (0, 0), (1, 0) and (0, 1) go to (1, 1, 0), (3, 1, 0) and (1, 4, 0).
    const auto placement = glm::translate (glm::mat4 (1.0f), corner) * edges;
    drawStandardGeometry (standardResources->getTriangle(), graphics::GeometryType::triangles, &placement);
}

// Draws the leading part of a ready-made strip, turned to the start angle and stretched over the
// two axes. One axis may be zero, both may not; a start angle beyond the end angle draws nothing.
void ConcreteGraphicsRenderer::drawArc (const glm::vec3& centre, const glm::vec3& xAxis, const glm::vec3& yAxis,
                                        float startAngle, float endAngle)
{
    if (standardResources == nullptr || (glm::length (xAxis) == 0.0f && glm::length (yAxis) == 0.0f)
         || startAngle > endAngle)
        return;

    auto& arc = standardResources->getArc();
    // The arc's local x goes to xAxis and its local z to yAxis; local y is the axis it turns
    // about.
    const glm::mat4 axes (glm::vec4 (xAxis, 0.0f), glm::vec4 (0.0f, 1.0f, 0.0f, 0.0f), glm::vec4 (yAxis, 0.0f),
                          glm::vec4 (centre, 1.0f));
    // glm::rotate multiplies on the right, so the turn happens before the axes stretch the arc.
    // With axes of unequal length the angles are thus those of the circle, not those seen on the
    // ellipse.
    const auto placement = glm::rotate (axes, startAngle, glm::vec3 (0.0f, 1.0f, 0.0f));

    pushVertexModifier (standardResources->getSphericalToCartesianVertexModifier());
    pushPlacement (placement);
    graphicsContext.setLineSmoothing (false, false);

    const auto n = (juce::uint32) arc.numVertices;
    // The n vertices stand for a full turn, so the angle's share of it gives the count: with n =
    // 100, a quarter turn draws 25. An angle beyond a full turn is held to n below.
    const auto u = (juce::uint32) ((endAngle - startAngle) / juce::MathConstants<float>::twoPi * (float) n);
    drawArrays (&arc, arc.bufferArray, graphics::PrimitiveType::lineStrip, 0, (int) std::min (u, n), 1);

    graphicsContext.setLineSmoothing (false, false);
    popPlacement();
    popVertexModifier();
}

// Draws the standard grid through the technique when there are resources; otherwise tries the
// texture copy that beginDraw's second route prepared.
void ConcreteGraphicsRenderer::drawQuad()
{
    if (drawing && standardResources != nullptr)
    {
        drawStandardGeometry (standardResources->getGrid1(), graphics::GeometryType::triangles, nullptr);
        return;
    }

    auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (drawShader);

    // Outside a draw there is nothing to do. drawShader is null then, and the cast above turns
    // that into a null colorizer.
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

    // Listed whether or not it was copied: a null texture, one without pixels or one below full
    // opacity is recorded with drawn left false.
    textureDraws.push_back (draw);
}

bool ConcreteGraphicsRenderer::copyIntoTarget (graphics::Pixel2dBuffer& pixels)
{
    if (targetFrameBuffer == nullptr)
        return false;

    // Wraps the texture's pixels in a temporary frame buffer so that they can be a copy source; it
    // is released as soon as the copy is issued.
    graphics::FrameBuffer* source = graphicsContext.createReferenceFrameBuffer (pixels, nullptr, nullptr, "Texture copy");

    if (source == nullptr)
        return false;

    // Stretched over the whole target, filtered.
    source->copyColorTo (0, *targetFrameBuffer, 0, true);
    graphicsContext.releaseFrameBuffer (source);
    return true;
}

void ConcreteGraphicsRenderer::beginGroup (int groupIndex, int numGroups)
{
    // Only the outermost group is published; inner ones just count. After beginGroup (1, 3) and a
    // nested beginGroup (0, 5), the shaders still see group 1 of 3 until both have ended.
    if (groupNesting++ == 0)
    {
        globals->numGroups.setValue (juce::jmax (0, numGroups));
        globals->currentGroup.setValue (juce::jmax (0, groupIndex));
    }
}

void ConcreteGraphicsRenderer::endGroup()
{
    // An end without its begin is the caller's fault; the count does not go below 0.
    jassert (groupNesting > 0);

    if (groupNesting > 0 && --groupNesting == 0)
    {
        globals->numGroups.setValue (0);
        globals->currentGroup.setValue (0);
    }
}

//==============================================================================
void ConcreteGraphicsRenderer::setCamera (const glm::mat4& projection, const glm::mat4& view, Camera* newCamera)
{
    // Replaces the camera in force, with no stack behind it: code that sets another one inside has
    // to put the first back itself. The insideCamera flag is separate and is changed by
    // enterCamera and leaveCamera.
    globals->projection.setMatrix (projection);
    globals->view.setMatrix (view);
    camera.set (newCamera, false);
}

// A flag and not a count: after two enters, a single leave is enough to be outside.
void ConcreteGraphicsRenderer::enterCamera()    { globals->insideCamera.setValue (true); }
void ConcreteGraphicsRenderer::leaveCamera()    { globals->insideCamera.setValue (false); }

void ConcreteGraphicsRenderer::pushModelMatrix (const glm::mat4& matrix)
{
    // The new matrix goes on the right, so it reaches the geometry first. With a shift by 1 pushed
    // and then a scale by 2, x = 3 becomes 6 and then 7.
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
    // The bottom W0 stays: popping it is an unbalanced caller.
    jassert (windowMatrices.size() > 1);

    if (windowMatrices.size() > 1)
        windowMatrices.pop_back();
}

// Recomputes in order of dependence: the single inverses, the two partial products, then the full
// product built from them. When only the model changed, for example, the window, view and
// projection results are kept, while inverseModel, the model-view pair and the full pair are
// redone.
void ConcreteGraphicsRenderer::updateDerivedMatrices()
{
    auto& g = *globals;
    const bool w = g.windowChanged, p = g.projectionChanged, v = g.viewChanged, m = g.modelChanged;

    if (w)
        g.inverseWindow.setMatrix (glm::inverse (g.window.getMatrix()));

    if (v)
        g.inverseView.setMatrix (glm::inverse (g.view.getMatrix()));

    if (m)
        g.inverseModel.setMatrix (glm::inverse (g.model.getMatrix()));

    if (v || m)
    {
        const auto modelView = g.view.getMatrix() * g.model.getMatrix();
        g.modelView.setMatrix (modelView);
        g.inverseModelView.setMatrix (glm::inverse (modelView));
    }

    if (p || w)
    {
        const auto projectionWindow = g.window.getMatrix() * g.projection.getMatrix();
        g.projectionWindow.setMatrix (projectionWindow);
        g.inverseProjectionWindow.setMatrix (glm::inverse (projectionWindow));
    }

    if (w || p || v || m)
    {
        // Reads the two products from the globals, so it must come after both blocks above; the
        // one whose inputs did not change still holds its earlier value.
        const auto all = g.projectionWindow.getMatrix() * g.modelView.getMatrix();
        g.modelViewProjectionWindow.setMatrix (all);
        g.inverseModelViewProjectionWindow.setMatrix (glm::inverse (all));
    }

    // Cleared last, so the next draw recomputes only what is set from now on.
    g.windowChanged = g.projectionChanged = g.viewChanged = g.modelChanged = false;
}

void ConcreteGraphicsRenderer::enterHelperState (const HelperState& state)
{
    // Multiplied onto the window matrix in force, so a recorded helper lands relative to where it
    // is drawn now.
    pushWindowMatrix (state.window);
    setCamera (state.projection, state.view, nullptr);
    // Pushed as it is, not through pushModelMatrix: the recorded matrix is already the whole
    // product of its stack and must not be multiplied by the current one.
    modelMatrices.push_back (state.model);

    if (state.insideCamera)
        enterCamera();
}

// Needs the same state that was entered, to know whether a camera was entered too. The projection
// and view set on entry remain, and the flag goes to false, not to its earlier value.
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

    // The base matrix is taken out because enterHelperState multiplies the state back onto a stack
    // that already starts with it; kept in, it would apply twice. With nothing pushed, the state
    // keeps its default window matrix.
    if (windowMatrices.size() > 1)
        state.window = glm::inverse (getWindowBaseMatrix()) * windowMatrices.back();

    state.projection = getProjectionMatrix();
    state.view = getViewMatrix();
    state.model = modelMatrices.back();
    state.insideCamera = isInsideCamera();
    return state;
}

void ConcreteGraphicsRenderer::addHelper (Element& element)
{
    if (! areHelpersEnabled())
        return;

    helpers.add (HelperRecord (element, getCurrentHelperState()));
    // Checked after the add, so the record that reaches the threshold is dropped with the others.
    // Passing true also resets the depth offset.
    checkHelperLeak (true);
}

void ConcreteGraphicsRenderer::addHelpersOf (HelpersHost* other)
{
    // A null host (a null texture) has no helpers to give; a renderer does not rebase its own.
    if (! areHelpersEnabled() || other == nullptr || other == this)
        return;

    // Marks where the appended records begin: with 5 helpers here and 3 taken over, only records 5
    // to 7 are rebased below.
    const auto first = helpers.size();
    helpers.appendFrom (other->getHelpers());

    const auto combined = getCurrentHelperState().getCombinedMatrix();

    for (auto i = first; i < helpers.size(); ++i)
    {
        auto state = helpers[i].getState();
        // The record's own window matrix applies first, then the placement in force here. Its
        // projection, view and model stay as recorded.
        state.window = combined * state.window;
        helpers[i].setState (state);
    }

    // False keeps the depth offset, so emptying the list here does not pull later draws back to
    // the depth of the first ones.
    checkHelperLeak (false);
}

void ConcreteGraphicsRenderer::clearHelpers()
{
    helpers.clear();
    // Offsets grow with each advanceDepthOffset call; starting again from 0 here keeps them from
    // adding up across clears.
    depthOffsetCount = 0;
}

void ConcreteGraphicsRenderer::checkHelperLeak (bool clearEverything)
{
    if (helpers.size() < helperLeakThreshold)
        return;

    zek::getCurrentExecutionContext().information ("ConcreteGraphicsRenderer::helper leak");

    if (clearEverything)
        clearHelpers();
    else
        helpers.clear();
}

} // namespace palvo
