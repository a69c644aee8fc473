#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"

#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ObjectCast.h"

#include <cmath>

namespace palvo
{

namespace
{
    /** The element a rasterizer belongs to: its parent when that is an element, else the nearest
        element above. */
    Element* findRasterizerOwner (VideoRasterizer& rasterizer)
    {
        if (auto* parent = dynamic_cast<Element*> (rasterizer.getParent()))
            return parent;

        return rasterizer.getParentElement();
    }

    /** The content map an area belongs to: its parent when that is one, else the nearest above. */
    ContentMap* findAreaContentMap (ContentArea& area)
    {
        if (auto* map = dynamic_cast<ContentMap*> (area.getParent()))
            return map;

        return zek::findAncestorOfType<ContentMap> (area, -1);
    }
}

zek::Class* PipelineSourceWeakPointer::computeClass()
{
    if (auto* cls = PipelineSourceWeakPointerClass::getInstance())
        return cls;

    return zek::WeakPointer<Element>::computeClass();
}

juce::String PipelineSourceWeakPointer::toString() const
{
    auto* target = const_cast<PipelineSourceWeakPointer*> (this)->get();

    if (target == nullptr)
        return {};

    if (auto* area = dynamic_cast<ContentArea*> (target))
        return area->getTargetName();

    Element* node = target;

    if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (target))
        node = findRasterizerOwner (*rasterizer);

    if (node == nullptr)
        return {};

    if (auto* compo = dynamic_cast<ProcessorCompo*> (node))
    {
        // A stage element's own processor is known by the stage element's name.
        auto* stageElement = dynamic_cast<StageElement*> (compo->getParent());

        if (stageElement == nullptr)
            stageElement = zek::findAncestorOfType<StageElement> (*compo, -1);

        if (stageElement != nullptr)
            return stageElement->getName();
    }

    return node->getName();
}

Element* PipelineSourceWeakPointer::getSourceNode()
{
    auto* target = get();

    if (auto* area = dynamic_cast<ContentArea*> (target))
        return findAreaContentMap (*area);

    if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (target))
        return findRasterizerOwner (*rasterizer);

    return nullptr;
}

void PipelineSourceWeakPointer::enumerateIncomingConnections (std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos,
                                                              std::set<Channel*>& channels)
{
    auto* target = get();

    if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (target))
    {
        if (auto* map = dynamic_cast<ContentMap*> (rasterizer->getParent()))
        {
            maps.insert (map);
        }
        else if (auto* compo = dynamic_cast<ProcessorCompo*> (rasterizer->getParent()))
        {
            compos.insert (compo);
            enumerateCompoIncomingConnections (*compo, maps, compos, channels);
        }
    }
    else if (auto* area = dynamic_cast<ContentArea*> (target))
    {
        if (auto* map = findAreaContentMap (*area))
            maps.insert (map);
    }
}

Canvas* PipelineSourceWeakPointer::getSourceCanvas()
{
    return dynamic_cast<Canvas*> (get());
}

glm::ivec2 PipelineSourceWeakPointer::getSourcePixelSize()
{
    auto* canvas = getSourceCanvas();

    if (canvas == nullptr)
        return {};

    // A side that is no finite number, or beyond what an int holds, counts as none.
    const auto toPixels = [] (float side)
    {
        return std::isfinite (side) && std::abs (side) < 2.0e9f ? (int) std::trunc (side) : 0;
    };

    const auto resolution = canvas->getResolution();
    return { toPixels (resolution.x), toPixels (resolution.y) };
}

Texture* PipelineSourceWeakPointer::getSourceTexture (PipelineRenderer& pipelineRenderer, bool pixelized,
                                                      glm::vec2& resolution, double& gamma)
{
    auto* target = get();

    if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (target))
    {
        resolution = rasterizer->getResolution();
        gamma = rasterizer->quality.gammaValue.getValue();
        return pipelineRenderer.getRasterizerTexture (*rasterizer, pixelized, true);
    }

    if (auto* area = dynamic_cast<ContentArea*> (target))
    {
        resolution = area->getResolution();

        if (auto* map = findAreaContentMap (*area))
            gamma = map->rasterizer.quality.gammaValue.getValue();

        return area->getTexture (pipelineRenderer, pixelized);
    }

    return nullptr;
}

Texture* PipelineSourceWeakPointer::getSourceTexture (PipelineRenderer& pipelineRenderer, bool pixelized)
{
    glm::vec2 resolution;
    double gamma = 0.0;
    return getSourceTexture (pipelineRenderer, pixelized, resolution, gamma);
}

PALVO_DEFINE_STATIC_CLASS (PipelineSourceWeakPointer)

PipelineSourceWeakPointerClass::PipelineSourceWeakPointerClass()
    : CppClassOf ({ "WeakPointer(Element)", false, { { "textWhenEmpty", "\"< Not connected >\"" } } })
{
}

} // namespace palvo
