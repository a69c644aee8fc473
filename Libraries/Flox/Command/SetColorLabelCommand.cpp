/*
 * Applies a colour, picked in a widget inside the menu entry, to a Color target. The member color
 * links the two steps: createMenuItemWidget loads it from the target and hands its address to the
 * selector, and execute copies it to the target in a transaction. Picking alone thus edits the
 * command's copy, not the target.
 */
#include "Flox/Command/SetColorLabelCommand.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Core/Accessor.h"

namespace flox
{

SetColorLabelCommand::SetColorLabelCommand()
{
    color.setParent (this);
}

SetColorLabelCommand::SetColorLabelCommand (zek::Color* initialTarget)
    : Command (initialTarget)
{
    color.setParent (this);
}

MenuCustomWidget* SetColorLabelCommand::createMenuItemWidget()
{
    // Tested before a selector is made, since without the maker there would be no entry to put it
    // in.
    if (menuCustomWidgetMaker.get() == nullptr)
        return nullptr;

    // Loaded before the selector is created, so that it starts on the target's label. Without a
    // target, color keeps what it had.
    if (auto* target = getTypedTarget())
        color.setRGB (target->red.getValue(), target->green.getValue(), target->blue.getValue());

    auto* selector = createValueWidgetByClassName ("ColorLabelSelectorWidget", &color, nullptr);

    if (selector == nullptr)
        return nullptr;

    auto* entry = menuCustomWidgetMaker.callOr (nullptr, selector);

    // Counted at 0 and held by nothing without an entry to own it.
    if (entry == nullptr)
        selector->destroy();

    return entry;
}

void SetColorLabelCommand::execute (zek::ExecutionContext&)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    auto* parent = target->getParent();
    const zek::TransactionScope transaction (parent != nullptr ? "Change color label " + parent->getName()
                                                               : juce::String ("Change color label"),
                                             *target);
    target->setRGB (color.red.getValue(), color.green.getValue(), color.blue.getValue());
}

SetColorLabelCommandClass::SetColorLabelCommandClass()
    : CppClassOf ({ "Command(Color)", false, {},
                    { ZEK_VARIABLE (SetColorLabelCommand, color, "Color", false) } })
{
}

} // namespace flox
