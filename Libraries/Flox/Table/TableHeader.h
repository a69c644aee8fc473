#pragma once

#include "Flox/Table/TableColumn.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/State.h"

namespace flox
{

/** The columns of a table, in display order. A change of any column (its width, whether it is
    shown) is a change of the header. */
class TableHeader : public zek::Object
{
public:
    TableHeader();

    /** The column of that name, unchanged, when there is one; else a new column (width 100)
        appended (position < 0 or past the end) or inserted at position. */
    TableColumn* addColumn (const juce::String& name, int position, bool notify);
    TableColumn* findColumn (const juce::String& name) const;
    bool hasColumn (const juce::String& name) const     { return findColumn (name) != nullptr; }
    int getColumnIndex (const juce::String& name) const;
    int getNumColumns() const noexcept                  { return columns.getNumElements(); }
    TableColumn* getColumn (int index) const            { return columns.getTypedElement (index); }
    /** The sum of the widths of the visible columns. */
    int getTotalWidth() const;
    void clearColumns (bool notify)                     { columns.clear (notify); }

    /** The header written to a State, as a table widget saves it. */
    zek::StatePtr exportColumnState() const;
    /** For each saved column of a name this header has: its visible flag and, when the column is
        resizable, its width. A State that does not read is ignored. */
    void applyColumnState (const zek::StatePtr& savedHeader);

    zek::Boolean stretchToFit;
    zek::Boolean popupMenuActive { true };
    zek::StringObject sortedColumnName;
    zek::Boolean isSortedForwards;
    zek::OwnedVector<TableColumn> columns;
};

/** The meta-class "TableHeader": base "Object". */
class TableHeaderClass : public zek::CppClassOf<TableHeader, TableHeaderClass>
{
public:
    TableHeaderClass();
};

} // namespace flox
