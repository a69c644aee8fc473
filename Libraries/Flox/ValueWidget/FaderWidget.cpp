/*
 * Gives the frame-strip base its image name and the raw mouse y; turning that position into a
 * value is left to the base.
 */
#include "Flox/ValueWidget/FaderWidget.h"

namespace flox
{

FaderWidget::FaderWidget()
    : DraggableFrameStripWidget ("faderbig128.png")
{
}

double FaderWidget::getDragPosition (const juce::MouseEvent& event) const
{
    return (double) event.position.y;
}

FaderWidgetClass::FaderWidgetClass()
    : CppClassOf ({ "DraggablePercentageValueWidget", false, {},
                    { ZEK_VARIABLE (FaderWidget, skin, "SkinBitmap", false) } })
{
}

} // namespace flox
