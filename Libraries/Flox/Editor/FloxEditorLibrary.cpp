/*
 * Makes the editor classes known to the class system for as long as a library object exists. One
 * table pairs each meta-class with the name it is registered under, and constructor and destructor
 * both pass that same table, so what is added is also what is removed. Beside it, a function that
 * yields the variables editor's meta-class is installed as a hook in FloxLookAndFeel. Tear-down
 * runs in the opposite order to set-up: the hook goes first, then the registrations. In the table
 * HierarchicalSelectionEditor stands ahead of HierarchicalSelectionDefaultWidget, whose meta-class
 * names it as its base.
 */
#include "Flox/Editor/FloxEditorLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Editor/ContextualEditor.h"
#include "Flox/Editor/HierarchicalSelectionDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionEditor.h"
#include "Flox/Editor/HierarchicalSelectionRootTableRow.h"
#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"
#include "Flox/Editor/HierarchicalSelectionStatusDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionTable.h"
#include "Flox/Editor/ObjectOwnedPointerEditor.h"
#include "Flox/Editor/ObjectOwnedVectorEditor.h"
#include "Flox/Editor/OwnedPointerContextualEditor.h"
#include "Flox/Editor/PreferencesEditor.h"
#include "Flox/Editor/PreferencesRootTableRow.h"
#include "Flox/Editor/PreferencesTable.h"
#include "Flox/Editor/PreferencesTableRow.h"
#include "Flox/Editor/PreferencesTableWidget.h"
#include "Flox/Editor/SelectionHistoryWidget.h"
#include "Flox/Editor/SkinChoiceEditor.h"
#include "Flox/Editor/SourceCodeEditor.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. A commented name is an editor not built
        yet: its registration takes the comment's place. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<ContextualEditorClass>             ("ContextualEditor"),
        zek::registerClass<WeakPointerContextualEditorClass>  ("WeakPointerContextualEditor"),
        zek::registerClass<OwnedPointerContextualEditorClass> ("OwnedPointerContextualEditor"),
        zek::registerClass<VariablesEditorTableClass>         ("VariablesEditorTable"),
        zek::registerClass<VariablesEditorClass>              ("VariablesEditor"),
        zek::registerClass<SourceCodeEditorClass>             ("SourceCodeEditor"),
        zek::registerClass<SelectionHistoryWidgetClass> ("SelectionHistoryWidget"),
        zek::registerClass<ObjectOwnedPointerEditorClass>     ("ObjectOwnedPointerEditor"),
        zek::registerClass<ObjectOwnedVectorEditorClass>      ("ObjectOwnedVectorEditor"),
        zek::registerClass<PreferencesTableWidgetClass> ("PreferencesTableWidget"),
        zek::registerClass<PreferencesTableRowClass> ("PreferencesTableRow"),
        zek::registerClass<PreferencesRootTableRowClass> ("PreferencesRootTableRow"),
        zek::registerClass<PreferencesTableClass> ("PreferencesTable"),
        zek::registerClass<PreferencesEditorClass> ("PreferencesEditor"),
        zek::registerClass<SkinChoiceEditorClass> ("SkinChoiceEditor"),
        zek::registerClass<HierarchicalSelectionStatusDefaultWidgetClass> ("HierarchicalSelectionStatusDefaultWidget"),
        zek::registerClass<HierarchicalSelectionScopeTableRowClass> ("HierarchicalSelectionScopeTableRow"),
        zek::registerClass<HierarchicalSelectionRootTableRowClass> ("HierarchicalSelectionRootTableRow"),
        zek::registerClass<HierarchicalSelectionTableClass> ("HierarchicalSelectionTable"),
        zek::registerClass<HierarchicalSelectionEditorClass> ("HierarchicalSelectionEditor"),
        zek::registerClass<HierarchicalSelectionDefaultWidgetClass> ("HierarchicalSelectionDefaultWidget"),
    };

    // Asks for the instance only when called, so passing this function's address around does not
    // touch the meta-class. The address also serves as the key by which the hook is removed again.
    zek::Class* getVariablesEditorClass()     { return VariablesEditorClass::getInstance(); }
}

FloxEditorLibrary::FloxEditorLibrary()
{
    // Registered before the hook is installed, so a caller coming through the hook finds the
    // editor classes already registered.
    addRegistrations (registrations);
    // Must be given the same function as the remove call in the destructor; a different one there
    // would leave this hook pointing into the library.
    FloxLookAndFeel::variablesEditorClass.install (&getVariablesEditorClass);
}

FloxEditorLibrary::~FloxEditorLibrary()
{
    // Taken out while the classes are still registered, so that the hook never leads to a class
    // already withdrawn.
    FloxLookAndFeel::variablesEditorClass.remove (&getVariablesEditorClass);
    removeRegistrations (registrations);
}

} // namespace flox
