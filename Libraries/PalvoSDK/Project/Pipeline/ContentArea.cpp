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
    for (auto* variable : std::initializer_list<zek::Object*> { &isDefaultTarget, &resolution, &displayHelperWireframe, &placement,
                                                                &placementTransform, &masks, &areas })
        variable->setParent (this);
}

ContentArea::~ContentArea() = default;

ContentMap* ContentArea::getContentMap() const
{
    return zek::findAncestorOfType<ContentMap> (*this, -1);
}

ContentArea* ContentArea::getParentArea() const
{
    // A sub-area's owner is its parent's `areas` vector.
    auto* owner = getParent();
    return owner != nullptr ? dynamic_cast<ContentArea*> (owner->getParent()) : nullptr;
}

bool ContentArea::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "enable3d")
        return true;

    return Element::loadVariable (importer, name);
}

bool ContentArea::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &resolution && getParentArea() == nullptr)
        return false;

    return Element::isVariableEditable (variable, declarator);
}

bool ContentArea::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &placement && getParentArea() == nullptr)
        return false;

    return Element::isVariableVisible (variable, declarator);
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

void ContentArea::updateFromParent (ContentArea* parent)
{
    auto* currentPlacement = placement.get();

    if (parent != nullptr)
    {
        const auto scale = currentPlacement != nullptr ? currentPlacement->getScaleFactor() : glm::vec2 (1.0f);
        const zek::PixelSize extracted ((juce::int32) (parent->resolution.width.getValue() * scale.x + 0.5),
                                        (juce::int32) (parent->resolution.height.getValue() * scale.y + 0.5));
        resolution.setSource ("Extracted Resolution", this, extracted);
    }
    else if (auto* map = getContentMap())
    {
        resolution.setSourceCanvas ("Content Map Resolution", &map->rasterizer);
    }

    // The x, y and w rows and columns of the placement's matrix.
    glm::mat3 local (1.0f);

    if (currentPlacement != nullptr)
    {
        const auto m = currentPlacement->getMatrix();
        local = glm::mat3 (m[0][0], m[0][1], m[0][3], m[1][0], m[1][1], m[1][3], m[3][0], m[3][1], m[3][3]);
    }

    placementTransform.matrix.setMatrix (parent != nullptr ? parent->placementTransform.matrix.getMatrix() * local : local);
}

void ContentArea::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);
    auto* currentPlacement = placement.get();

    if (currentPlacement != nullptr)
        host.pushWindowMatrix (currentPlacement->getMatrix());

    for (int i = 0; i < areas.getNumElements(); ++i)
        if (auto* area = areas.getTypedElement (i))
            if (area->activation.getValue() == zek::ActivationState::active)
                area->collectHelpers (host);

    if (currentPlacement != nullptr)
        host.popWindowMatrix();
}

PALVO_DEFINE_STATIC_CLASS (ContentArea)

ContentAreaClass::ContentAreaClass()
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (ContentArea, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ContentArea, resolution, "InheritableImageResolution", false),
                      ZEK_VARIABLE (ContentArea, displayHelperWireframe, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ContentArea, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement {scale = => 'SizePlacement2dScale {size={width=1.0,height=1.0}}}" } }),
                      ZEK_VARIABLE (ContentArea, placementTransform, "Homogeneous2dTransform", true, { { "internal", "true" } }),
                      ZEK_VARIABLE (ContentArea, masks, "OwnedVector(TextureMask)", false),
                      ZEK_VARIABLE (ContentArea, areas, "OwnedVector(ContentArea)", false) } })
{
}

} // namespace palvo
