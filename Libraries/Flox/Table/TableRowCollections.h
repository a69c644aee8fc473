#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Container/ObjectMap.h"

#include <unordered_map>

namespace flox
{

//==============================================================================
/** The shown rows of a table, in display order. A row is named by its target's display name. */
class TableRowSelection : public zek::Selection<ObjectTableRow>
{
public:
    juce::String getClassName() const override     { return "TableRowSelection"; }
    zek::Class* computeClass() override;
    juce::String getElementName (const zek::Object& object) const override;
};

class TableRowSelectionClass : public zek::CppClassOf<TableRowSelection, TableRowSelectionClass>
{
public:
    TableRowSelectionClass() : CppClassOf ({ "Selection(ObjectTableRow)" }) {}
};

//==============================================================================
/**
    Every live row of a table by its target. Keys and values are weak pointers: neither the target
    nor the row is kept alive. Entries whose target died are dropped before every read, with one
    change when the count changed.
*/
class TableRowByTargetMap : public zek::ObjectMap
{
public:
    juce::String getClassName() const override     { return "TableRowByTargetMap"; }
    zek::Class* computeClass() override;

    /** The live row registered for target, or null. */
    ObjectTableRow* findRow (const zek::Object& target);
    /** Registers row for target, replacing the row registered before. */
    void setRow (zek::Object& target, ObjectTableRow& row, bool notify);
    /** Every live row, in the map's order. */
    std::vector<ObjectTableRow*> getRows();
    /** The number of entries, once the dead ones are gone. */
    int getNumRows();
    /** Drops the entries whose target died; one change when something went. */
    void removeDeadEntries();

private:
    std::unordered_map<const zek::Object*, Entries::const_iterator> byTarget;
    bool indexStale = true;

    void rebuildIndex();
    static zek::Object* resolve (zek::Object* weakPointer);
};

class TableRowByTargetMapClass : public zek::CppClassOf<TableRowByTargetMap, TableRowByTargetMapClass>
{
public:
    TableRowByTargetMapClass() : CppClassOf ({ "Map({key=WeakPointer(Object),value=WeakPointer(ObjectTableRow)})" }) {}
};

} // namespace flox
