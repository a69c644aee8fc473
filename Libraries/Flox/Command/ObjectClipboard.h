#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/State.h"

#include <juce_core/juce_core.h>

#include <map>

namespace zek
{
class Class;
class ExecutionContext;
class Object;
}

namespace flox
{

class ObjectCommand;

//==============================================================================
/**
    The clipboard of the copy and paste commands, inside the program (the system's clipboard is not
    involved). It keeps, for each exact class, the State of the object of that class copied last, so
    that copies of different classes coexist and a paste only ever loads a value of its target's own
    class. It also keeps the objects of the last cut or copy of a selection, and whether they were
    cut, which tables use to show the objects about to move; cutting moves nothing by itself.

    There is one clipboard, made on first use; the UI service deletes it when it stops, and the next
    use makes an empty one. Making and deleting the instance take a process-wide lock; the content is
    used on the message thread only. A caller must not keep the reference across the service's stop.
*/
class ObjectClipboard
{
public:
    ~ObjectClipboard();

    /** The clipboard, made on first use. */
    static ObjectClipboard& getInstance();
    /** The clipboard, or null when none has been made since the last deleteInstance. */
    static ObjectClipboard* getInstanceWithoutCreating() noexcept;
    /** Deletes the clipboard and what it holds (nothing when there is none). */
    static void deleteInstance();

    /** Stores the value of object (with its class expression, without object identifiers) under its
        exact class, replacing what was stored for that class. An owned pointer is stored without the
        variable "editable" of the object it points to. Nothing for an object without class. */
    void copyObject (const zek::Object& object);
    /** copyObject for each non-null object, in order (the last of a class wins). */
    void copyObjects (const juce::Array<zek::Object*>& objects);
    /** True when a value of exactly this class is stored (a subclass or a base does not match). */
    bool canPasteInto (zek::Class* cls) const;
    /** The stored State of exactly this class, shared (never changed in place); empty when none. */
    zek::StatePtr getCopiedState (zek::Class* cls) const;
    /** Loads the stored value of object's class into object, in one recorded transaction named
        "Paste " and the class's friendly name; the object keeps its identity. Import errors go to
        context. False, and nothing happens, when nothing of that class is stored. */
    bool pasteInto (zek::ExecutionContext& context, zek::Object& object);

    /** Records the objects of a cut or copied selection (unless selection is the clipboard's own),
        then the cut flag, with change notification. */
    void setSelection (const zek::ObjectSelection& selection, bool cut);

    /** True when no value is stored and the selection is empty. */
    bool isEmpty() const;

    /** The objects of the last cut or copy of a selection (deleted ones drop out). */
    zek::ObjectSelection selection;
    /** True when that selection was cut rather than copied. */
    zek::Boolean cut;

private:
    ObjectClipboard() = default;

    std::map<zek::Class*, zek::StatePtr> copiedStates;

    JUCE_DECLARE_NON_COPYABLE (ObjectClipboard)
};

/** The friendly name of the class a clipboard command names in its caption: the class of its target,
    else its class's attribute "target", else "Object"; for an owned pointer, the class it points to
    (its class's attribute "target"). */
juce::String getClipboardCommandClassName (ObjectCommand& command);

} // namespace flox
