#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zek
{
class Object;
}

namespace flox
{

class Widget;

//==============================================================================
/**
    What happens when something dragged reaches a layout that accepts drops. The core knows neither
    the drag payload nor the drag-and-drop commands: the module that does installs its handler when
    its library loads (and removes it when the library goes). Without a handler every drop is refused.

    The arguments of both operations: details, the JUCE description of the drag (its description
    carries the payload); target, the object the drop goes into; neighbour, the object the dropped
    content goes right after (null: at the front); context, the widget that received the drag.

    Message thread only.
*/
class WidgetDropHandler
{
public:
    virtual ~WidgetDropHandler() = default;

    /** Whether some command can drop what details carries on target. */
    virtual bool canDrop (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                          zek::Object* neighbour, Widget& context) = 0;
    /** Drops what details carries on target: runs the command that applies, or lets the user choose. */
    virtual void performDrop (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                              zek::Object* neighbour, Widget& context) = 0;

    //==============================================================================
    /** Installs the handler (null removes it); the caller keeps it alive while it is installed.
        Returns the handler installed before. */
    static WidgetDropHandler* install (WidgetDropHandler* handler) noexcept;
    /** The installed handler, or null. */
    static WidgetDropHandler* getInstalled() noexcept;

    /** canDrop of the installed handler; false without one. */
    static bool canDropOn (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                           zek::Object* neighbour, Widget& context);
    /** performDrop of the installed handler; nothing without one. */
    static void performDropOn (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                               zek::Object* neighbour, Widget& context);
};

} // namespace flox
