#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class Widget;

//==============================================================================
/**
    The face of a component that lets its child widgets be dragged out of it (a table, a list of
    widgets). A widget that sees a drag starting asks the nearest such component above it for the
    description of what is dragged.

    Used on the message thread only.
*/
class DragAndDropSource
{
public:
    virtual ~DragAndDropSource() = default;

    /** What a drag of the given child widget carries, for the mouse event that started it; null when
        that widget cannot be dragged. widget is the direct child (in component terms) of this
        source through which the dragged widget is reached. */
    virtual juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
        getDragDescription (const juce::MouseEvent& event, Widget& widget) = 0;
};

} // namespace flox
