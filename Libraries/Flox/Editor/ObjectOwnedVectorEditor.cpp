/*
 * Edits an owned vector as a table of its elements, with toolbar buttons to add one and to clear
 * them all. The buttons are trigger variables of the editor: pressing one arrives in
 * variableChanged, which starts the matching action on the target. Adding is left to the vector's
 * default create command, while clearing asks first and then runs as one transaction.
 */
#include "Flox/Editor/ObjectOwnedVectorEditor.h"

#include "Flox/Command/CreateCommand.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

ObjectOwnedVectorEditor::ObjectOwnedVectorEditor()
{
    add.setParent (this);
    clear.setParent (this);
}

ObjectOwnedVectorEditor::~ObjectOwnedVectorEditor() = default;

void ObjectOwnedVectorEditor::configureTable (zek::ObjectOwnedVector& vector, Table& table)
{
    table.setRootObject (&vector, false);
    table.header.stretchToFit.setValue (true);
    // Brings the list of accessible rows up to date before it is counted and read below; the first
    // element is then selected, if there is one.
    table.updateAccessibleRows();

    if (table.getNumAccessibleRows() > 0)
        if (auto* first = table.getAccessibleRow (0))
            table.selectTarget (first->getTarget(), false, false);
}

void ObjectOwnedVectorEditor::fillToolbar (Toolbar& toolbar, zek::Object*& /*owner*/)
{
    auto* vector = getTypedTarget();

    if (vector == nullptr)
        return;

    auto* declaration = vector->getDeclaration();

    // Buttons appear unless the declaration says otherwise: a vector without a declaration, or
    // with one lacking the attribute, counts as editable, and only "editable" set to false leaves
    // them out.
    if (declaration != nullptr && ! declaration->getBooleanAttribute ("editable", true))
        return;

    toolbar.addObject (&add, "Add", true);
    toolbar.addObject (&clear, "Clear", true);
}

void ObjectOwnedVectorEditor::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Triggers that change before the editor is ready, or while it has no target, start nothing;
    // the base is told of them all the same.
    if (isInitialized() && hasTarget())
    {
        if (&variable == &add)
            addElement();
        else if (&variable == &clear)
            clearAfterAsking (zek::getCurrentExecutionContext());
    }

    TableBasedValueWidget::variableChanged (variable, changedObject);
}

void ObjectOwnedVectorEditor::addElement()
{
    auto* vector = getTypedTarget();

    if (vector == nullptr)
        return;

    // A null command means the vector offers no default way to create an element, and the button
    // then does nothing.
    if (auto* command = createDefaultCreateCommand (*vector))
    {
        // Holds the command for the length of its run, so that references taken and dropped
        // meanwhile cannot destroy it. The release below gives this hold back.
        command->addReference();
        command->executeInDefaultContext();
        command->releaseReference();
    }
}

void ObjectOwnedVectorEditor::clearAfterAsking (zek::ExecutionContext& context)
{
    auto* vector = getTypedTarget();

    if (vector == nullptr)
        return;

    const zek::ScopedExecutionSection section (context, "Clear");
    // Read once, so the question and the transaction name the target alike.
    const auto name = getTargetName (false);
    bool canceled = false;

    // Both results matter: clearing goes on only with a yes and without a cancel, so a dialog that
    // was canceled changes nothing whatever value it returns.
    if (! context.ask ("Are you sure to clear " + name + "?", canceled, "Yes", "No") || canceled)
        return;

    if (auto* current = getTable())
    {
        // Passing an empty selection makes the table let go of the elements before they are
        // removed, so its selection does not refer to objects about to disappear.
        zek::ObjectSelection nothing;
        current->selectTargets (nothing);
    }

    // Opened only after the answer, so that a refusal leaves no empty step, and before the clear,
    // so that the removal is recorded.
    const zek::TransactionScope transaction ("Clear " + name, *vector);
    vector->clear (true);
}

//==============================================================================
ObjectOwnedVectorEditorClass::ObjectOwnedVectorEditorClass()
    : CppClassOf ({ "ValueWidget(ObjectOwnedVector)", false, {},
                    { ZEK_VARIABLE (ObjectOwnedVectorEditor, widget, "ToolsAndContentLayout", false),
                      ZEK_VARIABLE (ObjectOwnedVectorEditor, add, "Trigger", false),
                      ZEK_VARIABLE (ObjectOwnedVectorEditor, clear, "Trigger", false) } })
{
}

} // namespace flox
