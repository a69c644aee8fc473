#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/BakableElement.h"
#include "PalvoSDK/Layer/CompoBaker.h"
#include "PalvoSDK/Layer/ElementWithMappingWeakPointer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <memory>

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/**
    A composition: the texture generator that composites `layers`. Each frame whoever needs its
    picture calls generate; it renders at most once a frame and only when its change count moved:
    its frame-buffer renderer is configured from its `rasterizer` (resolution, quality, gamma; alpha
    while `alphaLayer` is on and `background` is not opaque; depth when a layer uses it), cleared to
    `background`, and its current camera renders the layers with a CompoLayerInterpreter. The first
    output texture is the compo's texture, with the camera's projection, view and identifier.

    The camera (getCurrentCamera): `currentCamera` when it designates an active element (a camera,
    or any element with a mapping, looked through by a camera of the compo's own that takes its
    world matrix and a copy of its frustum); else the current camera of the enclosing composition
    when that camera may be inherited; else `defaultCamera`, 3.5 metres from the origin. The
    composition counts itself on the camera it uses (`numComposReferencingThisAsCurrentCamera`).

    Lights: those the pre-pass collected in the compo and, from the enclosing compositions and
    scenes up to a shared element, those whose scope reaches nested compositions (applyLights).
    Its `mainAnimation` is its clock; its `baker` can replace the live picture by a baked one.
    Changes the compo makes by itself (camera counts, an adopted resolution) stay out of the undo
    history. Rendering thread, except loading and editing.
*/
class Compo : public MainAnimationElement<BakableElement<CompoBaker, TextureGenerator>>,
              public CompoMarker
{
public:
    Compo();
    ~Compo() override;

    CompoVideoRasterizer rasterizer;
    zek::ColorWithAlpha background;
    ElementWithMappingWeakPointer currentCamera;
    zek::OwnedVector<Camera> cameras;
    AffineCamera defaultCamera;
    zek::OwnedVector<Layer> layers;

    //==============================================================================
    /** The layer that draws `layers` (a LayerVectorScene owned by the composition). */
    LayerVectorScene& getContentLayer() noexcept            { return *contentLayer; }
    /** The lights inside the composition, as the last pre-pass found them. */
    LightList& getLightList() noexcept                      { return lightList; }
    /** The renderer the layers are drawn into. */
    FrameBufferRenderer& getFrameBufferRenderer() noexcept  { return frameBufferRenderer; }
    /** The camera that looks through an element that is not a camera. */
    AffineCamera& getMappingCamera() noexcept               { return *mappingCamera; }
    /** Projection × view of the camera in use, refreshed each frame. */
    const graphics::Matrix4d& getViewProjectionMatrix() const noexcept  { return viewProjectionMatrix; }

    /** The camera the compo renders with (see the class comment); never null. */
    Camera& getCurrentCamera();
    /** Moves the compo's count from the camera it counted on to the one `currentCamera` designates,
        outside the undo history of each camera's space; nothing when they are the same. */
    void updateCameraUsage();
    /** Pushes on graphicsRenderer the lights that shine in the compo (each active light collected
        here, then those of the enclosing compositions and scenes, up to a shared element, whose
        scope is not `compo`); how many it pushed. */
    int applyLights (GraphicsRenderer& graphicsRenderer);
    /** Whether the output has no alpha: `alphaLayer` off, or an opaque background. */
    bool isOpaqueOutput() const;
    /** Whether the canvas resolution is one a frame buffer of the graphics card can hold (each side
        from 1 to the largest side the context allows); message says why not. A compo that does not
        fit draws nothing and holds no picture, and its status is that error. */
    bool fitsFrameBuffer (juce::String& message) const;

    //==============================================================================
    // Canvas: the rasterizer's.
    glm::vec2 getResolution() const override                { return rasterizer.getResolution(); }
    glm::vec2 getSize() const override                      { return rasterizer.getSize(); }
    double getAspectRatio() const override                  { return rasterizer.getAspectRatio(); }

    // Texture generator.
    /** The depth map of the frame-buffer renderer while its frame buffer has a depth target. */
    DepthMap* getDepthMap() override;
    /** The gamma of the rasterizer's quality. */
    graphics::GammaValue* getRenderingGammaValue() override { return &rasterizer.quality.gammaValue; }
    /** With `alphaLayer` on and a background of alpha 0, the union of the active layers' boxes,
        clipped to the unit box; the unit box otherwise (or without an active layer). */
    Box2d getContentBox() const override;
    /** One frame, rendered at most once and only when the change count moved; a loaded bake
        generates instead. */
    bool produceTexture (TextureGenerationResult& result) override;

    // Bakable element.
    void postUpdateContent (FrameInformation& frame) override;
    bool preloadContent() override;
    void unloadContent() override;

    // Element.
    juce::int64 computeChangeCount() override;
    /** The current camera's check, then the aspect-ratio warning, then the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** While the baker's proxy is in use, every sub-element but the main animation. */
    bool isSubElementDisabled (const Element& sub) const override;
    /** The intensity of the texture layer that holds the compo, or null. */
    zek::Object* getIntensityVariable() const override;
    /** The main animation's transport, or null. */
    CueTransport* getCueTransport() const override;

    // Object.
    /** Older States: an "Environment3d" tool gives its lights and cameras, the rasterizer may be named
        "processor" or "target", and sound tracks join the layers. */
    bool load (zek::ObjectImporter& importer) override;
    /** "processor" and "target" were read by load, and "soundTracks" once emptied by it; an older
        "timeline" is the main animation. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "processor" is `rasterizer`, "renderables" `layers`, then the main animation's names. */
    zek::Object* findVariable (const juce::String& name) const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `background`, `rasterizer`, `currentCamera` and `tools` are not editable while the proxy is in use. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LayerVectorScene> contentLayer;
    LightList lightList;
    std::unique_ptr<AffineCamera> mappingCamera;
    zek::WeakPointer<Element> cameraInUse;
    graphics::Matrix4d viewProjectionMatrix;
    FrameBufferRenderer frameBufferRenderer;

    /** The camera that looks through element, which has a mapping. */
    Camera& lookThrough (Element& element);
    /** Configures the frame-buffer renderer and renders the layers through camera unless the change
        count is the one rendered last. */
    void renderFrame (Camera& camera);
    /** Whether the compo is the top of its document: its owner's owner is a pipeline or a document,
        or its owner an object space. */
    bool isTopOfDocument() const;
};

/** The meta-class "Compo": base "TextureGenerator"; rasterizer (CompoVideoRasterizer), background
    (ColorWithAlpha, transparent black, often animated), currentCamera (ElementWithMappingWeakPointer,
    shown "< Inherited >" when empty), mainAnimation (MainAnimationOwnedPointer), cameras
    (OwnedVector(Camera)), defaultCamera (AffineCamera, advanced, hidden), layers (OwnedVector(Layer)),
    baker (OwnedPointer(CompoBaker), advanced, not in the parameters). */
class CompoClass : public zek::CppClassOf<Compo, CompoClass>
{ public: CompoClass(); };

} // namespace palvo
