#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace zek
{

//==============================================================================
/**
    What the machine's firmware tells about one physical processor. The class name keeps its
    historical spelling: it is the name stored in documents and sent to peers. Its variables, in
    order: manufacturer, version, socketDesignation, externalClockSpeed, maxSpeed, currentSpeed
    (String), logicalProcessors (OwnedVector(PositiveInteger)).
*/
class ExtentedProcessorStats : public Object
{
public:
    /** Six empty texts and no logical processors. */
    ExtentedProcessorStats();

    /** Six lines, each ended by a line feed: manufacturer, version, socket and the three speeds. */
    juce::String toString() const override;

    StringObject manufacturer;
    StringObject version;
    StringObject socketDesignation;
    StringObject externalClockSpeed;
    StringObject maxSpeed;
    StringObject currentSpeed;
    OwnedVector<PositiveInteger> logicalProcessors;
};

/** The meta-class "ExtentedProcessorStats". */
class ExtentedProcessorStatsClass : public CppClassOf<ExtentedProcessorStats, ExtentedProcessorStatsClass>
{
public:
    ExtentedProcessorStatsClass();
};

} // namespace zek
