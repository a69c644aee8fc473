/*
 * Implements what renderers of shape lists have in common. The base render ignores the list and
 * the opacity it is given: it records helpers and draws no shape itself. The target element goes
 * to each modifier whatever its activation, while helpers are taken from active modifiers. The
 * rest tells an editor which variables to show, and declares the variables with their defaults.
 */
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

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

glm::mat4 ShapeRenderer::getPlacementMatrix()
{
    auto* place = placement.get();
    return place != nullptr ? place->getMatrix() : glm::mat4 (1.0f);
}

void ShapeRenderer::setTargetElement (Element* element)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i))
            modifier->setTargetElement (element);
}

void ShapeRenderer::render (GraphicsRenderer& graphicsRenderer, ShapeList&, const glm::mat4& matrix, double)
{
    // Helpers recorded before the pop lie under matrix, so push and pop must stay paired: a return
    // between them would leave matrix in force for what is drawn next.
    graphicsRenderer.pushWindowMatrix (matrix);
    graphicsRenderer.addHelper (*this);

    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            modifier->registerHelpers (graphicsRenderer);

    graphicsRenderer.popWindowMatrix();
}

bool ShapeRenderer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! AnnotatedElement::isVariableVisible (variable, declarator))
        return false;

    // A renderer without parent element gives null here and counts as one at the top.
    const auto insideGroup = dynamic_cast<ShapeRenderer*> (getParentElement()) != nullptr;

    if (&variable == &placement)
        return insideGroup;

    const zek::ObjectOwnedVector* list = &variable == &modifiers ? static_cast<const zek::ObjectOwnedVector*> (&modifiers)
                                        : &variable == &tools ? static_cast<const zek::ObjectOwnedVector*> (&tools) : nullptr;

    if (list != nullptr)
    {
        // The answer depends on whether the list is empty, so the dependency is declared before
        // answering, even in a group, where the answer is true anyway. The cast is needed because
        // the declarator takes a non-const object; the list is not changed here.
        declarator.declareDependency (const_cast<zek::ObjectOwnedVector&> (*list));
        return ! list->isEmpty() || insideGroup;
    }

    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeRenderer)

ShapeRendererClass::ShapeRendererClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "mainValue", "\"opacity\"" }, { "documentExtension", "\"shr\"" } },
                    { ZEK_VARIABLE (ShapeRenderer, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ShapeRenderer, modifiers, "OwnedVector(ShapeModifier)", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ShapeRenderer, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement {scale = => 'SizePlacement2dScale {size={width=1.0,height=1.0}}}" } }) } })
{
}

} // namespace palvo
