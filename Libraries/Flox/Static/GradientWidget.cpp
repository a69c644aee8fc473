/*
 * Paints one skin image across the widget's whole area. The same image supplies the default size,
 * so it is distorted only when a layout gives the widget other proportions.
 */
#include "Flox/Static/GradientWidget.h"

namespace flox
{

GradientWidget::GradientWidget()
{
    skin.setParent (this);
}

void GradientWidget::computeDefaultSize (int& width, int& height)
{
    if (! skin.getImage().isValid())
    {
        width = height = 100;
        return;
    }

    width = skin.getImageWidth();
    height = skin.getImageHeight();
}

void GradientWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);
    skin.paint (g, 0, 0, getWidth(), getHeight());
}

GradientWidgetClass::GradientWidgetClass()
    : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (GradientWidget, skin, "GradientBitmap", false) } })
{
}

} // namespace flox
