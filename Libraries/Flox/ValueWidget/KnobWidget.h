#pragma once

#include "Flox/ValueWidget/DraggableFrameStripWidget.h"

namespace flox
{

//==============================================================================
/**
    A percentage edited by dragging over a strip of frames ("skin", "knobbig128.png" by default); it
    follows vertical and horizontal movement together: the drag position is mouse y - mouse x, so
    the value rises as the mouse moves up or to the right. See DraggableFrameStripWidget.
*/
class KnobWidget : public DraggableFrameStripWidget
{
public:
    KnobWidget();

    /** mouse y - mouse x. */
    double getDragPosition (const juce::MouseEvent& event) const override;
};

/** The meta-class "KnobWidget": base "DraggablePercentageValueWidget", concrete; variable skin. */
class KnobWidgetClass : public zek::CppClassOf<KnobWidget, KnobWidgetClass>
{
public:
    KnobWidgetClass();
};

} // namespace flox
