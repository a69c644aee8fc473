#pragma once

#include "Flox/Core/ColorValueWidget.h"

namespace flox
{

//==============================================================================
/**
    A colour label as a dot of its colour; pure black (no label) shows as a square. A click opens a
    ColorSelectorWidget for the label in a popup menu under the widget; the menu runs modally and the
    selector goes when it closes. Without a target only the background is painted and clicks do
    nothing; a read-only target takes no clicks. Margins of 5 on every side, linked.
*/
class ColorLabelButtonWidget : public ColorValueWidget
{
public:
    ColorLabelButtonWidget();

    /** The item id of the selector in the popup menu. */
    static constexpr int selectorItemId = 1664;

    /** The shape in a unit box: a square for black, else a circle. */
    const juce::Path& getShape() const noexcept     { return shape; }

    void initializeContent() override;
    void targetChanged() override;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::Path shape;
};

/** The meta-class "ColorLabelButtonWidget": base "ColorValueWidget", concrete, no variables. */
class ColorLabelButtonWidgetClass : public zek::CppClassOf<ColorLabelButtonWidget, ColorLabelButtonWidgetClass>
{
public:
    ColorLabelButtonWidgetClass() : CppClassOf ({ "ColorValueWidget", false }) {}
};

} // namespace flox
