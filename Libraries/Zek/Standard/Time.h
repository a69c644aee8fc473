#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    A calendar date and time, held as milliseconds since 1970-01-01 00:00:00 UTC and shown in the
    machine's local time. 0 means "no time". Its State is a bare integer (the milliseconds).
*/
class Time : public Object
{
public:
    Time() = default;
    explicit Time (juce::Time initialValue) noexcept : milliseconds (initialValue.toMilliseconds()) {}

    /** The moment held; juce::Time (0) for no time. */
    juce::Time getValue() const noexcept                { return juce::Time (milliseconds); }
    juce::int64 getMilliseconds() const noexcept        { return milliseconds; }
    bool isNull() const noexcept                        { return milliseconds == 0; }

    /** Stores the moment when its milliseconds differ, then signals changed() when notify is yes. */
    void setValue (juce::Time newValue, Notify notify = Notify::yes);

    /** A time value holding the current time. */
    static Time getCurrentTime();

    /** "07/03/2026 09:05:00" (day, month, year, hours, minutes, seconds, local time); the null time
        shows as the start of 1970 converted to local time. */
    juce::String toDayFirstString() const;
    /** "09:05:00" in local time; "N/A" for no time. */
    juce::String toTimeOfDayString() const;
    /** "2026-3-7_9-5-0" (no leading zeros, local time), for naming files after the moment they were
        made; "_" for no time. */
    juce::String toFileNameString() const;

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    /** "2026/03/07 09:05:00" in local time; "N/A" for no time. */
    juce::String toString() const override;
    /** A bare integer State: the milliseconds. */
    void exportTo (ObjectExporter& exporter) const override;
    /** An integer State, set with notification. */
    bool load (ObjectImporter& importer) override;

private:
    juce::int64 milliseconds = 0;
};

//==============================================================================
/** The meta-class "Time". */
class TimeClass : public CppClassOf<Time, TimeClass>
{
public:
    TimeClass();
};

} // namespace zek
