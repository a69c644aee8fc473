/*
 * Keeps one child widget in step with the object an owned pointer holds. Initialization, a target
 * change and a change of editorClass lead to refresh(), which compares the shown editor's target
 * and class with what is wanted and rebuilds only on a difference. Teardown goes through
 * removeCurrentEditor(), which takes the widget out of the children before giving it up.
 */
#include "Flox/Editor/OwnedPointerContextualEditor.h"

namespace flox
{

OwnedPointerContextualEditor::OwnedPointerContextualEditor()
{
    editorClass.setParent (this);
    currentEditor.setParent (this);
}

OwnedPointerContextualEditor::~OwnedPointerContextualEditor()
{
    removeCurrentEditor();
}

ObjectValueWidget* OwnedPointerContextualEditor::createEditorFor (zek::Object& object)
{
    // A set editorClass is final: a null result is returned as it is, without trying the two
    // automatic choices below. refresh() then shows nothing.
    if (auto* cls = editorClass.getClass())
        return instantiateValueWidget (cls, &object, this);

    if (auto* editor = createEditorWidget (&object, this))
        return editor;

    return createDefaultValueWidget (&object, this);
}

void OwnedPointerContextualEditor::refresh()
{
    auto* pointer = getTypedTarget();
    auto* owned = pointer != nullptr ? pointer->get() : nullptr;
    auto* shownEditor = dynamic_cast<ObjectValueWidget*> (currentEditor.get());
    auto* shownObject = shownEditor != nullptr ? shownEditor->getTarget() : nullptr;

    // An editor whose object went with an emptied pointer edits nothing: it goes even though both
    // "objects" are null.
    const bool emptiedUnderEditor = owned == nullptr && currentEditor.get() != nullptr;

    if (shownObject == owned && ! emptiedUnderEditor)
    {
        auto* wanted = editorClass.getClass();

        // For an unchanged object, only a set editorClass that differs from the shown editor's
        // class forces a rebuild. Clearing editorClass therefore keeps the editor already shown.
        if (wanted == nullptr || shownEditor == nullptr || wanted == shownEditor->getClass())
            return;
    }

    removeCurrentEditor();

    if (owned != nullptr)
    {
        if (auto* editor = createEditorFor (*owned))
        {
            currentEditor.set (editor, true);
            addChildWidget (*editor);
        }
    }

    // A new editor gets its bounds only here, as adding it to the children does not size it.
    resized();
}

void OwnedPointerContextualEditor::removeCurrentEditor()
{
    if (auto* editor = currentEditor.get())
    {
        // Must come before the pointer is emptied: that destroys the editor, and the children
        // would still refer to it.
        removeChildWidget (*editor);
        currentEditor.set (nullptr, true);
    }
}

//==============================================================================
void OwnedPointerContextualEditor::initializeContent()
{
    // targetChanged() ignores the target until the widget is initialized, so the first editor is
    // made here.
    refresh();
    ValueWidget::initializeContent();
}

void OwnedPointerContextualEditor::deinitializeContent()
{
    ValueWidget::deinitializeContent();
    removeCurrentEditor();
}

void OwnedPointerContextualEditor::targetChanged()
{
    if (isInitialized())
        refresh();
}

void OwnedPointerContextualEditor::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &editorClass)
    {
        if (isInitialized())
            refresh();

        return;
    }

    ValueWidget::variableChanged (variable, changedObject);
}

void OwnedPointerContextualEditor::resized()
{
    if (auto* editor = currentEditor.get())
        editor->setBoundsFromRectangle (getLocalBounds());
}

//==============================================================================
OwnedPointerContextualEditorClass::OwnedPointerContextualEditorClass()
    : CppClassOf ({ "ValueWidget(ObjectOwnedPointer)", false, {},
                    { ZEK_VARIABLE (OwnedPointerContextualEditor, editorClass, "ClassObject", false),
                      ZEK_VARIABLE (OwnedPointerContextualEditor, currentEditor, "OwnedPointer(Widget)", true) } })
{
}

} // namespace flox
