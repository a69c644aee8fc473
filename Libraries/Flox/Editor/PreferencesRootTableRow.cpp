/*
 * Takes its child rows from the enclosing editor and not from its own target, so the filtering and
 * unwrapping in getCategories() decide which rows exist.
 */
#include "Flox/Editor/PreferencesRootTableRow.h"

#include "Flox/Editor/PreferencesEditor.h"
#include "Flox/Editor/PreferencesTableRow.h"

namespace flox
{

PreferencesRootTableRow::PreferencesRootTableRow()
{
    maximumDepth.setValue (1, zek::Notify::no);
}

PreferencesRootTableRow::~PreferencesRootTableRow() = default;

std::vector<zek::Object*> PreferencesRootTableRow::getChildObjects()
{
    // The climb stops at the first editor found, so with nested editors the innermost one supplies
    // the categories.
    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* editor = dynamic_cast<PreferencesEditor*> (owner))
            return editor->getCategories();

    return {};
}

ObjectTableRow* PreferencesRootTableRow::createChildRow (int, zek::Object&)
{
    return new PreferencesTableRow();
}

//==============================================================================
PreferencesRootTableRowClass::PreferencesRootTableRowClass()
    : CppClassOf ({ "ObjectTableRow", false })
{
}

} // namespace flox
