#pragma once

#include "Zek/Core/StateObject.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
/**
    Carries the complete State of one mirrored object to a peer. Its variables, in order: pointer
    (ObjectWeakPointer, the object concerned, by its address), state (State).

    A receiver loads the State into the object at that address, or, when none is there, creates the
    object under the space's root. It changes only the space of that name in the message's scope, and
    only when that space mirrors the origin, or the origin is one of the space's mirrors. A mirror
    (a console editing a launcher) changes only what is editable: a message for an object that is
    not, or one that would take over an object that is not, is refused with an error; entries of
    the State for variables that are not editable are left out, with a warning when they differ.
*/
class MirroringMessage : public Message
{
public:
    /** An empty pointer and a void state. */
    MirroringMessage();
    /** For object: a pointer to it and its State with references and change counts (internal
        variables left out). */
    explicit MirroringMessage (Object& object);
    /** For object with a State of the caller's. */
    MirroringMessage (Object& object, const StatePtr& state);
    /** Releases the object it created (destroyed then unless something took it meanwhile). */
    ~MirroringMessage() override;

    ObjectWeakPointer pointer;
    StateObject state;

    /** An object created by execute() is held by the message until the message goes (the end of the
        receiving service's dispatch pass), so that a later message of the pass can place it in a
        container by its uid; one that nothing took is destroyed then, not left behind. */
    void execute (ExecutionContext& context) override;

private:
    Object* created = nullptr;
};

/** The meta-class "MirroringMessage". */
class MirroringMessageClass : public CppClassOf<MirroringMessage, MirroringMessageClass>
{
public:
    MirroringMessageClass();
};

} // namespace zek
