/*
 * Edits preferences through a clone, so that the target changes only on apply. initializeContent()
 * clones the target, builds the table over the clone, puts a widget for it in the slot and then
 * follows the table's selection. A new selection arrives in objectChanged() and goes on to
 * showSelectedCategory(), which sets currentObject for the contextual editor and rebuilds the
 * header row. The triggers arrive in variableChanged() and copy values between the default object,
 * the target and the clone. The widget depends on the table and the table on the clone, so they
 * are released in that order.
 */
#include "Flox/Editor/PreferencesEditor.h"

#include "Flox/Editor/PreferencesTableWidget.h"
#include "Flox/Menu/Toolbar.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Core/Accessor.h"

#include "PreferencesEditor.flox.h"

namespace flox
{

PreferencesEditor::PreferencesEditor()
{
    // The undeclared table gets the editor as parent too: its root row finds the categories by
    // climbing the parents up to a PreferencesEditor.
    for (auto* variable : std::initializer_list<zek::Object*> { &currentObject, &localPreferences, &stackLayout,
                                                                 &contextualEditor, &currentObjectName, &resetToDefault,
                                                                 &dismissChanges, &applyChanges, &table })
        variable->setParent (this);
}

PreferencesEditor::~PreferencesEditor()
{
    // The content's table widget shows the table, whose rows show the copy: they go in that order.
    deinitialize();

    // After deinitializeContent() has run, table is already empty and this step does nothing.
    if (auto* current = table.get())
        zek::View::detach (current->lastSelectedRowTarget);

    table.set (nullptr, false);
    localPreferences.set (nullptr, false);
}

//==============================================================================
std::vector<zek::Object*> PreferencesEditor::getCategories()
{
    std::vector<zek::Object*> categories;
    auto* copy = localPreferences.get();

    if (copy == nullptr)
        return categories;

    if (auto* map = dynamic_cast<zek::ObjectMap*> (copy))
    {
        for (const auto& entry : map->getEntries())
        {
            auto* value = entry.value;

            if (value == nullptr)
                continue;

            // An owned pointer is replaced by what it holds. For the entries null, an empty
            // pointer, a pointer to A, a plain B and a plain LanguageChoice, the result is A, B.
            // The class name is tested on plain values only, not on held objects.
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (value))
            {
                if (auto* held = pointer->get())
                    categories.push_back (held);
            }
            else if (value->getClassName() != "LanguageChoice")
            {
                categories.push_back (value);
            }
        }

        return categories;
    }

    // Outside a map nothing is unwrapped: a variable that is an owned pointer is listed itself,
    // even when empty.
    for (int i = 0; i < copy->getNumVariables(); ++i)
        if (auto* variable = copy->getVariable (i); variable != nullptr && variable->isEditable() && variable->isVisible())
            categories.push_back (variable);

    return categories;
}

bool PreferencesEditor::hasUnappliedChanges()
{
    auto* target = getTarget();
    auto* copy = localPreferences.get();

    if (target == nullptr || copy == nullptr)
        return false;

    // By value all the way down: owned objects are compared by what they hold, not by identity.
    struct NothingSkipped : zek::ObjectPredicate
    {
        bool test (const zek::Object&) const override     { return false; }
    };

    // The classes are compared first, so equalsUnder() runs only between two objects of the same
    // class.
    return copy->getClass() != target->getClass() || ! copy->equalsUnder (*target, NothingSkipped());
}

//==============================================================================
void PreferencesEditor::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &resetToDefault)
        resetCopyToDefault();
    else if (&variable == &dismissChanges)
        dismissCopy();
    else if (&variable == &applyChanges)
        applyCopy();
    else
        DesignedObjectValueWidget::variableChanged (variable, changedObject);
}

void PreferencesEditor::resetCopyToDefault()
{
    auto* copy = localPreferences.get();
    auto* cls = copy != nullptr ? copy->getClass() : nullptr;
    auto* defaults = cls != nullptr ? cls->getDefaultObject() : nullptr;

    // Without a copy, a class or a default object there is nothing to copy from; a copy that is
    // itself the default object must not be copied onto itself.
    if (defaults == nullptr || defaults == copy)
        return;

    // The scope lasts to the end of the method, so copyTo() falls inside the transaction. It is
    // opened on the copy, as the target is not touched.
    const zek::TransactionScope transaction ("Reset to default", *copy);
    defaults->copyTo (*copy);
}

void PreferencesEditor::dismissCopy()
{
    auto* copy = localPreferences.get();
    auto* target = getTarget();

    if (copy == nullptr || target == nullptr)
        return;

    const zek::TransactionScope transaction ("Dismiss changes", *copy);
    target->copyTo (*copy);
}

void PreferencesEditor::applyCopy()
{
    auto* copy = localPreferences.get();
    auto* target = getTarget();

    if (copy == nullptr || target == nullptr)
        return;

    // Opened on the target, the object written here. The copy stays in place afterwards, so
    // editing goes on and hasUnappliedChanges() compares it with the newly written values.
    const zek::TransactionScope transaction ("Apply changes", *target, true);
    copy->copyTo (*target);
}

//==============================================================================
void PreferencesEditor::initializeContent()
{
    // Has to come first: the description supplies the slot filled below, and also sets stackLayout
    // and contextualEditor.
    DesignedObjectValueWidget::initializeContent();

    auto* target = getTarget();

    if (target == nullptr)
        return;

    auto* copy = target->clone (target->getParent());

    // When cloning gives nothing, the designed content stays without a table, and the triggers
    // return early because localPreferences is empty.
    if (copy == nullptr)
        return;

    // The owned pointer adopts the copy: the editor owns it from now on.
    localPreferences.set (copy, true);

    // Needs localPreferences set already, since getCategories() reads the rows' objects from it.
    // The table in turn must be in its pointer before selectFirstCategory(), which does nothing
    // without one.
    table.set (new PreferencesTable (copy), true);
    table->header.stretchToFit.setValue (true);
    selectFirstCategory();

    auto* tableWidget = new PreferencesTableWidget (table.get());
    tableWidget->showHeader.setValue (false, zek::Notify::no);

    auto& options = tableWidget->layoutOptions;
    options.topMargin.setValue (19.0, zek::Notify::no);
    options.bottomMargin.setValue (10.0, zek::Notify::no);
    options.leftMargin.setValue (10.0, zek::Notify::no);
    options.rightMargin.setValue (10.0, zek::Notify::no);
    options.marginsUnit.setValue (UICoordinatesUnit::pixels, zek::Notify::no);
    options.marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom, zek::Notify::no);

    Widget* slotWidget = tableWidget;
    setSlotWidget (tableSlotIdentifier, slotWidget, true);

    if (table.get() != nullptr)
        selectFirstCategory();

    // The contextual editor is given the weak pointer and not the category, so a later selection
    // only has to change currentObject.
    if (auto* editor = contextualEditor.get())
        editor->setTarget (&currentObject, true);

    // Following the selection starts last, because showSelectedCategory() relies on the table and
    // on the contextual editor having its target.
    if (auto* current = table.get())
        zek::View::attach (current->lastSelectedRowTarget, true);
}

void PreferencesEditor::deinitializeContent()
{
    DesignedObjectValueWidget::deinitializeContent();

    if (auto* current = table.get())
    {
        // lastSelectedRowTarget is a member of the table, so it has to be detached while the table
        // still exists.
        zek::View::detach (current->lastSelectedRowTarget);
        table.set (nullptr, true);
    }

    localPreferences.set (nullptr, true);
}

void PreferencesEditor::selectFirstCategory()
{
    auto* current = table.get();

    if (current == nullptr)
        return;

    // The first row is taken from the accessible rows, so these are brought up to date before
    // being counted. With no categories the selection is left as it is.
    current->updateAccessibleRows();

    if (current->getNumAccessibleRows() > 0)
        if (auto* first = current->getAccessibleRow (0))
            current->selectTarget (first->getTarget(), false, false);
}

void PreferencesEditor::resized()
{
    applyLayoutOptions (false);
    DesignedObjectValueWidget::resized();
}

void PreferencesEditor::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Matched by address, so a change seen through another viewed object still reaches the base.
    if (auto* current = table.get(); current != nullptr && &viewed == &current->lastSelectedRowTarget)
    {
        showSelectedCategory();
        return;
    }

    DesignedObjectValueWidget::objectChanged (viewed, changedObject);
}

void PreferencesEditor::showSelectedCategory()
{
    auto* current = table.get();
    auto* selected = current != nullptr ? current->lastSelectedRowTarget.get() : nullptr;

    // Set before getCurrentWidget() is read below: the contextual editor works through this
    // pointer, and the widget wanted is the new category's.
    currentObject.set (selected, true);
    currentObjectName.setValue (selected != nullptr ? selected->getName() : juce::String());

    // The header keeps the category name only: what follows it belonged to the category shown before.
    auto* header = stackLayout.get();

    // Removes from the end down to index 1: with four widgets, 3, 2 and 1 go and 0, the name,
    // stays. This comes before the early return below, so an old toolbar goes even when the new
    // category has no editor.
    if (header != nullptr)
        while (header->getNumWidgets() > 1)
            header->removeWidget (*header->getWidget (header->getNumWidgets() - 1), true);

    auto* editor = contextualEditor.get();
    auto* shown = editor != nullptr ? dynamic_cast<ObjectValueWidget*> (editor->getCurrentWidget()) : nullptr;

    if (shown == nullptr)
        return;

    if (shown->getClassName() == "ConfigurableStringDefaultWidget")
        shown->layoutOptions.verticalAlignment.setValue (Alignment::origin);

    if (header != nullptr)
        addToolbarFromFactory (*shown, *header);
}

//==============================================================================
PreferencesEditorClass::PreferencesEditorClass()
    : CppClassOf ({ "DesignedObjectValueWidget", false,
                    { { "floxSourceCode", PreferencesEditorFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/Editor/PreferencesEditor.flox\"" },
                      { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (PreferencesEditor, currentObject, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (PreferencesEditor, localPreferences, "ObjectOwnedPointer", false),
                      ZEK_VARIABLE (PreferencesEditor, stackLayout, "WeakPointer(StackLayout)", false),
                      ZEK_VARIABLE (PreferencesEditor, contextualEditor, "WeakPointer(WeakPointerContextualEditor)", false),
                      ZEK_VARIABLE (PreferencesEditor, currentObjectName, "String", true),
                      ZEK_VARIABLE (PreferencesEditor, resetToDefault, "Trigger", false),
                      ZEK_VARIABLE (PreferencesEditor, dismissChanges, "Trigger", false),
                      ZEK_VARIABLE (PreferencesEditor, applyChanges, "Trigger", false) } })
{
}

} // namespace flox
