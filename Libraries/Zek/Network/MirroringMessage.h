#pragma once

#include "Zek/Core/StateObject.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
/**
    Carries the new State of one mirrored object to its mirror. Its variables, in order: pointer
    (ObjectWeakPointer, the object concerned), state (State).
*/
class MirroringMessage : public Message
{
public:
    /** An empty pointer and a void state. */
    MirroringMessage();

    ObjectWeakPointer pointer;
    StateObject state;
};

/** The meta-class "MirroringMessage". */
class MirroringMessageClass : public CppClassOf<MirroringMessage, MirroringMessageClass>
{
public:
    MirroringMessageClass();
};

} // namespace zek
