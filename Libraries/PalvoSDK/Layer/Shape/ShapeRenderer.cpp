#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

ShapeRenderer::ShapeRenderer() : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &modifiers, &placement })
        variable->setParent (this);
}

ShapeRenderer::~ShapeRenderer() = default;

juce::Colour ShapeRenderer::getDisplayColour() const
{
    return juce::Colour (120, 200, 140);
}

glm::mat4 ShapeRenderer::getPixelPlacement (glm::vec2 resolution)
{
    auto* place = placement.get();

    if (place == nullptr || resolution.x <= 0.0f || resolution.y <= 0.0f)
        return glm::mat4 (1.0f);

    const auto toPixels = glm::scale (glm::mat4 (1.0f), glm::vec3 (resolution, 1.0f));
    const auto fromPixels = glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / resolution, 1.0f));
    return toPixels * place->getMatrix() * fromPixels;
}

void ShapeRenderer::render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacityFactor)
{
    auto* modified = applyShapeModifiers (&list, modifiers);

    if (modified == nullptr)
        return;

    auto* place = placement.get();
    renderShapes (graphicsRenderer, *modified, (place != nullptr ? place->getMatrix() : glm::mat4 (1.0f)) * matrix,
                  opacityFactor * opacity.getValue());
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeRenderer)

ShapeRendererClass::ShapeRendererClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "mainValue", "\"opacity\"" }, { "documentExtension", "\"shr\"" } },
                    { ZEK_VARIABLE (ShapeRenderer, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ShapeRenderer, modifiers, "OwnedVector(ShapeModifier)", false),
                      ZEK_VARIABLE (ShapeRenderer, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement {scale = => 'SizePlacement2dScale {size={width=1.0,height=1.0}}}" },
                                      { "advanced", "true" } }) } })
{
}

} // namespace palvo
