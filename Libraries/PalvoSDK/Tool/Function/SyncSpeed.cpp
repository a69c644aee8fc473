/*
 * Builds the enumeration's class from one table of stored names and "us-en" labels. The class
 * constructor adds the rows in order and gives each element its row number as value. An object
 * made from a number therefore finds its name and label by position, so the table must keep the
 * order of the enumerators in the header.
 */
#include "PalvoSDK/Tool/Function/SyncSpeed.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    struct SyncSpeedElement
    {
        const char* name;
        const char* label;
    };

    // In value order. "oneOverThiryTwo" is the name stored documents use.
    const SyncSpeedElement syncSpeedElements[] =
    {
        { "oneOverSixtyFour", "1 / 64" }, { "oneOverThiryTwo", "1 / 32" }, { "oneOverSixteen", "1 / 16" },
        { "oneOverEight", "1 / 8" },      { "oneOverFour", "1 / 4" },      { "oneOverTwo", "1 / 2" },
        { "one", "1" },                   { "two", "2" },                  { "four", "4" },
        { "eight", "8" },                 { "sixteen", "16" },             { "thirtyTwo", "32" },
        { "infinite", "+oo" },
    };
    // Compares the counts only: two swapped rows would still compile and exchange their values.
    static_assert (std::size (syncSpeedElements) == SyncSpeed::numSpeeds);
}

SyncSpeed::SyncSpeed (juce::int64 initialValue)
    : Enumeration (SyncSpeedClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (SyncSpeed)

SyncSpeedClass::SyncSpeedClass()
{
    reserveElements ((int) std::size (syncSpeedElements));

    // The row number is the value, so "one", in row 6, gets the value of SyncSpeed::one.
    for (size_t i = 0; i < std::size (syncSpeedElements); ++i)
        addElement (syncSpeedElements[i].name, {}, (juce::int32) i, { { "us-en", syncSpeedElements[i].label } });
}

} // namespace palvo
