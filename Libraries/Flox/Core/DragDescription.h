#pragma once

#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Hook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    What a drag of objects carries: the dragged objects (weakly: an object deleted during the drag
    drops out) and the toolkit's raw modifier flags (1 shift, 2 ctrl or command, 4 alt, 16 left,
    32 right and 64 middle button). The drag travels as JUCE's drag description, shared by the
    source, the targets and JUCE; a drop target reads it back with createFromSource, which refreshes
    the flags with the keys held at that moment, so pressing or releasing Ctrl during the drag
    changes what the drop does (Ctrl turns a move into a copy).

    Message thread only.
*/
class DragDescription : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<DragDescription>;

    /** The kind of drag the flags give: copyKind is the ctrl bit of the modifier flags. */
    enum Kind
    {
        moveKind = 0,
        copyKind = juce::ModifierKeys::ctrlModifier    ///< the objects are copied rather than moved
    };

    /** No objects, no flags. */
    DragDescription();
    /** A copy of selection's objects (in their order) with the given raw modifier flags. */
    DragDescription (zek::ObjectSelection& selection, int modifierFlags);
    ~DragDescription() override;

    /** A description of one object with the given raw modifier flags. */
    static Ptr create (zek::Object& object, int modifierFlags);
    /** A description of the objects of selection (in their order) with the flags of modifiers. */
    static Ptr create (zek::ObjectSelection& selection, const juce::ModifierKeys& modifiers);
    /** A description of one object with the flags of modifiers. */
    static Ptr create (zek::Object& object, const juce::ModifierKeys& modifiers);
    /** The description a JUCE drag carries, its flags overwritten with the toolkit's current
        modifier keys and mouse buttons; null when the drag carries none (a drag of something else). */
    static Ptr createFromSource (const juce::DragAndDropTarget::SourceDetails& source);

    /** The dragged objects still alive. */
    zek::ObjectSelection& getObjects() noexcept     { return objects; }
    /** The raw modifier flags. */
    int getModifierFlags() const noexcept           { return modifierFlags; }
    void setModifierFlags (int flags) noexcept      { modifierFlags = flags; }
    /** The flags as the kind of drag (what drop handlers receive). */
    int getKind() const noexcept                    { return modifierFlags; }
    bool isCopy() const noexcept                    { return (modifierFlags & copyKind) != 0; }

    //==============================================================================
    /** Starts a drag of table rows from the main-column cell of row, for a mouse-drag event on the
        cell: the row's object alone when the row is not selected, else the objects of every selected
        draggable row, with a picture of the selected rows. True when a drag started. The table
        library installs it; the main-column cell calls it from its mouse-drag handler. */
    static inline zek::Hook<bool (juce::Component& cell, zek::Object& row, const juce::MouseEvent& event)> tableRowDragStarter;

private:
    zek::ObjectSelection objects;
    int modifierFlags = 0;
};

} // namespace flox
