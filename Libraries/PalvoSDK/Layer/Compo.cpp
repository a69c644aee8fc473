/*
 * Draws a composition's layers into a frame buffer and hands the picture on as a texture, together
 * with its depth map and camera matrices. Each frame, postUpdateContent settles the resolution,
 * the camera usage count and the view-projection matrix; produceTexture then asks renderFrame for
 * a picture. renderFrame compares the sum made by computeChangeCount with the one kept from the
 * last pass and keeps the old picture while they are equal. A loaded bake takes the place of that
 * rendering. Loading rewrites older States on a copy before the base class reads them.
 */
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Scene.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Geometry/Matrix3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "PalvoSDK/Type/Document.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cfloat>
#include <cmath>

namespace palvo
{

namespace
{
    /** What each light a composition counts adds to its change count. */
    constexpr juce::uint64 lightChangeCountStep = 166451;

    bool isActiveElement (const Element& element)
    {
        return element.activation.getValue() == zek::ActivationState::active;
    }

    /** Whether object inherits the registered class named name (false while none is registered). */
    bool isOfClassNamed (zek::Object& object, const char* name)
    {
        // The registry is asked on each call, so a class registered later is recognised from then
        // on.
        auto* cls = zek::findClass (name);
        auto* objectClass = object.getClass();
        return cls != nullptr && objectClass != nullptr && objectClass->inheritsFrom (cls);
    }

    /** The composition that encloses element: its owner when that is one, else its nearest ancestor
        that is one. */
    Compo* findEnclosingCompo (const zek::Object& object)
    {
        // The walk starts at the parent, so a compo never finds itself and the recursion in
        // getCurrentCamera only ever moves upwards.
        for (auto* above = object.getParent(); above != nullptr; above = above->getParent())
            if (auto* compo = dynamic_cast<Compo*> (above))
                return compo;

        return nullptr;
    }

    /** Moves by delta (never below 0) the count of the compositions using camera, outside the undo
        history of the camera's own space: a camera of another document records nothing there either. */
    void moveCameraUsage (Camera& camera, int delta)
    {
        const zek::VolatileTransactionScope scope (camera);
        auto& count = camera.numComposReferencingThisAsCurrentCamera;
        count.setValue (juce::jmax (0, count.getValue() + delta));
    }

    /** The light list of a composition or a scene, else null. */
    LightList* findLightList (Element& element)
    {
        if (auto* compo = dynamic_cast<Compo*> (&element))
            return &compo->getLightList();

        if (auto* scene = dynamic_cast<Scene*> (&element))
            return &scene->getLightList();

        return nullptr;
    }

    //==============================================================================
    // Older States.

    /** The owned-pointer State's object State, or null. */
    zek::StatePtr getPointedState (const zek::StatePtr& state)
    {
        // A missing State and one of another type both give null, so callers need a single test.
        if (state == nullptr || state->getType() != zek::State::Type::ownedPointer)
            return nullptr;

        return state->getOwnedState();
    }

    /** Dissolves the "Environment3d" tools of an older State: their lights go first into
        "renderables", their cameras become the compo's "cameras". */
    void dissolveEnvironmentTools (zek::State& state)
    {
        auto tools = state.findVariableValue ("tools");
        auto renderables = state.findVariableValue ("renderables");

        // Without a "renderables" list the lights would have nowhere to go, so the tools are then
        // left as they are.
        if (tools == nullptr || renderables == nullptr || renderables->getType() != zek::State::Type::variables)
            return;

        // Entries are removed inside the loop, so it runs from the end: taking out entry 2 leaves
        // entries 0 and 1 at their indices.
        for (int i = tools->getNumVariables(); --i >= 0;)
        {
            auto pointed = getPointedState (tools->getVariableValue (i));

            auto* expression = pointed != nullptr ? pointed->getClassExpression() : nullptr;

            // Only a plain class expression with exactly this name is dissolved; other tools stay
            // in the list.
            if (expression == nullptr || expression->getKind() != zek::ClassExpression::Kind::plain
                || expression->getName() != "Environment3d")
                continue;

            // Walking backwards while adding at the front keeps the order: lights A and B go in as
            // B, then A, and end up as A, B ahead of the old renderables.
            if (auto lights = pointed->findVariableValue ("lights"); lights != nullptr && lights->getType() == zek::State::Type::variables)
                for (int l = lights->getNumVariables(); --l >= 0;)
                    renderables->addVariable (lights->getVariableName (l), lights->getVariableValue (l), true);

            // The camera list moves as one variable, unlike the lights, which are merged entry by
            // entry into an existing list.
            if (auto cameras = pointed->findVariableValue ("cameras"); cameras != nullptr && cameras->getType() == zek::State::Type::variables)
                state.addVariable ("cameras", cameras);

            tools->removeVariable (i);
        }
    }

    /** Moves the sound tracks of an older State to the end of "renderables". */
    void moveSoundTracks (zek::State& state)
    {
        auto tracks = state.findVariableValue ("soundTracks");
        auto renderables = state.findVariableValue ("renderables");

        if (tracks == nullptr || renderables == nullptr || renderables->getType() != zek::State::Type::variables)
            return;

        // Forward order with adding at the end keeps the tracks in their old sequence, behind the
        // layers.
        for (int i = 0; i < tracks->getNumVariables(); ++i)
        {
            auto track = tracks->getVariableValue (i);

            // An entry that owns no object is not carried over.
            if (getPointedState (track) != nullptr)
                renderables->addVariable (tracks->getVariableName (i), track);
        }

        // Everything goes, including entries that were not moved, because loadVariable accepts
        // "soundTracks" silently only when the list is empty.
        while (tracks->getNumVariables() > 0)
            tracks->removeVariable (tracks->getNumVariables() - 1);
    }
}

//==============================================================================
Compo::Compo()
    : contentLayer (std::make_unique<LayerVectorScene>()),
      mappingCamera (std::make_unique<AffineCamera>())
{
    // The parent links let searches that climb through getParent, such as findEnclosingCompo,
    // reach this compo from its layers and cameras.
    rasterizer.setParent (this);
    background.setParent (this);
    currentCamera.setParent (this);
    cameras.setParent (this);
    defaultCamera.setParent (this);
    layers.setParent (this);
    contentLayer->setParent (this);
    viewProjectionMatrix.setParent (this);

    // The vector reports the changes of the cameras it holds.
    cameras.setFlag (zek::Object::propagateChildrenChanges, true);

    // The default camera looks at the origin from 3.5 metres, a little from above and the side.
    defaultCamera.placement.set (new TargetOrientationDistance3dPlacement ({ 0.0f, 0.0f, 0.0f }, 3.5,
                                                                           { -juce::MathConstants<float>::pi / 10.0f,
                                                                             juce::MathConstants<float>::pi / 10.0f, 0.0f }),
                                 false);

    // The frustum is made through its meta-class; if there is none, the default camera has no
    // frustum, which is why users of it test for null.
    if (auto* frustumClass = FieldOfViewPerspectiveFrustum::getStaticClass())
        defaultCamera.frustum.set (dynamic_cast<Frustum*> (frustumClass->createObject()), false);
}

Compo::~Compo()
{
    // Both are released in the body, while the other members still exist. Left to implicit
    // destruction, their turn would depend on the order of declaration in the class.
    frameBufferRenderer.releaseFrameBuffer();
    contentLayer.reset();
}

//==============================================================================
Camera& Compo::getCurrentCamera()
{
    // The first source that fits wins: the active element in currentCamera, then the enclosing
    // compo's camera if it may be inherited, then defaultCamera. An inactive target is passed over
    // as if none were set, and there is a camera to return in every case.
    if (auto* element = currentCamera.get(); element != nullptr && isActiveElement (*element))
    {
        if (auto* camera = dynamic_cast<Camera*> (element))
            return *camera;

        // An active target that is not a camera itself still defines a view, which mappingCamera
        // takes over.
        return lookThrough (*element);
    }

    // No scene target of this system supplies a camera: a texture layer holding the compo gives none.
    if (auto* enclosing = findEnclosingCompo (*this))
    {
        // The enclosing compo may in turn inherit from the one around it, so the camera can come
        // from several levels up.
        auto& inherited = enclosing->getCurrentCamera();

        if (inherited.canBeInherited())
            return inherited;
    }

    return defaultCamera;
}

// Copies the element's pose and frustum into mappingCamera and returns that one object. A
// reference from an earlier call therefore shows the newest element, and must not be kept as a
// snapshot.
Camera& Compo::lookThrough (Element& element)
{
    glm::mat4 matrix (1.0f);
    auto* frustum = getCameraPose (element, matrix);

    // The matrix placement is created on the first call and only rewritten by later ones.
    if (dynamic_cast<Matrix3dPlacement*> (mappingCamera->placement.get()) == nullptr)
        if (auto* placementClass = Matrix3dPlacement::getStaticClass())
            mappingCamera->placement.set (dynamic_cast<Placement3d*> (placementClass->createObject()), false);

    if (auto* placement = dynamic_cast<Matrix3dPlacement*> (mappingCamera->placement.get()))
        placement->setMatrix (matrix);

    if (frustum != nullptr)
    {
        auto* held = mappingCamera->frustum.get();

        // A held frustum of the same class just receives the new values; only a change of class
        // makes a new object, so repeated calls do not replace the frustum each time.
        if (held != nullptr && held->getClass() == frustum->getClass())
        {
            frustum->copyTo (*held);
        }
        else if (auto* frustumClass = frustum->getClass())
        {
            auto* copy = dynamic_cast<Frustum*> (frustumClass->createObject());

            // The values are copied before the camera receives the frustum, so it never holds one
            // with mere default values.
            if (copy != nullptr)
                frustum->copyTo (*copy);

            mappingCamera->frustum.set (copy, false);
        }
    }

    return *mappingCamera;
}

// Keeps the cameras' usage counts in step with currentCamera. cameraInUse remembers the target
// handled last, so repeated calls change nothing; a switch from camera A to camera B takes one
// from A's count and adds one to B's.
void Compo::updateCameraUsage()
{
    auto* target = currentCamera.get();

    if (target == cameraInUse.get())
        return;

    if (auto* previous = dynamic_cast<Camera*> (cameraInUse.get()))
        moveCameraUsage (*previous, -1);

    if (auto* next = dynamic_cast<Camera*> (target))
        moveCameraUsage (*next, 1);

    // Targets that are no cameras are remembered too, though not counted, so that the early return
    // works for them as well.
    cameraInUse.set (target, false);
}

// Pushes the shaders of the lights that reach this compo, its own first and then those of
// enclosing compos and scenes, and returns how many were pushed.
int Compo::applyLights (GraphicsRenderer& graphicsRenderer)
{
    int count = 0;

    // A shared element ends the climb, so lights around the place where it is held do not light
    // its content.
    for (Element* element = this; element != nullptr && dynamic_cast<SharedElement*> (element) == nullptr;
         element = element->getParentElement())
    {
        auto* list = findLightList (*element);

        if (list == nullptr)
            continue;

        for (const auto& [light, shader] : *list)
        {
            if (light == nullptr || shader == nullptr || ! isActiveElement (*light))
                continue;

            // A light of an outer compo with this scope lights that compo's own content and stops
            // at nested compos; for the compo that holds the light the scope makes no difference.
            if (element != this && light->visibilityScope.getValue() == LightVisibilityScope::compo)
                continue;

            graphicsRenderer.pushLights ({ shader });
            ++count;
        }
    }

    return count;
}

// The comparison is exact: with the alpha layer on, a background alpha of 0.999 already counts as
// translucent.
bool Compo::isOpaqueOutput() const
{
    return ! rasterizer.alphaLayer.getValue() || background.alpha.getValue() == 1.0;
}

bool Compo::fitsFrameBuffer (juce::String& message) const
{
    const auto resolution = getResolution();
    const auto largest = frameBufferRenderer.getLargestSide();

    // The finite test is needed for negative infinity, which would pass the size comparison. The
    // message is written only on failure, and a side equal to the limit still fits.
    if (std::isfinite (resolution.x) && std::isfinite (resolution.y) && resolution.x <= (float) largest && resolution.y <= (float) largest)
        return true;

    message = "The resolution of the compo (" + juce::String (resolution.x) + " x " + juce::String (resolution.y)
              + ") is beyond the largest frame buffer of the graphics card (" + juce::String (largest) + " x " + juce::String (largest) + ")";
    return false;
}

//==============================================================================
DepthMap* Compo::getDepthMap()
{
    auto& depthMap = frameBufferRenderer.getDepthMap();
    // The depth map object exists at all times, so it is handed out only when a frame buffer and
    // depth pixels stand behind it.
    return frameBufferRenderer.getFrameBuffer() != nullptr && depthMap.getPixelBuffer() != nullptr ? &depthMap : nullptr;
}

Box2d Compo::getContentBox() const
{
    const Box2d unit (Box2d::Initial::unit);

    // Without an alpha layer, or with any background alpha other than 0, the background covers the
    // whole canvas, so the layers' extent does not matter.
    if (! rasterizer.alphaLayer.getValue() || background.alpha.getValue() != 0.0)
        return unit;

    Box2d box (Box2d::Initial::empty);

    for (int i = 0; i < layers.getNumElements(); ++i)
        if (auto* layer = dynamic_cast<Layer*> (layers.getElement (i)); layer != nullptr && isActiveElement (*layer))
            box.addBox (layer->getBoundingBox());

    // No active layer, or only layers with empty boxes, gives the unit box and not an empty one.
    if (box.isEmpty())
        return unit;

    // Layers may reach past the canvas; only the part inside it counts as content.
    box.intersect (unit);
    return box;
}

bool Compo::produceTexture (TextureGenerationResult& result)
{
    // While a bake is loaded its root element supplies the texture and nothing is rendered here. A
    // root that generates no texture makes the call fail.
    if (auto* bake = getBakeRoot())
    {
        auto* generator = dynamic_cast<TextureGenerator*> (bake);
        return generator != nullptr && generator->generate (result);
    }

    auto& camera = getCurrentCamera();
    const auto projection = camera.getProjectionMatrix();

    // Two tests guard the drawing: this one goes by the frame number, the one inside renderFrame
    // by the change count.
    if (frameBufferRenderer.needsRendering (getFrameNumber()))
        renderFrame (camera);

    // The texture may be null; the result then carries the null and the call still returns true.
    auto* texture = frameBufferRenderer.getFirstOutputTexture();

    if (texture != nullptr)
        texture->ignoreGamma.setValue (graphics::isGammaIgnored (*this));

    result.texture = texture;
    result.depthMap = getDepthMap();
    result.setCamera (projection, camera.getViewMatrix(), camera.cameraId.getValue());
    return true;
}

void Compo::renderFrame (Camera& camera)
{
    // A resolution no frame buffer can hold is not cut down to one: nothing is drawn, and no
    // earlier picture stays shown (the status says why).
    if (juce::String message; ! fitsFrameBuffer (message))
    {
        frameBufferRenderer.releaseFrameBuffer();
        frameProfileRendered.setValue (false);
        return;
    }

    const auto colour = contentLayer->getBackgroundColor();
    // An alpha channel is requested only if the background is not fully opaque and the
    // rasterizer's alpha layer is on.
    const auto useAlpha = colour.a != 1.0f && rasterizer.alphaLayer.getValue();
    const auto useDepth = contentLayer->usesDepthBuffer();
    frameBufferRenderer.configure (rasterizer.quality, getResolution(), useAlpha, useDepth);
    frameBufferRenderer.setRenderingGamma (rasterizer.quality.gammaValue.getValue());

    // Taken once before drawing and handed to endRendering afterwards, so that a change made
    // during the draw gives a different sum next time and leads to a new picture.
    const auto changeCount = getChangeCount();

    // With a last count of 1200, a new count of 1200 keeps the picture and 1201 draws again. The
    // frame buffer is tested as well because after a release the numbers could match with no
    // picture left.
    if (frameBufferRenderer.getFrameBuffer() != nullptr && frameBufferRenderer.getLastRenderedFrame() == changeCount)
    {
        frameProfileRendered.setValue (false);
        return;
    }

    if (frameBufferRenderer.beginRendering())
    {
        frameBufferRenderer.bindAndClear ({ colour.r, colour.g, colour.b, colour.a }, true);

        auto* pipelineRenderer = PipelineRenderer::getCurrent();
        CompoLayerInterpreter interpreter (&rasterizer, pipelineRenderer, camera.acceptsTextureRenderers());

        // The pass ends also when a layer's draw throws, so that the next frame can begin one.
        struct PassEnd
        {
            ~PassEnd()      { renderer.endRendering (count); }
            FrameBufferRenderer& renderer;
            juce::int64 count;
        } passEnd { frameBufferRenderer, changeCount };

        camera.renderThroughCamera (*contentLayer, *frameBufferRenderer.getGraphicsRenderer(), interpreter);
    }

    // Readers of the depth map need the projection the depths were drawn with, and its inverse to
    // get back from depth to position.
    if (frameBufferRenderer.getDepthMap().getPixelBuffer() != nullptr)
    {
        const auto projection = camera.getProjectionMatrix();
        frameBufferRenderer.getDepthMap().projectionMatrix.setMatrix (projection);
        frameBufferRenderer.getDepthMap().inverseProjectionMatrix.setMatrix (glm::inverse (projection));
    }

    frameBufferRenderer.setSamplingParameters (rasterizer.quality.samplingParameters);
}

//==============================================================================
void Compo::postUpdateContent (FrameInformation& frame)
{
    BakableElement::postUpdateContent (frame);

    if (auto* frustum = defaultCamera.frustum.get(); frustum != nullptr && frustum->inheritedAspectRatio.isEnabled())
        frustum->updateAspectRatioFromCanvas();

    // A compo of no size that shows one generator takes that generator's resolution.
    const auto resolution = rasterizer.getResolution();

    // A single zero side is enough: 0 x 1080 with one active layer showing a 1920 x 1080 generator
    // becomes 1920 x 1080. Fractions are cut off, so 1280.5 gives 1280.
    if ((resolution.x == 0.0f || resolution.y == 0.0f) && layers.getNumElements() == 1)
    {
        auto* layer = dynamic_cast<TextureLayer*> (layers.getElement (0));
        auto* generator = layer != nullptr && isActiveElement (*layer) ? layer->getGenerator() : nullptr;

        if (generator != nullptr)
        {
            const auto adopted = generator->getResolution();
            // Adopting the size happens during a frame update and is no edit, hence the scope that
            // keeps it out of the undo history.
            const zek::VolatileTransactionScope scope (*this);
            rasterizer.resolution.setSize ((juce::int32) adopted.x, (juce::int32) adopted.y);
        }
    }

    updateCameraUsage();

    auto& camera = getCurrentCamera();
    // computeChangeCount adds this matrix's number of changes, so a moved camera leads to a new
    // picture.
    viewProjectionMatrix.setMatrix (camera.getProjectionMatrix() * camera.getViewMatrix());

    // The top compo starts the pre-pass with an identity matrix for the whole tree below it;
    // nested compos do not start one of their own.
    if (isTopOfDocument())
    {
        LayerPrePassElementVisitor visitor (glm::mat4 (1.0f));
        acceptElement (*this, visitor);
    }
}

bool Compo::preloadContent()
{
    // Without a graphics context the renderer is not initialised, yet the content still preloads.
    if (auto* context = getGraphicsContext())
        frameBufferRenderer.initialize (context, this, {}, false);

    // Counts the camera from loading on; unloadContent takes the count back.
    updateCameraUsage();
    const auto answer = BakableElement::preloadContent();

    // The next frame renders, whatever was rendered before.
    frameBufferRenderer.releaseFrameBuffer();
    return answer;
}

void Compo::unloadContent()
{
    BakableElement::unloadContent();
    frameBufferRenderer.releaseFrameBuffer();

    // Gives back the count taken by updateCameraUsage. Clearing cameraInUse afterwards matters: if
    // it kept the camera, the next preload would see no change and leave that camera uncounted.
    if (auto* camera = dynamic_cast<Camera*> (cameraInUse.get()))
        moveCameraUsage (*camera, -1);

    cameraInUse.set (nullptr, false);
}

bool Compo::isTopOfDocument() const
{
    auto* owner = getParent();

    if (owner == nullptr)
        return false;

    // A compo held directly by an object space is at the top.
    if (dynamic_cast<zek::ObjectSpace*> (owner) != nullptr)
        return true;

    // Otherwise the direct parent may be just the pointer or list that holds the compo, so the
    // pipeline or document marker is looked for one level further up.
    auto* ownerOfOwner = owner->getParent();
    return ownerOfOwner != nullptr
            && (dynamic_cast<Pipeline*> (ownerOfOwner) != nullptr || dynamic_cast<DocumentMarker*> (ownerOfOwner) != nullptr);
}

//==============================================================================
juce::int64 Compo::computeChangeCount()
{
    // The sum is unsigned because it may wrap around, which is defined for unsigned integers but
    // not for signed ones. Only equality with an earlier sum matters, not its size.
    auto count = (juce::uint64) baker.getNumChanges() + (juce::uint64) Element::computeChangeCount();

    if (auto* bake = getBakeRoot())
    {
        count += (juce::uint64) bake->getChangeCount();

        // The picture of a bake also depends on the playback position, so the transport's changes
        // count when there is a main animation.
        if (auto* transport = getMainAnimation (*this) != nullptr ? getCueTransport() : nullptr)
            count += (juce::uint64) transport->getNumChanges();
    }

    for (Element* element = this; element != nullptr; element = element->getParentElement())
    {
        // The climb through the enclosing compos ends at a shared element or a light. With no
        // currentCamera set, the sum then also leaves out the view-projection matrix and the
        // camera; with one set, the return at the end adds them.
        if (dynamic_cast<SharedElement*> (element) != nullptr || dynamic_cast<Light*> (element) != nullptr)
        {
            if (currentCamera.get() == nullptr)
                return (juce::int64) count;

            break;
        }

        auto* compo = dynamic_cast<Compo*> (element);

        if (compo == nullptr)
            continue;

        for (const auto& [light, shader] : compo->getLightList())
        {
            if (light == nullptr || ! isActiveElement (*light))
                continue;

            // Lights of outer compos count only if their scope includes sub-compos; this compo's
            // own active lights count with any scope.
            if (compo != this && light->visibilityScope.getValue() != LightVisibilityScope::compoAndSubCompos)
                continue;

            // A light whose count is being taken (a cycle through references) is not entered again.
            if (light->hasFlag (Element::reentrancyMark))
                continue;

            light->setFlag (Element::reentrancyMark, true);
            // The step makes a light's arrival or removal visible even if its own count is 0. Two
            // lights with counts 5 and 7 add 12 + 2 * 166451 = 332914.
            count += (juce::uint64) light->getChangeCount() + lightChangeCountStep;
            light->setFlag (Element::reentrancyMark, false);
        }

        // A compo of this class is the last one whose lights count. While no such class is
        // registered the test is false and the climb goes on.
        if (isOfClassNamed (*compo, "ProcessorCompo"))
            break;
    }

    return (juce::int64) (count + (juce::uint64) viewProjectionMatrix.getNumChanges()
                                 + (juce::uint64) getCurrentCamera().getChangeCount());
}

bool Compo::checkStatus (zek::SuccessStatus& status)
{
    // The size is checked first, since renderFrame draws nothing when it does not fit; this
    // message explains the missing picture.
    if (juce::String message; ! fitsFrameBuffer (message))
    {
        status.setError (message);
        return false;
    }

    auto& camera = getCurrentCamera();

    if (! camera.checkCamera (*this, status))
        return false;

    // The aspect ratio is compared for affine cameras only, as the frustum is read from them;
    // other cameras skip to the base check.
    auto* affine = dynamic_cast<AffineCamera*> (&camera);
    auto* frustum = affine != nullptr ? affine->frustum.get() : nullptr;

    if (frustum != nullptr && ! frustum->customAspectRatio.isEnabled() && frustum->getClass() != nullptr
        && frustum->getClass()->getClassExpressionText() != "AutoResolutionFrustum")
    {
        const auto resolution = getResolution();
        // The denominator is kept at 1 or more, so a compo of height 0 does not make a ratio over
        // zero.
        const zek::Rational compoRatio ((juce::int32) (juce::uint32) resolution.x,
                                        juce::jmax ((juce::int32) 1, (juce::int32) (juce::uint32) resolution.y));
        juce::int32 compoP = 0, compoQ = 1, cameraP = 0, cameraQ = 1;
        // Reduced terms can be compared directly: 1920 x 1080 and 1280 x 720 both give 16/9.
        compoRatio.getReduced (compoP, compoQ);

        if (auto* cameraRatio = frustum->customAspectRatio.getTypedValue())
            cameraRatio->getReduced (cameraP, cameraQ);

        bool has2d = false, has3d = false;

        if ((compoP != cameraP || compoQ != cameraQ))
        {
            // The kinds of content are collected only once the ratios differ, and the mismatch
            // matters only for 3D content: a purely 2D compo gets no warning.
            contentLayer->collectContentKinds (has2d, has3d);

            if (has3d)
            {
                status.setWarning ("The compo is using a camera (" + camera.getName() + ") with a different aspect ratio (aspect ratio of this compo "
                                   + juce::String (compoP) + "/" + juce::String (compoQ) + " camera aspect ratio "
                                   + juce::String (cameraP) + "/" + juce::String (cameraQ) + ")");
                // The warning ends the check with false, so the base class's check does not run
                // after it.
                return false;
            }
        }
    }

    return TextureGenerator::checkStatus (status);
}

bool Compo::isSubElementDisabled (const Element& sub) const
{
    // The bake replaces the live content, so its elements are disabled. The main animation is
    // exempt, as its transport is still needed for playback.
    if (isProxyInUse() && &sub != getMainAnimation (*this))
        return true;

    return MainAnimationElement::isSubElementDisabled (sub);
}

zek::Object* Compo::getIntensityVariable() const
{
    // The nearest texture layer above decides, even if its answer is null; layers further up are
    // not asked.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
        if (auto* layer = dynamic_cast<TextureLayer*> (above))
            return layer->getIntensityVariable();

    return nullptr;
}

CueTransport* Compo::getCueTransport() const
{
    auto* animation = getMainAnimation (*this);
    return animation != nullptr ? animation->getCueTransport() : nullptr;
}

//==============================================================================
bool Compo::load (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();

    // A State that is no list of variables has nothing to convert and goes straight to the base
    // class.
    if (stored == nullptr || stored->getType() != zek::State::Type::variables)
        return MainAnimationElement::load (importer);

    // The conversions work on a copy, with copies of the lists they change: the stored State may be
    // shared (a declared default, a document's cache).
    auto converted = zek::makeState (*stored);

    for (auto* name : { "tools", "renderables", "soundTracks" })
        if (const auto index = converted->indexOfVariable (name); index >= 0 && converted->getVariableValue (index) != nullptr)
            converted->setVariableValue (index, zek::makeState (*converted->getVariableValue (index)));

    // After both conversions "renderables" holds the environment lights, then the old layers, then
    // the sound tracks.
    dissolveEnvironmentTools (*converted);
    moveSoundTracks (*converted);

    // From here to popState the importer reads the converted copy, so the two calls must stay
    // paired.
    importer.pushState (converted);

    // The rasterizer has been stored under three names. The first one present wins, in this order,
    // and is read before the remaining variables.
    for (auto* name : { "rasterizer", "processor", "target" })
    {
        if (converted->findVariableValue (name) != nullptr)
        {
            importer.readObjectVariable (name, rasterizer);
            break;
        }
    }

    const auto answer = MainAnimationElement::load (importer);
    importer.popState();

    // A processor composition renders at its own size: an inherited resolution takes its stored one.
    auto& resolution = rasterizer.resolution;

    if (isOfClassNamed (*this, "ProcessorCompo") && resolution.preset.getValue() == imageResolutionPresets::inheritedResolution)
        resolution.setSize (resolution.width.getValue(), resolution.height.getValue());

    return answer;
}

bool Compo::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // load has already read the rasterizer under one of these names; answering true keeps the base
    // class from treating them as unknown.
    if (name == "target" || name == "processor" || name == "rasterizer")
        return true;

    // The sound tracks that load moved into the layers leave an empty list; one it could not move
    // (without "renderables") stays unknown, and is reported so.
    if (name == "soundTracks" && importer.getStateType() == zek::State::Type::variables && importer.getNumVariables() == 0)
        return true;

    return MainAnimationElement::loadVariable (importer, name);
}

zek::Object* Compo::findVariable (const juce::String& name) const
{
    // Older names still lead to today's members, so stored references to "processor" or
    // "renderables" resolve. The casts are needed because a const lookup returns a mutable object.
    if (name == "processor")
        return const_cast<CompoVideoRasterizer*> (&rasterizer);

    if (name == "renderables")
        return const_cast<zek::OwnedVector<Layer>*> (&layers);

    return MainAnimationElement::findVariable (name);
}

void Compo::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only width and height change the canvas; other settings of the rasterizer raise no canvas
    // signal.
    if (&variable == &rasterizer && (&changedObject == rasterizer.resolution.findVariable ("width")
                                     || &changedObject == rasterizer.resolution.findVariable ("height")))
        signalCanvasChanged();

    // A new baker or a new main animation can each put "frozen" out of step with the proxy, so
    // both set it again. This happens only in the rendering service or without an engine, and only
    // if the animation has such a variable.
    if (&variable == &baker || &variable == &mainAnimation)
    {
        if (auto* timeline = dynamic_cast<zek::Boolean*> (mainAnimation.get() != nullptr ? mainAnimation.get()->findVariable ("frozen") : nullptr);
            timeline != nullptr && (isRunningInRenderingService() || getEngine() == nullptr))
            timeline->setValue (isProxyInUse());
    }

    if (&variable == &baker)
    {
        // A baker that arrives late catches up with the state the compo is already in, in the
        // usual order: preload when loaded, then activate when active.
        if (auto* held = baker.get())
        {
            if (isLoaded())
                held->preloadProxy();

            if (isActive())
                held->activateProxy();

            held->setFlag (zek::Object::propagateChildrenChanges, true);
        }

        // The flag is set on the pointer as well as on the baker it holds, so that a change inside
        // the baker, such as useProxy, climbs through both and arrives here.
        baker.setFlag (zek::Object::propagateChildrenChanges, true);
        // isSubElementDisabled and isVariableEditable both depend on isProxyInUse, so their
        // effects are worked out anew after a change of the baker.
        refreshSubElementsLoadingState();
        propagateEditability();
    }

    MainAnimationElement::variableChanged (variable, changedObject);
}

bool Compo::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &background || &variable == &rasterizer || &variable == &currentCamera || &variable == &tools)
    {
        // The dependencies are declared before any return, so editability is asked again when the
        // baker is replaced or its useProxy switches. Without a baker only the pointer can be
        // declared.
        declarator.declareDependency (const_cast<zek::OwnedPointer<CompoBaker>&> (baker));

        if (auto* held = baker.get())
            declarator.declareDependency (held->useProxy);

        // These variables would alter the live picture only, so they are locked while the bake
        // stands in for it.
        if (isProxyInUse())
            return false;
    }

    return MainAnimationElement::isVariableEditable (variable, declarator);
}

// The table below repeats the default camera placement set in the constructor (pi / 10 = 0.31416,
// distance 3.5), so the two must change together. "processor" and "renderables" are not in it:
// findVariable answers those names.
PALVO_DEFINE_STATIC_CLASS (Compo)

CompoClass::CompoClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (Compo, rasterizer, "CompoVideoRasterizer", false),
                      ZEK_VARIABLE (Compo, background, "ColorWithAlpha", false,
                                    { { "default", "{red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0}" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Compo, currentCamera, "ElementWithMappingWeakPointer", false, { { "textWhenEmpty", "\"< Inherited >\"" } }),
                      ZEK_VARIABLE (Compo, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Compo, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (Compo, defaultCamera, "AffineCamera", false,
                                    { { "default", "{placement = => 'TargetOrientationDistance3dPlacement {orientation = {x = -0.3141592653589793, "
                                                   "y = 0.3141592653589793, z = 0.0}, distance = 3.5}}" },
                                      { "advanced", "true" }, { "visible", "false" } }),
                      ZEK_VARIABLE (Compo, layers, "OwnedVector(Layer)", false),
                      ZEK_VARIABLE (Compo, baker, "OwnedPointer(CompoBaker)", false,
                                    { { "advanced", "true" }, { "displayInParameters", "false" } }) } })
{
}

} // namespace palvo
