#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

//==============================================================================
/**
    The answer to a remote call: the number of the call it answers and the value it produced. Its
    variables, in order: callNumber (PositiveInteger), resultValue (ObjectOwnedPointer).
*/
class RemoteCallResultMessage : public Message
{
public:
    /** Call number 0, no result. */
    RemoteCallResultMessage();

    PositiveInteger callNumber;
    ObjectOwnedPointer resultValue;
};

/** The meta-class "RemoteCallResultMessage". */
class RemoteCallResultMessageClass : public CppClassOf<RemoteCallResultMessage, RemoteCallResultMessageClass>
{
public:
    RemoteCallResultMessageClass();
};

} // namespace zek
