#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The rasterizer of a scene's pass for one content map: it walks the root layer of the pipeline
    renderer that renders it with a scene interpreter of its map (2D content, blended into the
    targets the map draws). The `metadata` of its frames carries the camera the map's picture was
    drawn through.
*/
class ContentMapVideoRasterizer : public VideoRasterizer
{
public:
    ContentMapVideoRasterizer();

    /** False without a content map above it. Else the map's frame metadata is brought up to date,
        the pipeline renderer's root layer is drawn through a scene interpreter of the map (each 2D
        layer into the area it targets), the root area registers its helpers when the renderer
        collects them, and the answer is true. */
    bool renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer) override;
    /** Whether the root layer of the pipeline renderer now rendering asks for a depth target; false
        without one. */
    bool usesDepthBuffer() override;
    /** Null without a content map above it. Else the picture through the map's modifiers (the
        picture itself when they give none), faded to the map's `opacity` clamped to [0, 1], with the
        helpers of the picture and of the active modifiers, as the map's signal monitor shows it. */
    Texture* postProcessOutput (Texture* texture, DepthMap* depthMap) override;
    /** The default processor quality of the pipeline above the rasterizer, else of the project's
        pipeline; none without a pipeline. */
    zek::Object* getRenderingParameters() override;

    /** The picture the map shows before its monitor, for the tests. */
    HelpersTextureWithOpacity& getOpacityTexture() noexcept     { return opacityTexture; }

    static zek::Class* getStaticClass() noexcept;

private:
    HelpersTextureWithOpacity opacityTexture;
};

/**
    Where the content of a project is rasterized before the stage shares it out: its `rasterizer`
    renders the pipeline renderer's root layer (the scene) into one picture, and its `rootArea` (a
    scene target) is the part the scene's renderers draw into. The picture then passes the texture
    `modifiers`, the `opacity` and the video `signalMonitor`. With `prepassRendering` the pipeline
    renders it every frame instead of on demand; `isRequiredLocally` (read-only) says whether this
    machine must render it. `currentCamera` is the camera whose matrices the frames carry,
    `additionalOversize` widens its field, and `discardCameraDataDelay` (true when made through the
    class) takes a tracked camera's view from its tracker. Every part of the map is placed in the
    rasterizer's canvas. The map owns its rasterizer and its root area. Rendering thread.
*/
class ContentMap : public AnnotatedElement,
                   public CanvasProvider
{
public:
    ContentMap();
    ~ContentMap() override;

    ContentMapVideoRasterizer rasterizer;
    ContentArea rootArea;
    zek::OwnedVector<TextureModifier> modifiers;
    zek::Percentage opacity;
    VideoSignalMonitor signalMonitor;
    zek::Boolean prepassRendering;
    zek::Boolean isRequiredLocally;
    zek::WeakPointer<Camera> currentCamera;
    zek::Option<zek::Percentage> additionalOversize;
    zek::Boolean discardCameraDataDelay;

    /** The gamma of the rasterizer's quality. */
    double getRenderingGamma() const;

    /** The rasterizer, for every child. */
    Canvas* getCanvasOfChild (zek::Object&) override                { return &rasterizer; }
    Canvas* getSecondCanvasOfChild (zek::Object&) override          { return &rasterizer; }

    bool isRenderable() const override                              { return true; }
    /** The element's count (its own variables and its parts'), plus the current camera's, plus one
        for every frame whose camera matrices differ from the frame before: a camera carried by a
        moving group or a tracker changes the picture without changing a variable of its own. */
    juce::int64 computeChangeCount() override;
    /** Gives every content area, parents first, its inherited resolution and composed placement
        transform, then the element's pre-update. */
    bool preUpdate (FrameInformation& frame) override;
    /** The element's check, then the rasterizer's: a failing rasterizer fails the map with its kind
        and message. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The signal monitor releases its frame buffer and test pattern. */
    void deactivate() override;

    //==============================================================================
    /** 1 + the value of `additionalOversize` while it is enabled, else 1. */
    double getOversizeFactor() const;
    /** projection (to texture space) widened by the oversize factor f about the picture's centre: the
        x and y scales, taken in normalised device coordinates, divided by f. Unchanged when f is 1. */
    glm::mat4 applyOversize (const glm::mat4& projection) const;
    /** The oversized projection and the view of camera; a tracked camera's view comes from its
        tracker while `discardCameraDataDelay` is on. */
    void computeCameraMatrices (Camera& camera, glm::mat4& projection, glm::mat4& view) const;
    /** When `currentCamera` is set: the rasterizer's `metadata` takes the frame number of frame and
        the camera's matrices and id. Otherwise the metadata stay as they are. */
    void updateFrameMetadata (FrameInformation* frame);

    /** Older States: the root area of the last "ContentAreaProcessorItem" of a "mapper"; "resolution",
        "quality" and "alphaLayer" belong to the rasterizer; a "processor" is the rasterizer, whose
        inherited resolution then becomes the fixed size it had; "customPostProcessor" and
        "mousePosition" are gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "processor" is `rasterizer`. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    glm::mat4 lastCameraProjection { 0.0f }, lastCameraView { 0.0f };
    juce::int64 cameraMoves = 0;
};

//==============================================================================
/** The meta-class "ContentMapVideoRasterizer": base "VideoRasterizer", no variables of its own. */
class ContentMapVideoRasterizerClass : public zek::CppClassOf<ContentMapVideoRasterizer, ContentMapVideoRasterizerClass>
{ public: ContentMapVideoRasterizerClass(); };
/** The meta-class "ContentMap": base "AnnotatedElement", no presets; rasterizer
    (ContentMapVideoRasterizer), rootArea (ContentArea), modifiers (OwnedVector(TextureModifier)),
    opacity (Percentage, 1.0), signalMonitor (VideoSignalMonitor), prepassRendering (Boolean),
    isRequiredLocally (Boolean, read-only, advanced), currentCamera (WeakPointer(Camera)),
    additionalOversize (Option(Percentage), disabled), discardCameraDataDelay (Boolean, true). */
class ContentMapClass : public zek::CppClassOf<ContentMap, ContentMapClass>
{ public: ContentMapClass(); };

} // namespace palvo
