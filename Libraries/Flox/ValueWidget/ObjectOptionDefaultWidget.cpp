/*
 * Edits an option as one horizontal row: a fixed-width toggle on its enabled flag, then the
 * default editor of the held value. Initialization and target updates both end in rebuildContent,
 * which makes the row anew from the current target, so nothing built for an earlier target stays
 * in it. The value's editor is optional, so a row can hold the toggle alone.
 */
#include "Flox/ValueWidget/ObjectOptionDefaultWidget.h"

#include "Flox/ValueWidget/BooleanDefaultWidget.h"

namespace flox
{

ObjectOptionDefaultWidget::ObjectOptionDefaultWidget() = default;

ObjectOptionDefaultWidget::ObjectOptionDefaultWidget (zek::ObjectOption* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

ObjectOptionDefaultWidget::~ObjectOptionDefaultWidget() = default;

void ObjectOptionDefaultWidget::rebuildContent()
{
    // Emptied before the target is checked, so that losing the target also clears the old row.
    widget.clearWidgets (true);

    auto* option = getTypedTarget();

    if (option == nullptr)
        return;

    auto* toggle = new BooleanDefaultWidget (&option->enabled);
    toggle->layoutOptions.setFixedWidth (toggleWidth);
    widget.addWidget (toggle, true);

    widget.margin.setValue (valueMargin);

    if (auto* editor = createDefaultValueWidget (option->getValue(), &widget))
    {
        editor->layoutOptions.stretchInParentHorizontal.setValue (true);
        widget.addWidget (editor, true);
    }
}

//==============================================================================
void ObjectOptionDefaultWidget::initializeContent()
{
    WidgetBasedValueWidget::initializeContent();
    widget.orientation.setValue (StackLayout::horizontal);
    rebuildContent();
}

void ObjectOptionDefaultWidget::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();
    rebuildContent();
}

//==============================================================================
ObjectOptionDefaultWidgetClass::ObjectOptionDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectOption)", false, { { "handlesNullTarget", "true" } } })
{
}

} // namespace flox
