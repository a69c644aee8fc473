#include "PalvoSDK/Engine/Device/ControlEventMessage.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ControlEventMessage::ControlEventMessage()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &device, &controllerIdentifier, &value, &timestamp })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (ControlEventMessage)

ControlEventMessageClass::ControlEventMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (ControlEventMessage, device, "WeakPointer(ControlDevice)", false),
                      ZEK_VARIABLE (ControlEventMessage, controllerIdentifier, "OwnedPointer(ControllerIdentifier)", false),
                      ZEK_VARIABLE (ControlEventMessage, value, "ObjectOwnedPointer", false),
                      ZEK_VARIABLE (ControlEventMessage, timestamp, "Seconds", false) } })
{
}

} // namespace palvo
