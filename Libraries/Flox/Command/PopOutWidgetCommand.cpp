#include "Flox/Command/PopOutWidgetCommand.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Core/VectorLayoutInterface.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
// The window opening that the widget commands share (declared with the service hooks).
bool canOpenWindowForCommand()
{
    return canOpenWindowHook.callOr (false);
}

Widget* openWindowForCommand (const juce::String& title, Widget* content)
{
    if (openWindowHook.get() != nullptr)
        return openWindowHook.callOr (nullptr, title, content);

    if (content != nullptr && content->getParent() == nullptr && content->getReferenceCount() == 0)
        content->destroy();

    return nullptr;
}

namespace
{
    /** Whether widget can be taken out of what holds it: nothing, an owned pointer, or the list of a
        vector layout (Widget::removeFromParent leaves anything else alone). */
    bool popOutCanDetach (const Widget& widget)
    {
        auto* holder = widget.getParent();

        return holder == nullptr
            || dynamic_cast<zek::ObjectOwnedPointer*> (holder) != nullptr
            || dynamic_cast<VectorLayoutInterface*> (holder->getParent()) != nullptr;
    }
}

//==============================================================================
PopOutWidgetCommand::PopOutWidgetCommand() = default;

PopOutWidgetCommand::PopOutWidgetCommand (Widget* widget)
    : Command<Widget> (widget)
{
    enabled.setValue (widget == nullptr || isPopOutAllowed (*widget), zek::Notify::no);
}

PopOutWidgetCommand::~PopOutWidgetCommand() = default;

bool PopOutWidgetCommand::isPopOutAllowed (const Widget& widget)
{
    auto* holder = widget.getParent();

    if (holder == nullptr)
        return true;

    if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (holder); pointer != nullptr && ! pointer->isEditable())
        return false;

    if (auto* layout = dynamic_cast<VectorLayout*> (holder->getParent()); layout != nullptr && ! layout->editable.getValue())
        return false;

    return true;
}

void PopOutWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();

    // The widget leaves its place only when a window is there to take it.
    if (widget == nullptr || ! popOutCanDetach (*widget) || ! canOpenWindowForCommand())
        return;

    widget->addReference();
    widget->removeFromParent();

    if (widget->getParent() == nullptr)
    {
        auto* layout = new TabbedLayout();
        layout->addWidget (widget, true);
        openWindowForCommand ("Window", layout);
    }

    widget->releaseReference();
}

PopOutWidgetCommandClass::PopOutWidgetCommandClass()
    : CppClassOf ({ "Command(Widget)" })
{
}

} // namespace flox
