#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    A momentary event that counts how often it fired. Firing is a change of count, so a receiver that
    loads or mirrors a trigger sees one change each time the count it receives differs from its own.
*/
class Trigger : public Object
{
public:
    explicit Trigger (juce::int64 initialCount = 0) noexcept : count (initialCount) {}

    juce::int64 getCount() const noexcept   { return count; }
    /** Adds one to the count and signals changed(), always: every call is one event. */
    void trig();
    /** Stores the count when it differs, then signals changed() when notify is yes. */
    void setCount (juce::int64 newCount, Notify notify = Notify::yes);

    /** When the counts differ, the target takes this count and signals changed(). */
    bool copyTo (Object& target) const override;
    /** The counts are equal. */
    bool equals (const Object& other) const override;
    /** The count, except with omitDefaultValues: a trigger is never present in a file saved without defaults. */
    void exportTo (ObjectExporter& exporter) const override;
    /** A void State changes nothing; otherwise an integer count. */
    bool load (ObjectImporter& importer) override;

private:
    juce::int64 count;
};

/** The meta-class "Trigger": learnable. */
class TriggerClass : public CppClassOf<Trigger, TriggerClass>
{
public:
    TriggerClass();
};

} // namespace zek
