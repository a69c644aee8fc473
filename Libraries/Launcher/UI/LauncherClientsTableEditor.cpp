/*
 * Supplies the table for a list of clients and points it at that list. The model comes from
 * createTable, configureTable gives it columns and a root, and initializeContent then adjusts the
 * finished widget. The meta-class publishes the same table member through accessTable.
 */
#include "Launcher/UI/LauncherClientsTableEditor.h"

#include "Launcher/UI/LauncherClientsTable.h"

namespace launcher
{

LauncherClientsTableEditor::LauncherClientsTableEditor() = default;
LauncherClientsTableEditor::~LauncherClientsTableEditor() = default;

zek::Object* LauncherClientsTableEditor::accessTable (zek::Object& editor)
{
    // The cast is unchecked, so editor must really be a LauncherClientsTableEditor.
    return &static_cast<LauncherClientsTableEditor&> (editor).table;
}

flox::Table* LauncherClientsTableEditor::createTable (zek::OwnedVector<LauncherClient>& clients)
{
    auto* tableClass = LauncherClientsTableClass::getInstance();
    auto* created = tableClass != nullptr ? tableClass->createObject() : nullptr;

    // A null created also fails this cast, so both failures reach the fallback below.
    if (auto* made = dynamic_cast<flox::Table*> (created))
        return made;

    // An object that is no table has no other owner here, so it is destroyed before falling back.
    if (created != nullptr)
        created->destroy();

    return TableBasedValueWidget::createTable (clients);
}

void LauncherClientsTableEditor::configureTable (zek::OwnedVector<LauncherClient>& clients, flox::Table& newTable)
{
    newTable.declareColumns();

    // A table already rooted at this very vector keeps its root.
    if (auto* root = newTable.getRootRow(); root != nullptr && root->getTarget() == &clients)
        return;

    newTable.setRootObject (&clients, false);
}

void LauncherClientsTableEditor::initializeContent()
{
    TableBasedValueWidget::initializeContent();

    // The table widget is looked up only after the base has built the content.
    if (auto* tableWidget = getTableWidget())
        tableWidget->multipleSelectionEnabled.setValue (true);
}

//==============================================================================
LauncherClientsTableEditorClass::LauncherClientsTableEditorClass()
    : CppClassOf ({ "ValueWidget(OwnedVector(LauncherClient))", false, {},
                    { zek::VariableSpec { "OwnedPointer(Table)", "table", &LauncherClientsTableEditor::accessTable, false } } })
{
}

} // namespace launcher
