/*
 * Presents an on/off value as a button with two states. clicked writes the opposite value, and
 * paint reads the value from the target at every drawing, so targetChanged only has to ask for a
 * repaint. The constructor sets the style with an empty icon, which initializeContent fills in.
 */
#include "Flox/ValueWidget/BooleanDefaultWidget.h"

#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

BooleanDefaultWidget::BooleanDefaultWidget()
    : BooleanDefaultWidget (nullptr)
{
}

BooleanDefaultWidget::BooleanDefaultWidget (zek::Object* target)
{
    // The icon stays empty until the widget is shown (see initializeContent).
    style.set (new ImageButtonStyle ({}, "Backgrounds/boolean-3.png"), false);

    if (target != nullptr)
        setTarget (target, true);
}

BooleanDefaultWidget::~BooleanDefaultWidget() = default;

void BooleanDefaultWidget::initializeContent()
{
    ButtonBasedValueWidget::initializeContent();
    isEditable.setValue (isTargetEditable());

    // A style of another class fails the cast and is left as it is.
    if (auto* imageStyle = dynamic_cast<ImageButtonStyle*> (style.get()))
        if (imageStyle->overlay.getValue().isEmpty())
            imageStyle->setContent ("checkbox2.png");
}

void BooleanDefaultWidget::clicked()
{
    // Editability is asked again at each click, as isEditable holds the answer from
    // initialization.
    if (isTargetEditable())
        setValue (! getValue());
}

void BooleanDefaultWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    // hasTarget comes first, so the value is not read without a target and state 0 is drawn.
    if (auto* s = style.get())
        s->paintWithState (g, hasTarget() && getValue() ? 1 : 0, mouseOver.getValue(), down.getValue(),
                           ! isTargetEditable());
}

void BooleanDefaultWidget::targetChanged()
{
    repaint();
}

//==============================================================================
BooleanDefaultWidgetClass::BooleanDefaultWidgetClass()
    : CppClassOf ({ "BooleanValueWidget", false, { { "handlesNullTarget", "true" }, { "target", "Boolean" } },
                    { ZEK_VARIABLE (BooleanDefaultWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
