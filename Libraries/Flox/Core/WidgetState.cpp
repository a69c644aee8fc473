#include "Flox/Core/Widget.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace flox
{

// The widget's state: the class and version of the widget, then what each variable beyond those of
// Widget contributes (writeVariable / readVariable decide).

void Widget::writeState (zek::ObjectExporter& exporter) const
{
    auto* self = const_cast<Widget*> (this);
    auto* cls = self->getClass();

    if (cls == nullptr)
        return;

    exporter.setClass (*cls);
    exporter.setVersion ((juce::uint64) cls->getVersion());

    for (int i = numWidgetVariables; i < self->getNumVariables(); ++i)
        writeVariable (exporter, i);
}

void Widget::writeVariable (zek::ObjectExporter&, int) const
{
}

bool Widget::loadWidget (zek::ObjectImporter&)
{
    return true;
}

bool Widget::readVariable (zek::ObjectImporter&, const juce::String&)
{
    return true;
}

void Widget::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    Object::exportVariable (exporter, index);
}

} // namespace flox
