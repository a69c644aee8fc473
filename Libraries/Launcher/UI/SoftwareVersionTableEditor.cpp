/*
 * Chooses and fills the table that shows a version database. The method createTable uses
 * tableClass where it fits and otherwise leaves the choice to the base widget, and configureTable
 * gives the table its columns and root.
 */
#include "Launcher/UI/SoftwareVersionTableEditor.h"

namespace launcher
{

SoftwareVersionTableEditor::SoftwareVersionTableEditor()
{
    tableClass.setParent (this);
}

SoftwareVersionTableEditor::~SoftwareVersionTableEditor() = default;

flox::Table* SoftwareVersionTableEditor::createTable (SoftwareVersionDatabase& database)
{
    auto* cls = tableClass.getClass();
    auto* plainTable = flox::TableClass::getInstance();

    // The class is tested before anything is created; the cast below still covers a class that
    // makes no C++ Table.
    if (cls != nullptr && plainTable != nullptr && cls->inheritsFrom (plainTable))
    {
        auto* created = cls->createObject();

        if (auto* table = dynamic_cast<flox::Table*> (created))
            return table;

        if (created != nullptr)
            created->destroy();
    }

    return TableBasedValueWidget::createTable (database);
}

void SoftwareVersionTableEditor::configureTable (SoftwareVersionDatabase& database, flox::Table& table)
{
    // Columns come before the root, because SoftwareVersionDatabaseTable::rowCreated widens
    // nothing while it finds no main column.
    table.declareColumns();

    // Configuring again with the same database keeps the present root row.
    if (auto* root = table.getRootRow(); root != nullptr && root->getTarget() == &database)
        return;

    table.setRootObject (&database, true);
}

//==============================================================================
SoftwareVersionTableEditorClass::SoftwareVersionTableEditorClass()
    : CppClassOf ({ "ValueWidget(SoftwareVersionDatabase)", false, {},
                    { ZEK_VARIABLE (SoftwareVersionTableEditor, tableClass, "ClassObject", false) } })
{
}

} // namespace launcher
