/*
 * Turns a change of any observed object into a repaint of the whole component, ignoring which
 * object changed.
 */
#include "Flox/ValueWidget/WidgetRepaintInvalidator.h"

#include "Flox/Core/Widget.h"

namespace flox
{

void WidgetRepaintInvalidator::objectChanged (zek::Object&, zek::Object&)
{
    if (widget.hasComponent())
        if (auto* component = widget.getComponent())
            component->repaint();
}

} // namespace flox
