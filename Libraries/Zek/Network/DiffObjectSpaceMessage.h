#pragma once

#include "Zek/Network/Message.h"

namespace zek
{

//==============================================================================
/**
    The difference between two states of an object space, sent to bring a mirror up to date. It
    declares no variable: its content is written and read by its own export and load.
*/
class DiffObjectSpaceMessage : public Message
{
public:
    /** No target space, nothing to create or change. */
    DiffObjectSpaceMessage() = default;
};

/** The meta-class "DiffObjectSpaceMessage": no own variables. */
class DiffObjectSpaceMessageClass : public CppClassOf<DiffObjectSpaceMessage, DiffObjectSpaceMessageClass>
{
public:
    DiffObjectSpaceMessageClass();
};

} // namespace zek
