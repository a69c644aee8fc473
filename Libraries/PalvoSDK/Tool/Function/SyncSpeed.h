#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** A speed ratio for plug-ins that follow a clock: the powers of two from 1/64 (value 0, a new
    value) to 32 (value 11), each labelled in "us-en" with its ratio ("1 / 64" ... "32"), and
    infinite (12, "+oo"). The element of 1/32 is spelled "oneOverThiryTwo", as stored documents
    have it. */
class SyncSpeed : public zek::Enumeration
{
public:
    enum : int
    {
        oneOverSixtyFour = 0, oneOverThiryTwo, oneOverSixteen, oneOverEight, oneOverFour, oneOverTwo,
        one, two, four, eight, sixteen, thirtyTwo, infinite, numSpeeds
    };

    explicit SyncSpeed (juce::int64 initialValue = oneOverSixtyFour);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SyncSpeed": its thirteen elements in value order, no descriptions, one "us-en"
    label each. */
class SyncSpeedClass : public zek::EnumerationClassOf<SyncSpeed, SyncSpeedClass>
{ public: SyncSpeedClass(); };

} // namespace palvo
