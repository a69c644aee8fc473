/*
 * Constructs table columns, either with the declared defaults or with a header's name and width,
 * and registers their variables with the meta-class.
 */
#include "Flox/Table/TableColumn.h"

namespace flox
{

TableColumn::TableColumn()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &visible, &width, &sortable, &resizable })
        variable->setParent (this);
}

// Delegates first, so the members already have their parent when the values are set without
// notification; the width goes from 150 to 100.
TableColumn::TableColumn (const juce::String& columnName)
    : TableColumn()
{
    name.setValue (columnName, zek::Notify::no);
    width.setValue (100, zek::Notify::no);
}

juce::String TableColumn::getCaption() const
{
    return zek::makeFriendlyName (name.getValue(), true);
}

// The defaults listed here repeat the member initializers in the class, so change both together.
TableColumnClass::TableColumnClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TableColumn, name, "String", false),
                      ZEK_VARIABLE (TableColumn, visible, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TableColumn, width, "PositiveInteger", false, { { "default", "150" } }),
                      ZEK_VARIABLE (TableColumn, sortable, "Boolean", true),
                      ZEK_VARIABLE (TableColumn, resizable, "Boolean", true, { { "default", "true" } }) } })
{
}

} // namespace flox
