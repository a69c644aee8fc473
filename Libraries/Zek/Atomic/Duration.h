#pragma once

#include "Zek/Atomic/Real.h"
#include "Zek/Core/Hook.h"

namespace zek
{

//==============================================================================
/**
    Gives the frame rate (a Rational: an object of the class "Rational", with the integer variables
    p and q) that applies to an object below it. Engines, projects, scenes and compositions implement
    it; Seconds values find the nearest one above them.
*/
class TimeBaseProvider
{
public:
    virtual ~TimeBaseProvider() = default;
    /** The Rational that applies to object, or null. */
    virtual Object* getTimeBase (Object& object) = 0;
};

//==============================================================================
/**
    A duration or a moment in seconds (never negative), shown and typed as a time code
    "hours:minutes:seconds:frames" at the frame rate of the nearest time base (50 frames per second
    when there is none). Values from 8785 hours on are moments since 1970 and are shown as dates.
*/
class Seconds : public PositiveReal
{
public:
    Seconds() = default;
    explicit Seconds (double seconds) noexcept : PositiveReal (seconds) {}
    /** hours × 3600 + minutes × 60 + seconds + frames / frameRate (frames count nothing at a rate of 0). */
    Seconds (double hours, double minutes, double seconds, double frames, double frameRate) noexcept;

    /** The frame rate of the nearest Rational: this object or an ancestor of the class "Rational", or the
        time base that a TimeBaseProvider parent gives; 50 when there is none. */
    double getFrameRate() const;

    /** Reads the frame rate an object stands for: true, with rate set to p / q (0 for q = 0), when the
        object is a Rational. The module that defines Rational installs it with its library; without
        it no object gives a rate. */
    static Hook<bool (Object& object, double& rate)> frameRateReader;

    /** One frame. */
    double getResolution() const override;
    double getDefaultStep() const override      { return 1.0; }

    /** "+oo", a time code "1:02:05:25", or a date "7 Mar 2026 9:05:00:00" from 8785 hours on. */
    juce::String toString() const override;
    /** "+oo", or up to four numbers separated by ":" or ".": hours, minutes, seconds and frames, counted
        from the last (a single number is a count of frames). Notified; always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
    /** Also reads the older form { time = x, ... }. */
    bool load (ObjectImporter& importer) override;

    /** The parts of a time code of x seconds at frameRate. */
    struct TimeCode
    {
        juce::int64 hours = 0, minutes = 0, seconds = 0, frames = 0;
    };
    static TimeCode getTimeCode (double x, double frameRate) noexcept;
};

/** A duration in milliseconds. */
class Milliseconds : public PositiveReal
{
public:
    Milliseconds() = default;
    explicit Milliseconds (double milliseconds) noexcept : PositiveReal (milliseconds) {}
};

/**
    A signed duration in seconds, typed and shown in words ("1 hr 30 min", "2 days", "500 ms"); "+oo"
    and "-oo" stand for the finite limits.
*/
class RelativeTime : public Real
{
public:
    RelativeTime() = default;
    explicit RelativeTime (double seconds) noexcept : Real (seconds) {}

    /** "+oo", "-oo", "0", or JUCE's description of the duration ("1 hr 30 min"). */
    juce::String toString() const override;
    /** Numbers followed by unit words (years, months, weeks, days, hours, minutes, seconds, milliseconds
        and their short forms); a number without unit counts seconds; a leading "-" negates the whole
        duration. Notified; always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
};

//==============================================================================
/** The meta-class "Seconds". */
class SecondsClass : public CppClassOf<Seconds, SecondsClass>               { public: SecondsClass(); };
/** The meta-class "Milliseconds". */
class MillisecondsClass : public CppClassOf<Milliseconds, MillisecondsClass>    { public: MillisecondsClass(); };
/** The meta-class "RelativeTime". */
class RelativeTimeClass : public CppClassOf<RelativeTime, RelativeTimeClass>    { public: RelativeTimeClass(); };

} // namespace zek
