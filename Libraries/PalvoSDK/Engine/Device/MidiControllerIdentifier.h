#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiEnumerations.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/**
    One controller of a MIDI control device: `kind` (MidiMessageKind, "controlChange" when new), the
    kind of message it listens to; `channel` (PositiveInteger, declared maximum 16); and `controller`
    (PositiveInteger), the controller or note number. A new identifier is a control change on
    channel 0, controller 0.
*/
class MidiControllerIdentifier : public ControllerIdentifier
{
public:
    MidiControllerIdentifier();

    MidiMessageKind kind;
    zek::PositiveInteger channel;
    zek::PositiveInteger controller;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiControllerIdentifier" (base "ControllerIdentifier"). */
class MidiControllerIdentifierClass : public zek::CppClassOf<MidiControllerIdentifier, MidiControllerIdentifierClass>
{ public: MidiControllerIdentifierClass(); };

} // namespace palvo
