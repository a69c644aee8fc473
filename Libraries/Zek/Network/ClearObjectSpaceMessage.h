#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"

namespace zek
{

class ObjectSpace;

//==============================================================================
/**
    Tells a mirror to empty one of its object spaces. Its variable: objectSpaceName (String).
    A receiver clears the space of that name in the message's scope, and only when that space
    mirrors the message's origin (or the message was made in this process).
*/
class ClearObjectSpaceMessage : public Message
{
public:
    /** An empty space name. */
    ClearObjectSpaceMessage();
    /** For space: its name. */
    explicit ClearObjectSpaceMessage (const ObjectSpace& space);

    StringObject objectSpaceName;

    /** Clears the space; "Could not find object space scope" into context without a scope. A space
        name the scope does not know does nothing. */
    void execute (ExecutionContext& context) override;
};

/** The meta-class "ClearObjectSpaceMessage". */
class ClearObjectSpaceMessageClass : public CppClassOf<ClearObjectSpaceMessage, ClearObjectSpaceMessageClass>
{
public:
    ClearObjectSpaceMessageClass();
};

} // namespace zek
