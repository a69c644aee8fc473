#pragma once

#include "Flox/ValueWidget/DraggableFrameStripWidget.h"

namespace flox
{

//==============================================================================
/**
    A percentage edited by dragging over a strip of frames ("skin", "faderbig128.png" by default); it
    follows vertical movement: the drag position is the mouse y, so the value rises as the mouse
    moves up. See DraggableFrameStripWidget.
*/
class FaderWidget : public DraggableFrameStripWidget
{
public:
    FaderWidget();

    /** mouse y. */
    double getDragPosition (const juce::MouseEvent& event) const override;
};

/** The meta-class "FaderWidget": base "DraggablePercentageValueWidget", concrete; variable skin. */
class FaderWidgetClass : public zek::CppClassOf<FaderWidget, FaderWidgetClass>
{
public:
    FaderWidgetClass();
};

} // namespace flox
