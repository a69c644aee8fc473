#pragma once

#include "Zek/Core/Class.h"

namespace palvo
{

//==============================================================================
/**
    Names one controller of a control device (a MIDI controller, a whole universe, one channel of a
    universe): a control event carries the identifier of the controller that changed. Abstract, no
    declared variables; MidiControllerIdentifier, UniverseControllerIdentifier and
    UniverseComponentControllerIdentifier are its kinds.
*/
class ControllerIdentifier : public zek::Object
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ControllerIdentifier" (base "Object", abstract). */
class ControllerIdentifierClass : public zek::CppClassOf<ControllerIdentifier, ControllerIdentifierClass>
{ public: ControllerIdentifierClass(); };

} // namespace palvo
