#include "PalvoSDK/Project/Stage/LedScreen.h"

#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LedScreen::LedScreen()
{
    resolution.setParent (this);
    geometryGenerator.setParent (this);
}

LedScreen::~LedScreen() = default;

Geometry* LedScreen::getGeometry()
{
    return getGeometryOf (geometryGenerator);
}

int LedScreen::getSide()
{
    return SurfaceSide::both;
}

juce::int64 LedScreen::getGeometryVersion()
{
    return getGeometryVersionOf (geometryGenerator);
}

Texture* LedScreen::getLightTexture (GraphicsRenderer& renderer, PipelineRenderer* pipelineRenderer)
{
    auto* texture = pipelineRenderer != nullptr ? source.getSourceTexture (*pipelineRenderer, true) : nullptr;

    if (texture == nullptr)
    {
        auto* resources = renderer.getStandardResources();
        return resources != nullptr ? &resources->getWhiteTexture() : nullptr;
    }

    // The pixel grid is a preview aid: the light takes the pixels' colours without it.
    auto* reached = texture;

    while (reached != nullptr && dynamic_cast<PixelizedTexture*> (reached) == nullptr)
    {
        auto* decorator = dynamic_cast<DecoratorTexture*> (reached);
        reached = decorator != nullptr ? decorator->texture.get() : nullptr;
    }

    if (auto* pixelized = dynamic_cast<PixelizedTexture*> (reached))
        pixelized->displayPixelEdges.setValue (false);

    return texture;
}

void LedScreen::setGeometryGenerator (GeometryGenerator* generator)
{
    geometryGenerator.set (generator, true);
}

PALVO_DEFINE_STATIC_CLASS (LedScreen)

LedScreenClass::LedScreenClass()
    : CppClassOf ({ "StageDisplay", true, { { "nameForFriendlyNames", "\"Led\"" } },
                    { ZEK_VARIABLE (LedScreen, resolution, "InheritableImageResolution", false) } })
{
}

} // namespace palvo
