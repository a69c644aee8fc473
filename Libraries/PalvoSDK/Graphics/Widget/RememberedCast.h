#pragma once

#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    The result of a dynamic_cast of the last object asked about, so that a path that asks about the
    same object again and again (a widget's children at every mouse event, a helper's target at every
    hit test) casts it once.

    The object is known by its address: asking about a different object casts again. An object
    deleted and replaced by another at the same address while this is kept would be taken for the
    first, so keep one only where the object asked about is also observed (a weak pointer's target,
    an entry of a selection, which forget deleted objects). Not thread-safe: one per user, used by the
    thread that uses its owner.
*/
template <class Target>
class RememberedCast
{
public:
    /** object as a Target, null when it is none (or null). */
    Target* get (zek::Object* object) noexcept
    {
        if (object != lastObject)
        {
            lastObject = object;
            lastResult = dynamic_cast<Target*> (object);
        }

        return lastResult;
    }
    /** Whether object is the last one asked about (get then answers getRemembered without a cast). */
    bool remembers (const zek::Object* object) const noexcept   { return object == lastObject; }
    /** The answer of the last get. */
    Target* getRemembered() const noexcept                      { return lastResult; }

private:
    zek::Object* lastObject = nullptr;
    Target* lastResult = nullptr;
};

} // namespace palvo
