#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <juce_graphics/juce_graphics.h>

namespace flox
{

class Widget;

//==============================================================================
/**
    A painter of a widget's background. A widget owns at most one (its variable "background") and
    lets it paint before it paints its own content; the kinds of background (a uniform colour, a
    skin image, a repaint-rate display) live in the utilities module.

    The background knows its widget through a weak pointer: given to the constructor, or found on
    first need as the nearest widget among its owners. Message thread only.
*/
class WidgetBackground : public zek::Object
{
public:
    WidgetBackground();
    /** A background of owner (which may be null: found later among the owners). */
    explicit WidgetBackground (Widget* owner);
    ~WidgetBackground() override;

    /** Paints the background into area, given in the coordinates of g. */
    virtual void paint (juce::Graphics& g, juce::Rectangle<int> area) = 0;

    /** Paints the background over the widget's component, (0, 0, width, height); without a widget
        or a component, over the whole region g may draw into. */
    void paint (juce::Graphics& g);

    /** Whether the background covers its whole area with opaque pixels. */
    virtual bool isOpaque() = 0;

    /** Tells the widget's component whether it is opaque (isOpaque); nothing without a widget or
        while the widget has no component. */
    virtual void updateOpacity();

    /** The widget: the one given or found before, else the nearest owner that is a widget, which is
        then kept (without change notification). Null when none is found or the widget is gone. */
    Widget* getWidget();

protected:
    /** Repaints the widget's component and updates its opacity (nothing without a component):
        what a change of a variable that shows needs. */
    void refreshWidget();

private:
    zek::WeakPointer<Widget> widget;
};

/** The meta-class "WidgetBackground": abstract, no variables. */
class WidgetBackgroundClass : public zek::CppClassOf<WidgetBackground, WidgetBackgroundClass>
{
public:
    WidgetBackgroundClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
