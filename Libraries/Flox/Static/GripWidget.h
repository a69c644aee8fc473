#pragma once

#include "Flox/Utilities/ImageDrivenWidget.h"

namespace flox
{

//==============================================================================
/**
    A handle to drag the panel that holds it: the skin image "gripbutton2.png", its first frame at
    rest and its second while the mouse is over the grip itself. Dragging it with the left button
    drags the nearest widget above it (or the grip when there is none) out of the drag source above
    that; the right button drags nothing.

    Variable: skin (SkinBitmap, "gripbutton2.png"). Message thread only.
*/
class GripWidget : public ImageDrivenWidget<LegacyWidget>
{
public:
    GripWidget();

    /** 1 while the mouse is over the grip's own component (its children not counted), else 0. */
    int getFrameIndex (int numFrames) override;

    /** The widget a drag of the grip moves: the nearest widget among the grip's owners, else the grip. */
    Widget* getWidgetToDrag();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    /** Without the right button and outside a popup-menu click: getWidgetToDrag() starts dragging. */
    void mouseDrag (const juce::MouseEvent& event) override;
    /** Nothing. */
    void mouseUp (const juce::MouseEvent& event) override;
};

/** The meta-class "GripWidget": creatable, base "LegacyWidget"; variable skin, default "gripbutton2.png". */
class GripWidgetClass : public zek::CppClassOf<GripWidget, GripWidgetClass>
{
public:
    GripWidgetClass();
};

} // namespace flox
