/*
 * Implements an event value whose whole state is a 64-bit counter. trig() raises the counter and
 * signals every time, while setCount() stays silent when the count is already the same. Copying
 * and loading both end in setCount(), so receiving the same count twice does not fire twice.
 */
#include "Zek/Atomic/Trigger.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

void Trigger::trig()
{
    ++count;
    changed();
}

void Trigger::setCount (juce::int64 newCount, Notify notify)
{
    if (count == newCount)
        return;

    count = newCount;

    if (notify == Notify::yes)
        changed();
}

bool Trigger::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Trigger*> (&target);

    if (other == nullptr)
        return false;

    other->setCount (count, Notify::yes);
    return true;
}

bool Trigger::equals (const Object& other) const
{
    auto* trigger = dynamic_cast<const Trigger*> (&other);
    return trigger != nullptr && trigger->count == count;
}

void Trigger::exportTo (ObjectExporter& exporter) const
{
    if (! exporter.hasFlag (ObjectExporter::omitDefaultValues))
        exporter.writeInteger (count);
}

bool Trigger::load (ObjectImporter& importer)
{
    if (importer.getStateType() == State::Type::voidType)
        return true;

    juce::int64 newCount = 0;

    if (! importer.readInteger (newCount))
        return false;

    // Holding 4, loading 4 signals nothing and loading 5 signals once, however far apart the
    // counts are.
    setCount (newCount, Notify::yes);
    return true;
}

TriggerClass::TriggerClass()
    : CppClassOf ({ "Object", false, { { "learnable", "true" } } })
{
}

} // namespace zek
