#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The editor of an owned pointer: the pointer's own default value widget (its class chooser) as
    the header tool of the layout "widget", and below it a weak-pointer contextual editor that shows
    the editor of the object the pointer holds, or its "No selected object" panel while the pointer
    is empty.

    ownedObject follows the held object at every change of the target. Message thread only.
*/
class ObjectOwnedPointerEditor : public WidgetBasedValueWidget<zek::ObjectOwnedPointer, ToolsAndContentLayout>
{
public:
    ObjectOwnedPointerEditor();
    ~ObjectOwnedPointerEditor() override;

    /** The chooser in the header, then the contextual editor as content; the layout then shows. */
    void initializeContent() override;
    /** ownedObject set, with notification, to the object the target holds (null without one). */
    void targetChanged() override;

    /** Follows the target's object; not a declared variable. */
    zek::ObjectWeakPointer ownedObject;
};

/** The meta-class "ObjectOwnedPointerEditor": base "ValueWidget(ObjectOwnedPointer)"; variable
    widget (ToolsAndContentLayout). */
class ObjectOwnedPointerEditorClass : public zek::CppClassOf<ObjectOwnedPointerEditor, ObjectOwnedPointerEditorClass>
{
public:
    ObjectOwnedPointerEditorClass();
};

} // namespace flox
