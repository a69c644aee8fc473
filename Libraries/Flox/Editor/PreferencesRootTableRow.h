#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The hidden root row of a PreferencesTable: its children are the categories of the nearest
    PreferencesEditor above it (PreferencesEditor::getCategories), each shown by a
    PreferencesTableRow; outside an editor it has none. One level deep (maximumDepth 1). Message
    thread only.
*/
class PreferencesRootTableRow : public ObjectTableRow
{
public:
    PreferencesRootTableRow();
    ~PreferencesRootTableRow() override;

    /** The categories of the enclosing editor; none without one. */
    std::vector<zek::Object*> getChildObjects() override;
    /** A new PreferencesTableRow (maximumDepth 0), counted at 0. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
};

/** The meta-class "PreferencesRootTableRow": base "ObjectTableRow", nothing of its own. */
class PreferencesRootTableRowClass : public zek::CppClassOf<PreferencesRootTableRow, PreferencesRootTableRowClass>
{
public:
    PreferencesRootTableRowClass();
};

} // namespace flox
