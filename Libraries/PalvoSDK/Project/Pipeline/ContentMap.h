#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Boolean.h"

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
    scene target) is the part the scene's renderers draw into. `isRequiredLocally` (read-only) says
    whether this machine must render it. Every part of the map is placed in the rasterizer's canvas.
    The map owns its rasterizer and its root area. Rendering thread.
*/
class ContentMap : public AnnotatedElement,
                   public CanvasProvider
{
public:
    ContentMap();
    ~ContentMap() override;

    ContentMapVideoRasterizer rasterizer;
    ContentArea rootArea;
    zek::Boolean isRequiredLocally;

    /** The gamma of the rasterizer's quality. */
    double getRenderingGamma() const;

    /** The rasterizer, for every child. */
    Canvas* getCanvasOfChild (zek::Object&) override                { return &rasterizer; }
    Canvas* getSecondCanvasOfChild (zek::Object&) override          { return &rasterizer; }

    bool isRenderable() const override                              { return true; }

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ContentMapVideoRasterizer": base "VideoRasterizer", no variables of its own. */
class ContentMapVideoRasterizerClass : public zek::CppClassOf<ContentMapVideoRasterizer, ContentMapVideoRasterizerClass>
{ public: ContentMapVideoRasterizerClass(); };
/** The meta-class "ContentMap": base "AnnotatedElement", no presets; rasterizer
    (ContentMapVideoRasterizer), rootArea (ContentArea), isRequiredLocally (Boolean, read-only, advanced). */
class ContentMapClass : public zek::CppClassOf<ContentMap, ContentMapClass>
{ public: ContentMapClass(); };

} // namespace palvo
