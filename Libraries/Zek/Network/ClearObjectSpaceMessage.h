#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"

namespace zek
{

//==============================================================================
/** Tells a mirror to empty one of its object spaces. Its variable: objectSpaceName (String). */
class ClearObjectSpaceMessage : public Message
{
public:
    /** An empty space name. */
    ClearObjectSpaceMessage();

    StringObject objectSpaceName;
};

/** The meta-class "ClearObjectSpaceMessage". */
class ClearObjectSpaceMessageClass : public CppClassOf<ClearObjectSpaceMessage, ClearObjectSpaceMessageClass>
{
public:
    ClearObjectSpaceMessageClass();
};

} // namespace zek
