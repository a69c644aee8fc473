#include "PalvoSDK/Graphics/HelpersHost.h"

#include "PalvoSDK/Element/Element.h"

#include <algorithm>

namespace palvo
{

void HelpersHost::HelpersVector::add (const HelperRecord& record)
{
    if (auto* element = record.getElement())
    {
        records.push_back (record);
        attach (*element);
    }
}

void HelpersHost::HelpersVector::appendFrom (const HelpersVector& other)
{
    if (&other == this)
        return;

    records.reserve (records.size() + other.records.size());

    for (auto& record : other.records)
        add (record);
}

void HelpersHost::HelpersVector::clear()
{
    records.clear();
    detachFromAll();
}

void HelpersHost::HelpersVector::objectDeleted (zek::Object& object)
{
    removeRecordsOf (object);
}

void HelpersHost::HelpersVector::objectDetached (zek::Object& object)
{
    removeRecordsOf (object);
    detach (object);
}

void HelpersHost::HelpersVector::removeRecordsOf (zek::Object& object)
{
    // Every record of the element goes, not only its first: the view stops observing the element
    // here, and a record left behind would point at a deleted object.
    records.erase (std::remove_if (records.begin(), records.end(),
                                   [&] (const HelperRecord& record) { return static_cast<zek::Object*> (record.getElement()) == &object; }),
                   records.end());
}

} // namespace palvo
