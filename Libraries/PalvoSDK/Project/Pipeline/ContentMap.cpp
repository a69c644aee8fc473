#include "PalvoSDK/Project/Pipeline/ContentMap.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ContentMapVideoRasterizer::ContentMapVideoRasterizer() = default;

bool ContentMapVideoRasterizer::renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer)
{
    auto* map = dynamic_cast<ContentMap*> (getParent());

    if (map == nullptr)
        return false;

    if (auto* rootLayer = pipelineRenderer != nullptr ? pipelineRenderer->getRootLayer() : nullptr)
    {
        SceneLayerInterpreter interpreter (map, pipelineRenderer, SceneLayerInterpreter::Content::twoDimensionalOnly,
                                           SceneLayerInterpreter::Blending::useRenderers);
        renderLayer (interpreter, graphicsRenderer, *rootLayer);
    }

    return true;
}

//==============================================================================
ContentMap::ContentMap()
{
    rasterizer.setParent (this);
    rootArea.setParent (this);
    isRequiredLocally.setParent (this);
}

ContentMap::~ContentMap() = default;

double ContentMap::getRenderingGamma() const
{
    return rasterizer.quality.gammaValue.getValue();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ContentMapVideoRasterizer)
PALVO_DEFINE_STATIC_CLASS (ContentMap)

ContentMapVideoRasterizerClass::ContentMapVideoRasterizerClass()
    : CppClassOf ({ "VideoRasterizer", false, {}, {} })
{
}

ContentMapClass::ContentMapClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (ContentMap, rasterizer, "ContentMapVideoRasterizer", false),
                      ZEK_VARIABLE (ContentMap, rootArea, "ContentArea", false),
                      ZEK_VARIABLE (ContentMap, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
