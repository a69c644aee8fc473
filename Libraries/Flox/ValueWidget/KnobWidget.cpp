/*
 * Turns both mouse axes into one drag position: moving 10 right and 10 up lowers y - x by 20,
 * twice the effect of one axis.
 */
#include "Flox/ValueWidget/KnobWidget.h"

namespace flox
{

KnobWidget::KnobWidget()
    : DraggableFrameStripWidget ("knobbig128.png")
{
}

double KnobWidget::getDragPosition (const juce::MouseEvent& event) const
{
    return (double) (event.position.y - event.position.x);
}

KnobWidgetClass::KnobWidgetClass()
    : CppClassOf ({ "DraggablePercentageValueWidget", false, {},
                    { ZEK_VARIABLE (KnobWidget, skin, "SkinBitmap", false) } })
{
}

} // namespace flox
