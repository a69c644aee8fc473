#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Network/Message.h"

namespace zek
{

//==============================================================================
/**
    A message that asks the receiving side to do something and answer with a
    RemoteCallResultMessage carrying the same call number. Its variable: callNumber (PositiveInteger).
*/
class RemoteCall : public Message
{
public:
    /** Call number 0. */
    RemoteCall();

    PositiveInteger callNumber;
};

/** The meta-class "RemoteCall": abstract. */
class RemoteCallClass : public CppClassOf<RemoteCall, RemoteCallClass>
{
public:
    RemoteCallClass();
};

} // namespace zek
