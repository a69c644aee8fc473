#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MidiControllerIdentifier::MidiControllerIdentifier()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &kind, &channel, &controller })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MidiControllerIdentifier)

MidiControllerIdentifierClass::MidiControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (MidiControllerIdentifier, kind, "MidiMessageKind", false),
                      ZEK_VARIABLE (MidiControllerIdentifier, channel, "PositiveInteger", false, { { "maximum", "16" } }),
                      ZEK_VARIABLE (MidiControllerIdentifier, controller, "PositiveInteger", false) } })
{
}

} // namespace palvo
