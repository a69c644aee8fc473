/*
 * Draws a text derived from the target and works out the size that text needs. Painting and the
 * default size both start from getLabelText(), so an override of it changes the two together. When
 * the target changes, the label repaints and has the parent widget's component lay out again,
 * because the wanted size may be different; a change of a formatting variable only repaints.
 * Dragging depends on draggable, which is read once when the content is set up and again at each
 * mouse drag.
 */
#include "Flox/ValueWidget/LabelStringWidget.h"

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Standard/JustificationFlags.h"

#include <cmath>

namespace flox
{

LabelStringWidget::LabelStringWidget()
    : justification (zek::Justification::middleLeft),
      textColor (juce::Colours::white.withAlpha (0.7f)),
      usesTargetFriendlyName (false)
{
    fontSize.setValue (12);

    for (auto* variable : std::initializer_list<zek::Object*> { &fontSize, &justification, &textRotation, &textColor,
                                                                &draggable, &wordWrap, &usesTargetFriendlyName })
        variable->setParent (this);
}

juce::String LabelStringWidget::getLabelText()
{
    auto* target = getTarget();

    if (target == nullptr)
    {
        auto text = caption.getValue();
        return text.isNotEmpty() ? text : juce::String ("<unattached>");
    }

    // Strings and enumerations are dealt with first, so usesTargetFriendlyName has no say over
    // them.
    if (auto* text = dynamic_cast<zek::StringObject*> (target))
        return text->getValue();

    if (auto* enumeration = dynamic_cast<zek::Enumeration*> (target))
        return enumeration->getElementName();

    return usesTargetFriendlyName.getValue() ? target->getName() : target->toString();
}

juce::Font LabelStringWidget::getFont() const
{
    return juce::Font ((float) fontSize.getValue());
}

void LabelStringWidget::paint (juce::Graphics& g)
{
    // Painted before the rotation is set up, so the background does not turn with the text.
    ObjectValueWidget::paint (g);

    const auto text = getText();

    if (text.isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto flags = zek::justificationToFlags (justification.getValue());
    const auto angle = (float) textRotation.getValue();
    auto area = getLocalBounds();

    // Puts back the transform, colour and font on return, so that later drawing with g is not
    // turned.
    juce::Graphics::ScopedSaveState saved (g);

    if (angle != 0.0f)
    {
        // Turned about the centre; a quarter turn lays the text along the longer side.
        const auto centre = area.getCentre().toFloat();
        g.addTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));

        // A widget 20 wide and 100 high at 90 degrees has a sine of 1 and a cosine of about 0, so
        // the text area becomes 100 x 20 around the same centre and covers the widget once turned.
        if (std::abs (std::sin (angle)) > std::abs (std::cos (angle)))
            area = area.withSizeKeepingCentre (area.getHeight(), area.getWidth());
    }

    g.setColour (textColor.getColour());
    g.setFont (getFont());

    // The height is that of the area after any swap above. An area 40 high with a font height of
    // 12 allows 3 lines; an area lower than the font still gets one.
    const int maximumLines = wordWrap.getValue() ? juce::jmax (1, (int) (area.getHeight() / getFont().getHeight())) : 1;
    g.drawFittedText (text, area, juce::Justification (flags), maximumLines, 1.0f);
}

void LabelStringWidget::computeDefaultSize (int& width, int& height)
{
    const auto text = getText();

    if (text.isEmpty())
    {
        width = height = 0;
        return;
    }

    width = getFont().getStringWidth (text) + 5;
    // A fontSize of 12 gives 18, and 13 gives 19.
    height = (int) ((double) fontSize.getValue() * 1.5);

    // The quarter of a turn the text is rotated to, nearest first: a text standing on its side
    // swaps the two.
    const auto degrees = textRotation.getDegreesInTurn();
    // Rounded down, and brought into 0 to 3, so that a turn to the left counts as a turn to the right does.
    const auto quarter = (((int) std::floor ((degrees + 45.0) / 90.0)) % 4 + 4) % 4;

    if (quarter != 0 && quarter != 2)
        std::swap (width, height);
}

void LabelStringWidget::initializeContent()
{
    setInterceptsMouseClicks (draggable.getValue(), false);
    ObjectValueWidget::initializeContent();
}

void LabelStringWidget::askParentToLayOut()
{
    // Does nothing under a parent that is not a widget or has no component. resized() is called
    // directly because the parent keeps its size, and JUCE calls it by itself only when the size
    // changes.
    if (auto* parentWidget = dynamic_cast<Widget*> (getParent()))
        if (parentWidget->hasComponent())
            if (auto* component = parentWidget->getComponent())
                component->resized();
}

void LabelStringWidget::updateTarget()
{
    repaint();
    askParentToLayOut();
    ObjectValueWidget::updateTarget();
}

void LabelStringWidget::targetChanged()
{
    repaint();
    askParentToLayOut();
}

void LabelStringWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    ObjectValueWidget::variableChanged (variable, changedObject);

    // draggable is left out, as it does not alter the drawing.
    if (&variable == &fontSize || &variable == &justification || &variable == &textRotation
         || &variable == &textColor || &variable == &wordWrap || &variable == &usesTargetFriendlyName
         || &variable == &caption)
        repaint();
}

void LabelStringWidget::mouseDrag (const juce::MouseEvent& event)
{
    // draggable is tested here as well, because switching it off after initialization leaves the
    // component still taking the mouse.
    if (draggable.getValue() && ! event.mods.isRightButtonDown())
        startDragging (event);
}

LabelStringWidgetClass::LabelStringWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "handlesNullTarget", "true" } }, {
        ZEK_VARIABLE (LabelStringWidget, fontSize, "PositiveInteger", false, { { "default", "12" } }),
        ZEK_VARIABLE (LabelStringWidget, justification, "Justification", false, { { "default", "\"bottomLeft\"" } }),
        ZEK_VARIABLE (LabelStringWidget, textRotation, "Angle", false),
        ZEK_VARIABLE (LabelStringWidget, textColor, "ColorWithAlpha", false, { { "default", "{red=1., green=1., blue=1., alpha=0.5}" } }),
        ZEK_VARIABLE (LabelStringWidget, draggable, "Boolean", false),
        ZEK_VARIABLE (LabelStringWidget, wordWrap, "Boolean", false),
        ZEK_VARIABLE (LabelStringWidget, usesTargetFriendlyName, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
