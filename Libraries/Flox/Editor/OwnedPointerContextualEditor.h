#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Atomic/ClassObject.h"

namespace flox
{

//==============================================================================
/**
    The contextual editor of an owned pointer: it shows one editor of the object the pointer holds,
    without a cache, and nothing while the pointer is empty.

    The editor is an instance of editorClass when that is set, else the look-and-feel's editor of the
    object, else its default value widget. It is made again when the pointer holds another object, and
    when editorClass names another class than the shown editor's; it fills the whole widget.

    Message thread only.
*/
class OwnedPointerContextualEditor : public ValueWidget<zek::ObjectOwnedPointer>
{
public:
    OwnedPointerContextualEditor();
    ~OwnedPointerContextualEditor() override;

    /** Makes the editor match the held object and editorClass: nothing when the shown editor already
        edits the held object and editorClass is empty or its class; else the shown editor goes and,
        when the pointer holds an object, a new one is made and added. Then lays the widget out. */
    void refresh();
    /** The shown editor leaves the children and is destroyed (currentEditor is emptied). */
    void removeCurrentEditor();

    /** The editor of object: an instance of editorClass attached to it when set, else the
        look-and-feel's editor of it, else its default value widget; counted at 0, or null. */
    ObjectValueWidget* createEditorFor (zek::Object& object);

    //==============================================================================
    /** refresh(), then observes the target. */
    void initializeContent() override;
    /** The base's, then removeCurrentEditor(). */
    void deinitializeContent() override;
    /** Initialized: refresh(). */
    void targetChanged() override;
    /** A new editorClass, while initialized: refresh(). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The shown editor fills the widget. */
    void resized() override;

    //==============================================================================
    /** The class of the editor to make; none: the automatic choice. */
    zek::ClassObject editorClass;
    /** The editor shown now, owned; read-only. */
    zek::OwnedPointer<Widget> currentEditor;
};

/** The meta-class "OwnedPointerContextualEditor": base "ValueWidget(ObjectOwnedPointer)", concrete;
    variables editorClass and currentEditor. */
class OwnedPointerContextualEditorClass : public zek::CppClassOf<OwnedPointerContextualEditor, OwnedPointerContextualEditorClass>
{
public:
    OwnedPointerContextualEditorClass();
};

} // namespace flox
