#include "Zek/Network/SuccessStatus.h"

namespace zek
{

SuccessStatus::SuccessStatus()
    : state (SuccessState::success)
{
    state.setParent (this);
    message.setParent (this);
}

SuccessStatusClass::SuccessStatusClass()
    : CppClassOf ({ "Object", false,
                    { { "friendlyName", "\"Object's errors and warnings\"" } },
                    { ZEK_VARIABLE (SuccessStatus, state, "SuccessState", false),
                      ZEK_VARIABLE (SuccessStatus, message, "String", false) } })
{
}

} // namespace zek
