#pragma once

#include "Flox/Table/Table.h"

namespace flox
{

//==============================================================================
/**
    The table of the preferences editor's categories: over the editor's working copy, with a hidden
    PreferencesRootTableRow as root, so that the categories are the top-level rows. Its main column
    is "Preferences". Message thread only.
*/
class PreferencesTable : public Table
{
public:
    /** An empty table (no root row). */
    PreferencesTable();
    /** A table over preferences (may be null) with a new hidden PreferencesRootTableRow as root. */
    explicit PreferencesTable (zek::Object* preferences);
    ~PreferencesTable() override;
};

/** The meta-class "PreferencesTable": base "Table", mainColumnName "Preferences". */
class PreferencesTableClass : public zek::CppClassOf<PreferencesTable, PreferencesTableClass>
{
public:
    PreferencesTableClass();
};

} // namespace flox
