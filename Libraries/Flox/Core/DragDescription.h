#pragma once

#include "Zek/Container/ObjectSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    What a drag of objects carries: the dragged objects (weakly: an object deleted during the drag
    drops out) and the kind of drag. A drag-and-drop source hands one out for the widget dragged
    from it (DragAndDropSource::getDragDescription); the drag travels as JUCE's drag description,
    and a drop target reads it back with createFromSource.

    Message thread only.
*/
class DragDescription : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<DragDescription>;

    /** The kind flags of a drag. */
    enum Kind
    {
        moveKind = 0,
        copyKind = 1    ///< the objects are copied to the drop place rather than moved
    };

    /** A description of the objects of selection (in their order); a copy while Ctrl (the command
        key on macOS) is held, else a move. */
    static Ptr create (zek::ObjectSelection& selection, const juce::ModifierKeys& modifiers);
    /** A description of one object, as above. */
    static Ptr create (zek::Object& object, const juce::ModifierKeys& modifiers);
    /** The description a JUCE drag carries, or null when it carries none (a drag of something else). */
    static Ptr createFromSource (const juce::DragAndDropTarget::SourceDetails& source);

    ~DragDescription() override;

    /** The dragged objects still alive. */
    zek::ObjectSelection& getObjects() noexcept     { return objects; }
    /** The kind flags (copyKind or moveKind). */
    int getKind() const noexcept                    { return kind; }
    bool isCopy() const noexcept                    { return (kind & copyKind) != 0; }

private:
    explicit DragDescription (int kind);

    zek::ObjectSelection objects;
    int kind = moveKind;
};

} // namespace flox
