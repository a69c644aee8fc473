#pragma once

#include "Zek/Core/Object.h"

#include <cstdint>
#include <cstring>

namespace palvo
{

//==============================================================================
/**
    The result of a dynamic_cast of the last object asked about, so that a path that asks about the
    same object again and again (a widget's children at every mouse event, a helper's target at every
    hit test) casts it once.

    The object is known by its address and a stamp that tells apart the objects that stand at one
    address one after the other (deleted, and another made there): its dynamic type (typeStampOf),
    on which alone the cast depends, or a count of the targets a weak pointer observed. Ask only
    about live objects. Not thread-safe: one per user, used by the thread that uses its owner.
*/
template <class Target>
class RememberedCast
{
public:
    /** object as a Target, null when it is none (or null). */
    Target* get (zek::Object* object, std::uintptr_t stamp) noexcept
    {
        if (! remembers (object, stamp))
        {
            lastObject = object;
            lastStamp = stamp;
            lastResult = dynamic_cast<Target*> (object);
        }

        return lastResult;
    }
    /** Whether object and stamp are the last ones asked about (get then answers getRemembered
        without a cast). */
    bool remembers (const zek::Object* object, std::uintptr_t stamp) const noexcept
    {
        return object == lastObject && stamp == lastStamp;
    }
    /** The answer of the last get. */
    Target* getRemembered() const noexcept                      { return lastResult; }

    /** The object's dynamic type, as its first word: the address of its class's virtual table, which
        differs between classes (read as bytes: typeid could throw, and its path would make the
        callers' fast paths save registers). 0 for null. For callers that read the object's first
        bytes anyway. */
    static std::uintptr_t typeStampOf (const zek::Object* object) noexcept
    {
        std::uintptr_t table = 0;

        if (object != nullptr)
            std::memcpy (&table, object, sizeof (table));

        return table;
    }

private:
    zek::Object* lastObject = nullptr;
    std::uintptr_t lastStamp = 0;
    Target* lastResult = nullptr;
};

} // namespace palvo
