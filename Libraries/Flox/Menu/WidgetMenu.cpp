/*
 * Builds the context menu of one widget by handing the builder a series of command objects, each
 * constructed with that widget. The order of the calls is the order of the entries. Some entries
 * depend on the widget's state when the menu is filled: whether it uses a caption, whether it is a
 * designed-object widget and what kind of object holds it. A derived menu can call fill first and
 * append its own entries, as the vector layout's menu does.
 */
#include "Flox/Menu/WidgetMenu.h"

#include "Flox/Command/CallMethodOnWidgetCommand.h"
#include "Flox/Command/ChangeCaptionWidgetCommand.h"
#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Command/FitToDefaultSizeWidgetCommand.h"
#include "Flox/Command/OpenDesignerWidgetCommand.h"
#include "Flox/Command/PopCopyOfWidgetCommand.h"
#include "Flox/Command/SaveToStateFileObjectCommand.h"
#include "Flox/Command/SetDebugBackgroundWidgetCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

namespace
{
    /** Whether widget's holder can let it go: it sits in an owned pointer or an owned vector. */
    bool isWidgetHeldRemovably (const Widget& widget)
    {
        // A widget without a parent fails both casts, since a dynamic_cast of null gives null, and
        // so counts as not removable.
        auto* holder = widget.getParent();
        return dynamic_cast<zek::ObjectOwnedPointer*> (holder) != nullptr
                || dynamic_cast<zek::ObjectOwnedVector*> (holder) != nullptr;
    }
}

void WidgetMenu::fill (ObjectMenuBuilder& builder)
{
    auto* widget = getTypedTarget();

    // With no target of the right type the builder is left untouched, so the commands below can
    // rely on a non-null widget.
    if (widget == nullptr)
        return;

    if (widget->usesCaption())
        builder.addCommand (new ChangeCaptionWidgetCommand (widget));

    builder.addCommand (new FitToDefaultSizeWidgetCommand (widget));
    builder.addCommand (new SaveToStateFileObjectCommand (widget));
    builder.addCommand (new OpenDesignerWidgetCommand (widget));
    builder.addCommand (new PopCopyOfWidgetCommand (widget));

    // A name held in a variable: the class belongs to whichever program registers one.
    const juce::String editCommandName (editWidgetCommandClassName);
    builder.addCommandByClassName (editCommandName, widget);

    if (dynamic_cast<DesignedObjectValueWidget*> (widget) != nullptr)
        builder.addCommand (new CallMethodOnWidgetCommand (widget, CallMethodOnWidgetCommand::methodReloadDesignedWidgets, false));

    // Entries added from here up to endSubMenu belong to the sub-menu, whose title is given only
    // when it is closed. The two calls must stay paired.
    builder.beginSubMenu();
    // The uniform background is offered with both values of the flag, the refresh-rate one only
    // with true and the skinned one only with false. The command receives the background's
    // meta-class, so no background object is made while the menu is being filled here.
    builder.addCommand (new SetDebugBackgroundWidgetCommand (widget, false, UniformWidgetBackgroundClass::getInstance()));
    builder.addCommand (new SetDebugBackgroundWidgetCommand (widget, true, UniformWidgetBackgroundClass::getInstance()));
    builder.addCommand (new SetDebugBackgroundWidgetCommand (widget, true, DebugRefreshRateWidgetBackgroundClass::getInstance()));
    builder.addCommand (new SetDebugBackgroundWidgetCommand (widget, false, SkinnedWidgetBackgroundClass::getInstance()));
    builder.endSubMenu ("Backgrounds", true, {}, nullptr);

    builder.addSeparator();

    builder.beginSubMenu();
    // One command per listed method, in this order; a further method needs only a new element
    // here. These pass false as the last argument, whereas the two direct calls after the sub-menu
    // pass true.
    for (auto method : { CallMethodOnWidgetCommand::methodResized, CallMethodOnWidgetCommand::methodRepaint,
                         CallMethodOnWidgetCommand::methodChanged, CallMethodOnWidgetCommand::methodGetDefaultSize,
                         CallMethodOnWidgetCommand::methodChildDefaultSizeChangedCallback,
                         CallMethodOnWidgetCommand::methodRemoveFromParent })
        builder.addCommand (new CallMethodOnWidgetCommand (widget, method, false));
    builder.endSubMenu ("Call method on widget", true, {}, nullptr);

    builder.addCommand (new CallMethodOnWidgetCommand (widget, CallMethodOnWidgetCommand::methodReinitialize, true));
    builder.addCommand (new CallMethodOnWidgetCommand (widget, CallMethodOnWidgetCommand::methodDefaultSizeChanged, true));

    if (isWidgetHeldRemovably (*widget))
        builder.addCommand (new DestroyObjectCommand (widget, {}), true, false);
}

WidgetMenuClass::WidgetMenuClass()
    : CppClassOf ({ "Menu(Widget)" })
{
}

} // namespace flox
