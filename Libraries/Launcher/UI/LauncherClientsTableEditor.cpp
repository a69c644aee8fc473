#include "Launcher/UI/LauncherClientsTableEditor.h"

#include "Launcher/UI/LauncherClientsTable.h"

namespace launcher
{

LauncherClientsTableEditor::LauncherClientsTableEditor() = default;
LauncherClientsTableEditor::~LauncherClientsTableEditor() = default;

zek::Object* LauncherClientsTableEditor::accessTable (zek::Object& editor)
{
    return &static_cast<LauncherClientsTableEditor&> (editor).table;
}

flox::Table* LauncherClientsTableEditor::createTable (zek::OwnedVector<LauncherClient>& clients)
{
    auto* tableClass = LauncherClientsTableClass::getInstance();
    auto* created = tableClass != nullptr ? tableClass->createObject() : nullptr;

    if (auto* made = dynamic_cast<flox::Table*> (created))
        return made;

    if (created != nullptr)
        created->destroy();

    return TableBasedValueWidget::createTable (clients);
}

void LauncherClientsTableEditor::configureTable (zek::OwnedVector<LauncherClient>& clients, flox::Table& newTable)
{
    newTable.declareColumns();

    if (auto* root = newTable.getRootRow(); root != nullptr && root->getTarget() == &clients)
        return;

    newTable.setRootObject (&clients, false);
}

flox::Widget* LauncherClientsTableEditor::createTableWidget (flox::Table& newTable)
{
    // Set here rather than after the content is built, so that a table widget made again for a new
    // target selects several rows too.
    auto* tableWidget = new flox::TableWidget (&newTable);
    tableWidget->multipleSelectionEnabled.setValue (true);
    return tableWidget;
}

//==============================================================================
LauncherClientsTableEditorClass::LauncherClientsTableEditorClass()
    : CppClassOf ({ "ValueWidget(OwnedVector(LauncherClient))", false, {},
                    { zek::VariableSpec { "OwnedPointer(Table)", "table", &LauncherClientsTableEditor::accessTable, false } } })
{
}

} // namespace launcher
