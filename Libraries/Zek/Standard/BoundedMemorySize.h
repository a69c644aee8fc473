#pragma once

#include "Zek/Standard/MemorySize.h"

namespace zek
{

template <class Bounded, class ValueClass, typename Count> struct BoundedValue;

//==============================================================================
/**
    A byte count that is a part of a known whole (the disk usage of a storage device, the memory in use
    on a graphics card). The value always lies in [0, bound - 1], and is 0 when the bound is 0. Its
    State is { value = n, bound = b }; its text is "value bound" when typed, and "value / bound unit"
    when shown.
*/
class BoundedMemorySize : public MemorySize
{
public:
    BoundedMemorySize() = default;
    /** Stores both unchanged; the setters, the text input and the loader keep the value below the bound. */
    BoundedMemorySize (juce::uint64 initialValue, juce::uint64 initialBound) noexcept
        : MemorySize (initialValue), bound (initialBound) {}

    juce::uint64 getBound() const noexcept  { return bound; }

    /** The count limited to bound - 1 (0 for a bound of 0), then as MemorySize::setValue. */
    void setValue (juce::uint64 newValue, Notify notify = Notify::yes) override;
    /** Stores a new bound, moving the value to bound - 1 when it is not below it; one changed(). */
    void setBound (juce::uint64 newBound);
    /** Stores both (the value limited to the new bound); one changed() when either differs. */
    void setValueAndBound (juce::uint64 newValue, juce::uint64 newBound);

    //==============================================================================
    /** bound - 1, or 0 when the bound is 0. */
    double getMaximum() const override;
    /** Two blank-separated integers: value and bound. */
    bool parseText (const juce::String& text, juce::String& message) override;

    //==============================================================================
    bool copyTo (Object& target) const override;
    /** Values equal, and bounds equal or either of them 0. */
    bool equals (const Object& other) const override;
    /** "value / bound", then " unit" when the unit is not empty. */
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    /** { value = n, bound = b }; a value not below a non-zero bound is an error that changes nothing. */
    bool load (ObjectImporter& importer) override;
    /** True for a Percentage; otherwise as every number. */
    bool isConvertibleTo (Object& target) override;
    /** To a Percentage: value / (bound - 1) (0 for a bound below 2); otherwise as every number. */
    bool assignTo (Object& target) const override;

private:
    using Bounds = BoundedValue<BoundedMemorySize, MemorySize, juce::uint64>;
    friend Bounds;

    juce::uint64 bound = 0;

    static juce::uint64 limitToBound (juce::uint64 v, juce::uint64 b) noexcept;
};

//==============================================================================
/** The meta-class "BoundedMemorySize" (interpolates as a MemorySize). */
class BoundedMemorySizeClass : public CppClassOf<BoundedMemorySize, BoundedMemorySizeClass>
{
public:
    BoundedMemorySizeClass();
};

} // namespace zek
