#pragma once

#include "Zek/Core/View.h"

namespace flox
{

class Widget;

//==============================================================================
/**
    Records the objects a widget's painting depends on, and repaints the widget's component when
    any of them changes. The widget's paint declares (or attaches) what it reads, after dropping
    what it read last time with detachAll(), so that only the objects of the last painting are
    observed. Nothing is repainted while the widget has no component.

    The widget must outlive the invalidator (a member of the widget does). Message thread only.
*/
class WidgetRepaintInvalidator : public zek::ViewVariableDependenciesDeclarator
{
public:
    explicit WidgetRepaintInvalidator (Widget& widgetToRepaint) noexcept : widget (widgetToRepaint) {}
    /** A change of an observed object: the widget's component repaints, when it has one. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

private:
    Widget& widget;
};

} // namespace flox
