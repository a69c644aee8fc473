#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

namespace flox
{

/** One column of a table header: its name (the name of the cells it shows), whether it is shown,
    its width, and whether it may be sorted and resized. */
class TableColumn : public zek::Object
{
public:
    /** As the class registry makes it: the declared defaults (width 150). */
    TableColumn();
    /** As a header adds it: visible, width 100, not sortable, resizable. */
    explicit TableColumn (const juce::String& name);

    /** The name in words with capitals ("mainName" → "Main Name"). */
    juce::String getCaption() const;

    zek::StringObject name;
    zek::Boolean visible { true };
    zek::PositiveInteger width { 150 };
    zek::Boolean sortable;
    zek::Boolean resizable { true };
};

/** The meta-class "TableColumn": base "Object". */
class TableColumnClass : public zek::CppClassOf<TableColumn, TableColumnClass>
{
public:
    TableColumnClass();
};

} // namespace flox
