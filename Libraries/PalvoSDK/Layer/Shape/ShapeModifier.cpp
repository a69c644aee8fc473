/*
 * Runs a list of shapes through a chain of modifiers, each working on what the one before it
 * returned. The static applyShapeModifiers holds the loop, and the free function of the same name
 * wraps it for callers that have no canvas resolution.
 */
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShapeModifier::ShapeModifier() = default;
ShapeModifier::~ShapeModifier() = default;

void ShapeModifier::setTargetElement (Element* element)
{
    targetElement.set (element, false);
}

void ShapeModifier::registerHelpers (HelpersHost& host)
{
    host.addHelper (*this);
}

// Passes a resolution of (0, 0), so a modifier reached this way must cope with a canvas without
// size.
ShapeList* applyShapeModifiers (ShapeList* list, zek::OwnedVector<ShapeModifier>& modifiers)
{
    return list != nullptr ? ShapeModifier::applyShapeModifiers (modifiers, *list, glm::vec2 (0.0f)) : nullptr;
}

juce::Colour ShapeModifier::getDisplayColour() const
{
    return juce::Colour (120, 200, 140);
}

// With modifiers A, B and C where B is inactive, C receives the list A returned. The result is the
// input list itself when no modifier replaces it, which ShapeGenerator::generate relies on to tell
// whether to place again.
ShapeList* ShapeModifier::applyShapeModifiers (zek::OwnedVector<ShapeModifier>& modifiers, ShapeList& list, glm::vec2 canvasResolution)
{
    auto* current = &list;

    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        if (modifier == nullptr || modifier->activation.getValue() != zek::ActivationState::active)
            continue;

        // Null from a modifier means "no replacement", so the current list is kept for the next
        // one.
        if (auto* modified = modifier->modifyShapes (*current, canvasResolution))
            current = modified;
    }

    return current;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeModifier)

ShapeModifierClass::ShapeModifierClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"shm\"" } } })
{
}

} // namespace palvo
