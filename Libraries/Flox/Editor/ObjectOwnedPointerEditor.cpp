/*
 * Edits an owned pointer in two parts: a chooser for the pointer itself in the header and, as
 * content, an editor of whatever it holds. The two are linked by ownedObject, a weak pointer that
 * the content editor has as its target. Each change of the owned pointer is copied into it with
 * notification, so the content follows without being rebuilt here.
 */
#include "Flox/Editor/ObjectOwnedPointerEditor.h"

#include "Flox/Editor/WeakPointerContextualEditor.h"

namespace flox
{

ObjectOwnedPointerEditor::ObjectOwnedPointerEditor()
{
    ownedObject.setParent (this);
}

// widget is inherited while ownedObject belongs to this class, so C++ would destroy ownedObject
// first. Emptying the layout by hand reverses that order.
ObjectOwnedPointerEditor::~ObjectOwnedPointerEditor()
{
    // The contextual editor observes ownedObject: it goes first.
    widget.content.set (nullptr, false);
    widget.headerTool.set (nullptr, false);
}

void ObjectOwnedPointerEditor::initializeContent()
{
    if (auto* chooser = createDefaultValueWidget (getTypedTarget(), &widget))
        widget.headerTool.set (chooser, true);
    else
        widget.headerTool.set (nullptr, true);

    auto* contextual = new WeakPointerContextualEditor();
    widget.content.set (contextual, true);
    contextual->setTarget (&ownedObject, true);

    // Loads ownedObject with the object held now; otherwise the content would stay empty until the
    // first change.
    targetChanged();
    WidgetBasedValueWidget::initializeContent();
}

void ObjectOwnedPointerEditor::targetChanged()
{
    auto* pointer = getTypedTarget();
    ownedObject.set (pointer != nullptr ? pointer->get() : nullptr, true);
}

//==============================================================================
ObjectOwnedPointerEditorClass::ObjectOwnedPointerEditorClass()
    : CppClassOf ({ "ValueWidget(ObjectOwnedPointer)", false, {},
                    { ZEK_VARIABLE (ObjectOwnedPointerEditor, widget, "ToolsAndContentLayout", false) } })
{
}

} // namespace flox
