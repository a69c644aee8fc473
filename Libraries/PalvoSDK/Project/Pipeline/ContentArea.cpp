#include "PalvoSDK/Project/Pipeline/ContentArea.h"

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

ContentArea::ContentArea()
{
    isDefaultTarget.setParent (this);
    areas.setParent (this);
}

ContentArea::~ContentArea() = default;

ContentMap* ContentArea::getContentMap() const
{
    return zek::findAncestorOfType<ContentMap> (*this, -1);
}

juce::String ContentArea::getFullName() const
{
    if (auto* parentArea = zek::findAncestorOfType<ContentArea> (*this, 2))
        return parentArea->getFullName() + " -> " + getName();

    auto* map = getContentMap();
    return map != nullptr ? map->getName() : getName();
}

double ContentArea::getRenderingGamma() const
{
    auto* map = getContentMap();
    return map != nullptr ? map->getRenderingGamma() : graphics::GammaValue::defaultGamma;
}

bool ContentArea::isRenderedBy (const Element& renderRoot) const
{
    return &renderRoot == getContentMap();
}

void ContentArea::collectRenderRoots (std::set<Element*>& roots)
{
    if (auto* map = getContentMap())
        roots.insert (map);
}

bool ContentArea::render (GraphicsRenderer& graphicsRenderer, PipelineRenderer*, Element& renderRoot,
                          TextureRenderer& leafRenderer, const TextureGenerationResult& result, double opacityFactor)
{
    if (! isRenderedBy (renderRoot))
        return false;

    leafRenderer.drawTexture (graphicsRenderer, result, opacityFactor);
    return true;
}

glm::vec2 ContentArea::getSize() const
{
    auto* map = getContentMap();
    return map != nullptr ? map->rasterizer.getSize() : glm::vec2();
}

glm::vec2 ContentArea::getResolution() const
{
    auto* map = getContentMap();
    return map != nullptr ? map->rasterizer.getResolution() : glm::vec2();
}

PALVO_DEFINE_STATIC_CLASS (ContentArea)

ContentAreaClass::ContentAreaClass()
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (ContentArea, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ContentArea, areas, "OwnedVector(ContentArea)", false) } })
{
}

} // namespace palvo
