#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** Where a running ADSR envelope is: "noteOff" 0 (silent), "attack", "decay", "sustain", "release" 4.
    Its elements have no labels. */
class ADSRState : public zek::Enumeration
{
public:
    enum : int { noteOff = 0, attack, decay, sustain, release, numStates };
    explicit ADSRState (juce::int64 initialValue = noteOff);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ADSRState": its five elements in value order. */
class ADSRStateClass : public zek::EnumerationClassOf<ADSRState, ADSRStateClass>
{ public: ADSRStateClass(); };

} // namespace palvo
