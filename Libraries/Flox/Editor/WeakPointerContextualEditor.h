#pragma once

#include "Flox/Editor/ContextualEditor.h"
#include "Zek/Atomic/ClassObject.h"

namespace flox
{

//==============================================================================
/**
    The contextual editor of a weak pointer: it shows the editor of the pointed object, and a
    placeholder panel while the pointer is empty.

    The editor of an object is an instance of editorClass when that is set, else the look-and-feel's
    editor of the object, else its default value widget. The placeholder, an empty panel captioned
    "No selected <friendly name of the pointer's target class, in lower case>", is made on first need
    and kept in defaultWidget for the editor's whole life: every empty pointer shows that one panel.
    defaultWidget is never written with the editor's state.

    Only a target that is a weak pointer counts as a target. Message thread only.
*/
class WeakPointerContextualEditor : public ContextualEditor
{
public:
    WeakPointerContextualEditor();
    ~WeakPointerContextualEditor() override;

    /** The target as a weak pointer, or null. */
    zek::ObjectWeakPointer* getTargetWeakPointer();

    /** The base test, and the target is a weak pointer. */
    bool hasTarget() override;
    /** The caption; else the friendly name of editorClass when set; else the widget's default text. */
    juce::String toString() const override;
    /** Every variable but defaultWidget. */
    void writeVariable (zek::ObjectExporter& exporter, int index) const override;

    /** The editor of object: an instance of editorClass attached to it when set, else the
        look-and-feel's editor of it, else its default value widget; counted at 0, or null. */
    ObjectValueWidget* createEditorFor (zek::Object& object);

    //==============================================================================
    /** The class of the editor to make for the pointed object; none: the automatic choice. */
    zek::ClassObject editorClass;
    /** The placeholder shown while the pointer is empty; made on first need. */
    zek::OwnedPointer<Widget> defaultWidget;

protected:
    /** The pointed object's editor (its target pointer keeps the object's address, so that it is
        written with one); without an object, the placeholder. */
    Widget* createWidgetForTarget (zek::Object& target) override;
    /** A new placeholder panel, counted at 0, captioned after the pointer's target class. */
    virtual Widget* createDefaultWidget();
};

/** The meta-class "WeakPointerContextualEditor": base "ContextualEditor", concrete; target =
    ObjectWeakPointer; variables editorClass and defaultWidget. */
class WeakPointerContextualEditorClass : public zek::CppClassOf<WeakPointerContextualEditor, WeakPointerContextualEditorClass>
{
public:
    WeakPointerContextualEditorClass();
};

} // namespace flox
