#pragma once

#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

// How links keep the values they pass on: each step holds its value in an owned pointer that it
// reuses from one frame to the next, so a steady stream of values of one class allocates nothing.
// The thread that owns the holder.

/** Puts object, as a value of class cls, into holder; true on success. False (holder untouched)
    when object cannot become a cls. A holder that is empty or holds another class takes a clone
    (object of class cls) or a new cls that object is converted into; a new BoundedPositiveInteger
    gets the largest bound first, so that any count fits. A holder that already holds a cls takes
    a copy of object (same class) or its conversion. */
bool convertInto (zek::ObjectOwnedPointer& holder, zek::Object& object, zek::Class& cls);

/** Keeps a copy of object in holder: none empties it; an object of the held object's class is
    copied into it; anything else replaces it with a clone. */
void storeCopy (zek::ObjectOwnedPointer& holder, const zek::Object* object);

} // namespace palvo
