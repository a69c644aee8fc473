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

    /** False without a content map above it; else the walk, and true. */
    bool renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer) override;

    static zek::Class* getStaticClass() noexcept;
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

    /** Older States: the root area of the last "ContentAreaProcessorItem" of a "mapper"; "resolution",
        "quality" and "alphaLayer" belong to the rasterizer; a "processor" is the rasterizer, whose
        inherited resolution then becomes the fixed size it had; "customPostProcessor" and
        "mousePosition" are gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "processor" is `rasterizer`. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;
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
