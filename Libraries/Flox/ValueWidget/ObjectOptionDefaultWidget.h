#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Zek/Container/ObjectOption.h"

namespace flox
{

//==============================================================================
/**
    The default editor of an option (a value that can be switched off): in one row, the toggle of
    its "enabled" flag, toggleWidth pixels wide, then, valueMargin pixels on, the default editor of
    the held value stretched over the rest of the row. The value's editor follows the option's own
    rule: it edits only while the option is enabled.

    The content is a stack, made horizontal when the widget is shown, and built again from scratch at
    every initialization and every target update; without an option as target it stays empty. It
    works without a target. Message thread only.
*/
class ObjectOptionDefaultWidget : public WidgetBasedValueWidget<zek::ObjectOption, StackLayout>
{
public:
    ObjectOptionDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit ObjectOptionDefaultWidget (zek::ObjectOption* target);
    ~ObjectOptionDefaultWidget() override;

    /** The width of the "enabled" toggle, and the stack's margin once the row is built. */
    static constexpr int toggleWidth = 30;
    static constexpr int valueMargin = 8;

    /** Empties the stack; with an option as target, appends the toggle and the value's editor (when
        the value has one). */
    void rebuildContent();

    //==============================================================================
    /** The template's content, then the row made horizontal and built. */
    void initializeContent() override;
    /** Observes the current target, then builds the row again. */
    void updateTarget() override;
};

/** The meta-class "ObjectOptionDefaultWidget": base "ValueWidget(ObjectOption)", concrete,
    "handlesNullTarget", no variables. */
class ObjectOptionDefaultWidgetClass : public zek::CppClassOf<ObjectOptionDefaultWidget, ObjectOptionDefaultWidgetClass>
{
public:
    ObjectOptionDefaultWidgetClass();
};

} // namespace flox
