#pragma once

#include "Zek/Atomic/Number.h"

namespace zek
{

//==============================================================================
/**
    A count of bytes: file sizes, disk usage, graphics memory, the offsets and strides of buffer
    layouts. It is a number (it takes part in the generic numeric operations) whose value is held
    natively as an unsigned 64-bit count and saved as a bare integer State.

    Its text depends on the attributes of its declaration (then of its class): with the "unit" "bytes",
    "Kb", "Mb" or "Gb" it is the plain number in that unit (the unit is shown by the editor); otherwise a
    human-readable size ("1.5 Kb"), with "/s" appended when the boolean attribute "rate" is true.
*/
class MemorySize : public Number
{
public:
    MemorySize() = default;
    explicit MemorySize (juce::uint64 initialValue) noexcept : value (initialValue) {}

    juce::uint64 getValue() const noexcept  { return value; }
    /** Stores the count when it differs, then signals changed() when notify is yes. Subclasses with an
        invariant of their own (BoundedMemorySize) limit the count first. */
    virtual void setValue (juce::uint64 newValue, Notify notify = Notify::yes);

    /** The text of a count as this object shows it (its "unit" and "rate" attributes apply). */
    juce::String formatValue (juce::uint64 count) const;

    /** A human-readable count: "empty", "1023 bytes", "1.5 Kb", "2.0 Mb", "5 120.0 Gb". */
    static juce::String formatBytes (juce::uint64 count);

    //==============================================================================
    double getValueAsDouble() const override    { return (double) value; }
    /** The value rounded to the nearest integer (halves away from zero), notified. A negative value
        gives 0, a value beyond the 64-bit range the largest count. */
    void setValueFromDouble (double newValue) override;
    /** The "minimum" attribute; 0 (the class default) or none means no lower end (the lowest double). */
    double getMinimum() const override;
    /** The "maximum" attribute read as an unsigned count; -1 or none means no upper end. */
    double getMaximum() const override;
    double getResolution() const override       { return 1.0; }
    /** Clamped to the range, then rounded to the nearest integer (halves away from zero). */
    double constrain (double newValue) const override;
    /** Decimal digits, with blanks and commas ignored ("1,048,576"); units are not accepted. Unlike the
        other numbers, the count is stored through setValue, so a new count signals one change itself. */
    bool parseText (const juce::String& text, juce::String& message) override;

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    juce::String toString() const override;
    /** A bare integer State. */
    void exportTo (ObjectExporter& exporter) const override;
    /** An integer State. */
    bool load (ObjectImporter& importer) override;

protected:
    /** The decimal integer at the start of text: an optional "+", then digits; 0 when there are none;
        saturates at the largest signed 64-bit value. */
    static juce::uint64 readLeadingCount (const juce::String& text) noexcept;
    /** Rounds half away from zero into a count: negative values and NaN give 0, values beyond the
        64-bit range the largest count. */
    static juce::uint64 roundToCount (double x) noexcept;

    juce::uint64 value = 0;
};

//==============================================================================
/** The meta-class "MemorySize". */
class MemorySizeClass : public CppClassOf<MemorySize, MemorySizeClass>
{
public:
    MemorySizeClass();
};

} // namespace zek
