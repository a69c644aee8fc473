/*
 * Chooses which widget to show for a weak pointer. createWidgetForTarget asks createEditorFor for
 * an editor when the pointer holds an object, and otherwise returns a placeholder panel that is
 * made once and kept in defaultWidget. The placeholder is left out when the editor's variables are
 * written.
 */
#include "Flox/Editor/WeakPointerContextualEditor.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Static/EmptyPanelWidget.h"

namespace flox
{

WeakPointerContextualEditor::WeakPointerContextualEditor()
{
    editorClass.setParent (this);
    defaultWidget.setParent (this);
}

WeakPointerContextualEditor::~WeakPointerContextualEditor() = default;

zek::ObjectWeakPointer* WeakPointerContextualEditor::getTargetWeakPointer()
{
    return dynamic_cast<zek::ObjectWeakPointer*> (getTarget());
}

bool WeakPointerContextualEditor::hasTarget()
{
    // The base test alone would also accept a target of another type. A null target fails the cast
    // as well.
    return ContextualEditor::hasTarget() && getTargetWeakPointer() != nullptr;
}

juce::String WeakPointerContextualEditor::toString() const
{
    if (caption.getValue().isNotEmpty())
        return caption.getValue();

    if (auto* cls = editorClass.getClass())
        return cls->getName();

    return ContextualEditor::toString();
}

void WeakPointerContextualEditor::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    // The placeholder is the editor's own furniture, not something the user made.
    if (const_cast<WeakPointerContextualEditor&> (*this).getVariable (index) == &defaultWidget)
        return;

    ContextualEditor::writeVariable (exporter, index);
}

ObjectValueWidget* WeakPointerContextualEditor::createEditorFor (zek::Object& object)
{
    // A set editorClass is final: if instantiating it gives null, that null is returned and the
    // two automatic choices below are not tried.
    if (auto* cls = editorClass.getClass())
        return instantiateValueWidget (cls, &object, this);

    if (auto* editor = createEditorWidget (&object, this))
        return editor;

    return createDefaultValueWidget (&object, this);
}

Widget* WeakPointerContextualEditor::createWidgetForTarget (zek::Object& target)
{
    auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (&target);

    if (pointer != nullptr)
    {
        // Once there is an object, its editor is returned even when it is null. The placeholder is
        // for an empty pointer or a target that is not a weak pointer.
        if (auto* object = pointer->get())
        {
            auto* editor = createEditorFor (*object);

            // Computed now, while the object is at hand: the editor is then written with an address.
            if (editor != nullptr)
                editor->getTargetPointer().getAddress();

            return editor;
        }
    }

    if (auto* placeholder = defaultWidget.get())
        return placeholder;

    auto* placeholder = createDefaultWidget();
    // Stored before it is returned, so the next empty pointer finds this panel above instead of
    // making another.
    defaultWidget.set (placeholder, true);
    return placeholder;
}

Widget* WeakPointerContextualEditor::createDefaultWidget()
{
    // The fallback word, kept when any link in the chain below is missing, which gives "No
    // selected target". If the pointer class's "target" attribute is a class named "Widget", the
    // caption is "No selected widget".
    juce::String what ("target");

    if (auto* pointer = getTargetWeakPointer())
        if (auto* pointerClass = pointer->getClass())
            if (auto* targetClass = pointerClass->getClassAttribute ("target", nullptr))
                what = targetClass->getName().toLowerCase();

    auto* panel = new EmptyPanelWidget();
    panel->caption.setValue ("No selected " + what);
    panel->repaint();
    return panel;
}

//==============================================================================
WeakPointerContextualEditorClass::WeakPointerContextualEditorClass()
    : CppClassOf ({ "ContextualEditor", false, { { "target", "ObjectWeakPointer" } },
                    { ZEK_VARIABLE (WeakPointerContextualEditor, editorClass, "ClassObject", false),
                      ZEK_VARIABLE (WeakPointerContextualEditor, defaultWidget, "OwnedPointer(Widget)", false) } })
{
}

} // namespace flox
