/*
 * Groups the processor's details as variables of one object and describes them to the class
 * system. The constructor makes the object the parent of its variables, and the class object lists
 * the same members by name and type. A new variable therefore needs an entry in both lists, and
 * one in toString if it should be shown.
 */
#include "Zek/Application/ExtentedProcessorStats.h"

namespace zek
{

ExtentedProcessorStats::ExtentedProcessorStats()
{
    // The explicit Object* list gives the addresses of differently typed members one common type
    // to loop over.
    for (auto* variable : std::initializer_list<Object*> { &manufacturer, &version, &socketDesignation, &externalClockSpeed,
                                                           &maxSpeed, &currentSpeed, &logicalProcessors })
        variable->setParent (this);
}

juce::String ExtentedProcessorStats::toString() const
{
    // The logical processors are not part of this text. An empty value still leaves its label and
    // line.
    return "CPU Manufacturer: " + manufacturer.getValue() + "\n"
         + "CPU Version: " + version.getValue() + "\n"
         + "CPU Socket: " + socketDesignation.getValue() + "\n"
         + "CPU External Clock Speed: " + externalClockSpeed.getValue() + "\n"
         + "CPU Max Speed: " + maxSpeed.getValue() + "\n"
         + "CPU Current Speed: " + currentSpeed.getValue() + "\n";
}

ExtentedProcessorStatsClass::ExtentedProcessorStatsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ExtentedProcessorStats, manufacturer, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, version, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, socketDesignation, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, externalClockSpeed, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, maxSpeed, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, currentSpeed, "String", false),
                      ZEK_VARIABLE (ExtentedProcessorStats, logicalProcessors, "OwnedVector(PositiveInteger)", false) } })
{
}

} // namespace zek
