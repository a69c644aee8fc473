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
#include "Flox/Editor/SourceCodeEditor.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<VariablesEditorClass> ("VariablesEditor"),

        // Contextual editors.
        zek::registerClass<ContextualEditorClass>             ("ContextualEditor"),
        zek::registerClass<WeakPointerContextualEditorClass>  ("WeakPointerContextualEditor"),
        zek::registerClass<OwnedPointerContextualEditorClass> ("OwnedPointerContextualEditor"),

        // Editors of the owning containers.
        zek::registerClass<ObjectOwnedPointerEditorClass> ("ObjectOwnedPointerEditor"),
        zek::registerClass<ObjectOwnedVectorEditorClass>  ("ObjectOwnedVectorEditor"),
        // Source code.
        zek::registerClass<SourceCodeEditorClass> ("SourceCodeEditor"),

        // Hierarchical selections: the status button, the rows, the table and the editors.
        zek::registerClass<HierarchicalSelectionStatusDefaultWidgetClass> ("HierarchicalSelectionStatusDefaultWidget"),
        zek::registerClass<HierarchicalSelectionScopeTableRowClass>       ("HierarchicalSelectionScopeTableRow"),
        zek::registerClass<HierarchicalSelectionRootTableRowClass>        ("HierarchicalSelectionRootTableRow"),
        zek::registerClass<HierarchicalSelectionTableClass>               ("HierarchicalSelectionTable"),
        zek::registerClass<HierarchicalSelectionEditorClass>              ("HierarchicalSelectionEditor"),
        zek::registerClass<HierarchicalSelectionDefaultWidgetClass>       ("HierarchicalSelectionDefaultWidget"),
    };

    zek::Class* getVariablesEditorClass()     { return VariablesEditorClass::getInstance(); }
}

FloxEditorLibrary::FloxEditorLibrary()
{
    addRegistrations (registrations);
    FloxLookAndFeel::variablesEditorClass.install (&getVariablesEditorClass);
}

FloxEditorLibrary::~FloxEditorLibrary()
{
    FloxLookAndFeel::variablesEditorClass.remove (&getVariablesEditorClass);
    removeRegistrations (registrations);
}

} // namespace flox
