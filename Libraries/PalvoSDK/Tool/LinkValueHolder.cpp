/*
 * Refills the owned values that links keep between frames, either by writing into the object
 * already held or by replacing it. Both functions compare classes by exact pointer, so a held
 * object of a derived class is replaced, not reused.
 */
#include "PalvoSDK/Tool/LinkValueHolder.h"

#include "Zek/Atomic/Integer.h"

#include <limits>

namespace palvo
{

bool convertInto (zek::ObjectOwnedPointer& holder, zek::Object& object, zek::Class& cls)
{
    if (! object.isConvertibleToClass (&cls))
        return false;

    if (auto* held = holder.get(); held != nullptr && held->getClass() == &cls)
        return object.getClass() == &cls ? object.copyTo (*held) : object.convertTo (*held);

    if (object.getClass() == &cls)
    {
        auto* copy = object.clone (nullptr);

        if (copy == nullptr)
            return false;

        holder.set (copy, false);
        return true;
    }

    auto* made = cls.createObject (nullptr);

    if (made == nullptr)
        return false;

    // The bound becomes 2147483647 and has to be in place before convertTo below writes the count.
    if (auto* count = dynamic_cast<zek::BoundedPositiveInteger*> (made))
        count->setBound ((juce::uint64) std::numeric_limits<juce::int32>::max());

    holder.set (made, false);
    return object.convertTo (*made);
}

void storeCopy (zek::ObjectOwnedPointer& holder, const zek::Object* object)
{
    if (object == nullptr)
    {
        holder.set (nullptr, false);
        return;
    }

    // Reading the class only fills the object's class cache.
    auto* objectClass = const_cast<zek::Object*> (object)->getClass();

    // A copyTo that fails is no error here: control falls through to the clone, which replaces the
    // held object.
    if (auto* held = holder.get(); held != nullptr && held->getClass() == objectClass && object->copyTo (*held))
        return;

    holder.set (object->clone (nullptr), false);
}

} // namespace palvo
