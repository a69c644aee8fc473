/*
 * Holds a table's columns as an ordered list keyed by name, and saves or restores their state.
 * addColumn looks a name up before it creates anything, so columns added through it have distinct
 * names, and the other lookups take the first match. applyColumnState reads a saved header into a
 * temporary one and copies values across by name, so the set and order of the columns here stay as
 * they are. The class at the end describes the header's variables to the object system.
 */
#include "Flox/Table/TableHeader.h"

#include "Zek/Core/ExecutionContext.h"

namespace flox
{

TableHeader::TableHeader()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &stretchToFit, &popupMenuActive, &sortedColumnName,
                                                                 &isSortedForwards, &columns })
        variable->setParent (this);

    // A column's width or visibility is a change of the header.
    columns.setFlag (zek::Object::propagateChildrenChanges);
}

TableColumn* TableHeader::addColumn (const juce::String& name, int position, bool notify)
{
    if (auto* existing = findColumn (name))
        return existing;

    auto* column = new TableColumn (name);
    const auto n = columns.getNumElements();

    // With 3 columns, positions 0 to 2 insert, while -1, 3 or anything larger appends.
    if (position < 0 || position >= n)
        columns.append (column, notify);
    else
        columns.insert (position, column, notify);

    return column;
}

TableColumn* TableHeader::findColumn (const juce::String& name) const
{
    const auto index = getColumnIndex (name);
    return index >= 0 ? getColumn (index) : nullptr;
}

int TableHeader::getColumnIndex (const juce::String& name) const
{
    // The comparison is exact, including case. A null element is skipped but still counted, so the
    // result is a valid index into columns.
    for (int i = 0; i < columns.getNumElements(); ++i)
        if (auto* column = getColumn (i); column != nullptr && column->name.getValue() == name)
            return i;

    return -1;
}

int TableHeader::getTotalWidth() const
{
    int total = 0;

    for (int i = 0; i < columns.getNumElements(); ++i)
        if (auto* column = getColumn (i); column != nullptr && column->visible.getValue())
            total += column->width.getValue();

    return total;
}

zek::StatePtr TableHeader::exportColumnState() const
{
    return zek::Object::exportState (*this, false, false);
}

void TableHeader::applyColumnState (const zek::StatePtr& savedHeader)
{
    // This temporary header owns the columns it reads and destroys them on return, so only values
    // may be taken from it, not column pointers.
    TableHeader saved;

    if (! zek::loadObjectFromState (saved, zek::getCurrentExecutionContext(), savedHeader, false))
        return;

    for (int i = 0; i < saved.getNumColumns(); ++i)
    {
        auto* savedColumn = saved.getColumn (i);
        auto* column = savedColumn != nullptr ? findColumn (savedColumn->name.getValue()) : nullptr;

        if (column == nullptr)
            continue;

        column->visible.setValue (savedColumn->visible.getValue());

        // A fixed column keeps its present width: a saved 140 against a fixed 80 leaves 80.
        if (column->resizable.getValue())
            column->width.setValue (savedColumn->width.getValue());
    }
}

TableHeaderClass::TableHeaderClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TableHeader, stretchToFit, "Boolean", false),
                      ZEK_VARIABLE (TableHeader, popupMenuActive, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TableHeader, sortedColumnName, "String", false),
                      ZEK_VARIABLE (TableHeader, isSortedForwards, "Boolean", false),
                      ZEK_VARIABLE (TableHeader, columns, "OwnedVector(TableColumn)", false) } })
{
}

} // namespace flox
