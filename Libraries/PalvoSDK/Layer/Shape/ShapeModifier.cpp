#include "PalvoSDK/Layer/Shape/ShapeModifier.h"

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShapeModifier::ShapeModifier()
{
    targetElement.setParent (this);
}

ShapeModifier::~ShapeModifier() = default;

void ShapeModifier::setTargetElement (Element* element)
{
    if (targetElement.get() != element)
        targetElement.set (element, false);
}

void ShapeModifier::registerHelpers (HelpersHost& host)
{
    host.addHelper (*this);
}

juce::Colour ShapeModifier::getDisplayColour() const
{
    return juce::Colour (120, 200, 140);
}

ShapeList* applyShapeModifiers (ShapeList* list, zek::OwnedVector<ShapeModifier>& modifiers)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        if (modifier == nullptr || modifier->activation.getValue() != zek::ActivationState::active)
            continue;

        if (auto* modified = modifier->apply (list))
            list = modified;
    }

    return list;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeModifier)

ShapeModifierClass::ShapeModifierClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"shm\"" } } })
{
}

} // namespace palvo
