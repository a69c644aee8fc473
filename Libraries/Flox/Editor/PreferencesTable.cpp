/*
 * Gives a table built over an object a root row that asks the enclosing PreferencesEditor for
 * categories, so the rows depend on the table's parents and not on that object alone.
 */
#include "Flox/Editor/PreferencesTable.h"

#include "Flox/Editor/PreferencesRootTableRow.h"

namespace flox
{

PreferencesTable::PreferencesTable() = default;

PreferencesTable::PreferencesTable (zek::Object* preferences)
    : Table (preferences, new PreferencesRootTableRow(), false)
{
}

PreferencesTable::~PreferencesTable() = default;

//==============================================================================
PreferencesTableClass::PreferencesTableClass()
    : CppClassOf ({ "Table", false, { { "mainColumnName", "\"Preferences\"" } } })
{
}

} // namespace flox
