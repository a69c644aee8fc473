#include "Zek/Network/MirroringMessage.h"

namespace zek
{

MirroringMessage::MirroringMessage()
{
    pointer.setParent (this);
    state.setParent (this);
}

MirroringMessageClass::MirroringMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (MirroringMessage, pointer, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (MirroringMessage, state, "State", false) } })
{
}

} // namespace zek
