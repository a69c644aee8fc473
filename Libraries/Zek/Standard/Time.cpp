/*
 * Holds the conversions of a moment kept as one millisecond count: to local-time texts, to and
 * from a stored State, and to another object. copyTo() and load() both end in setValue(), which
 * writes the count and signals the change. A count of 0 stands for no time, so the exact start of
 * 1970 UTC cannot be told apart from it.
 */
#include "Zek/Standard/Time.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

void Time::setValue (juce::Time newValue, Notify notify)
{
    const auto newMilliseconds = newValue.toMilliseconds();

    // Setting an equal moment returns before the notify test, so it is silent even with
    // Notify::yes.
    if (milliseconds == newMilliseconds)
        return;

    // Stored before changed() runs, so code reacting to the change reads the new moment.
    milliseconds = newMilliseconds;

    if (notify == Notify::yes)
        changed();
}

Time Time::getCurrentTime()
{
    return Time (juce::Time::getCurrentTime());
}

//==============================================================================
// The texts are built from juce::Time's local-time fields (not through strftime) so that no locale
// changes their digits or order.

juce::String Time::toDayFirstString() const
{
    const auto t = getValue();
    // getMonth() counts from 0: March gives 2, and the added 1 prints it as 03.
    return juce::String::formatted ("%02u/%02u/%02u %02u:%02u:%02u",
                                    (unsigned) t.getDayOfMonth(), (unsigned) (t.getMonth() + 1), (unsigned) t.getYear(),
                                    (unsigned) t.getHours(), (unsigned) t.getMinutes(), (unsigned) t.getSeconds());
}

juce::String Time::toTimeOfDayString() const
{
    if (milliseconds == 0)
        return "N/A";

    const auto t = getValue();
    return juce::String::formatted ("%02d:%02d:%02d", t.getHours(), t.getMinutes(), t.getSeconds());
}

juce::String Time::toFileNameString() const
{
    if (milliseconds == 0)
        return "_";

    const auto t = getValue();
    // Dashes stand in for colons, which Windows forbids in file names. Without leading zeros the
    // names do not sort by date: 2026-10-1 comes before 2026-3-7 as text.
    return juce::String (t.getYear()) + "-" + juce::String (t.getMonth() + 1) + "-" + juce::String (t.getDayOfMonth())
         + "_" + juce::String (t.getHours()) + "-" + juce::String (t.getMinutes()) + "-" + juce::String (t.getSeconds());
}

//==============================================================================
bool Time::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Time*> (&target);

    // A target of another type is left untouched.
    if (other == nullptr)
        return false;

    copyClassToSameType (*this, target);
    other->setValue (getValue(), Notify::yes);
    return true;
}

bool Time::equals (const Object& other) const
{
    // The cast also accepts classes derived from Time, so the milliseconds alone decide.
    auto* time = dynamic_cast<const Time*> (&other);
    return time != nullptr && time->milliseconds == milliseconds;
}

juce::String Time::toString() const
{
    if (milliseconds == 0)
        return "N/A";

    const auto t = getValue();
    return juce::String::formatted ("%d/%02d/%02d %02d:%02d:%02d", t.getYear(), t.getMonth() + 1, t.getDayOfMonth(),
                                    t.getHours(), t.getMinutes(), t.getSeconds());
}

void Time::exportTo (ObjectExporter& exporter) const
{
    exporter.writeInteger (milliseconds);
}

bool Time::load (ObjectImporter& importer)
{
    juce::int64 n = 0;

    // A failed read returns before setValue(), so the old moment stays and nothing is signalled.
    if (! importer.readInteger (n))
        return false;

    setValue (juce::Time (n), Notify::yes);
    return true;
}

//==============================================================================
TimeClass::TimeClass()
    : CppClassOf ({ "Object", false })
{
}

} // namespace zek
