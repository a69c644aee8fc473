/*
 * Paints a widget's background as one flat colour that can change during its life. The
 * constructors differ in where the colour comes from: a fixed translucent grey, the caller, or the
 * owner's look-and-feel. Each makes color a child of the background, and variableChanged answers a
 * change of it with refreshWidget.
 */
#include "Flox/Utilities/UniformWidgetBackground.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Widget.h"

namespace flox
{

UniformWidgetBackground::UniformWidgetBackground()
    : color (0.5, 0.5, 0.5, 0.2)
{
    color.setParent (this);
}

UniformWidgetBackground::UniformWidgetBackground (juce::Colour colour)
    : color (colour)
{
    color.setParent (this);
}

UniformWidgetBackground::UniformWidgetBackground (Widget* owner)
    : WidgetBackground (owner), color (0.5, 0.5, 0.5, 0.2)
{
    color.setParent (this);
}

UniformWidgetBackground::UniformWidgetBackground (Widget* owner, juce::Colour colour)
    : WidgetBackground (owner), color (colour)
{
    color.setParent (this);
}

UniformWidgetBackground::UniformWidgetBackground (Widget* owner, int steps)
    : WidgetBackground (owner), color (0.5, 0.5, 0.5, 0.2)
{
    color.setParent (this);

    auto* component = owner != nullptr ? owner->getComponent() : nullptr;
    // The shaded colour comes from the owner's look-and-feel: the owner must have its component.
    jassert (component != nullptr);

    // Without a component, or under a look-and-feel that is not a FloxLookAndFeel, the grey set
    // above stays.
    if (component != nullptr)
        if (auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&component->getLookAndFeel()))
            color.setColour (lookAndFeel->getShadedBackgroundColour (steps));
}

void UniformWidgetBackground::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (color.getColour());
    g.fillRect (area);
}

bool UniformWidgetBackground::isOpaque()
{
    // The comparison is exact: an alpha of 0.3, or even 0.99, counts as not opaque.
    return color.alpha.getValue() == 1.0;
}

void UniformWidgetBackground::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Compared by address; a change of color stops here and is not passed to the base.
    if (&variable == &color)
        refreshWidget();
    else
        WidgetBackground::variableChanged (variable, changedObject);
}

UniformWidgetBackgroundClass::UniformWidgetBackgroundClass()
    : CppClassOf ({ "WidgetBackground", false, {},
                    { ZEK_VARIABLE (UniformWidgetBackground, color, "ColorWithAlpha", false) } })
{
}

} // namespace flox
