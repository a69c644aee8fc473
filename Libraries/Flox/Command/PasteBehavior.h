#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zek
{
class ExecutionContext;
class Object;
class ObjectOwnedVector;
class ObjectSelection;
}

namespace flox
{

class Widget;

/** Where moved or cloned objects go: the drop widget (may be null), the vector dropped onto (null when
    the target is none) and the insertion index in it. */
struct PasteTarget
{
    Widget* widget = nullptr;
    zek::ObjectOwnedVector* vector = nullptr;
    juce::int64 index = 0;
};

using PasteTargets = std::vector<PasteTarget>;

//==============================================================================
/**
    What a widget class adds to its bases to take objects moved or cloned onto it (the drag-and-drop
    command "Move or clone object" looks for it from the drop widget up). The defaults move or clone
    into owned vectors; they are also available as the plain functions below.
    Message thread only.
*/
class PasteBehavior
{
public:
    virtual ~PasteBehavior() = default;

    /** (clone or a single target) and some target passes canPasteInto. */
    virtual bool canPaste (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets);
    /** Whether the objects may go into that one target. */
    virtual bool canPasteInto (zek::ObjectSelection& selection, bool clone, const PasteTarget& target);
    /** Moves or clones the objects into the targets. */
    virtual void paste (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets);

    /** The nearest paste behaviour, from the first target's widget up its parents, whose canPaste
        accepts; null when none does (or there is no widget). */
    static PasteBehavior* find (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets);
};

/** The default operations. */
bool canPasteByDefault (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets);
bool canPasteIntoByDefault (zek::ObjectSelection& selection, bool clone, const PasteTarget& target);
void pasteByDefault (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets);

/** Moves the objects (of one container) into vector at index (negative: at the end) in the transaction
    "Move " + selection + " into " + name; within their own vector they are reordered instead. */
void moveObjectsInto (Widget* widget, zek::ObjectSelection& selection, zek::ObjectOwnedVector& vector, juce::int64 index);
/** Reorders the objects of vector so that they stand, in selection order, before the element at index
    (negative: at the end), in the transaction "Move " + selection. */
void reorderObjectsWithin (zek::ObjectSelection& selection, zek::ObjectOwnedVector& vector, juce::int64 index);
/** Clones the objects into each target's vector at its index ("Clone " + selection); the copies go into
    result. */
void cloneObjectsInto (zek::ExecutionContext& context, zek::ObjectSelection& selection, const PasteTargets& targets,
                       zek::ObjectSelection& result);
/** Clones each object just after itself ("Clone " + selection); the copies go into result. */
void cloneObjectsInPlace (zek::ExecutionContext& context, zek::ObjectSelection& selection, zek::ObjectSelection& result);

} // namespace flox
