#pragma once

#include "Zek/Core/Object.h"

namespace zek
{

/** Whether a setter signals changed() after a real change of value. */
enum class Notify { no, yes };

/** Gives target the class of source when target has none of its own yet, but only when both are
    objects of the same compiled type. A text copied into a MultiLineString must not make it claim
    the class "String": its exports and clones would then describe another type than it is.
    Value classes call it at the start of copyTo. */
inline void copyClassToSameType (const Object& source, Object& target)
{
    if (typeid (source) == typeid (target))
        source.copyClassTo (target);
}

/** The target of a copy from source as a T, or null when it is none; when it is of source's own
    compiled type, source's class goes to it (copyClassToSameType). That case, nearly every copy, is
    told by the types' identities alone, without a search of the target's bases. */
template <typename T>
T* copyTargetOf (const T& source, Object& target)
{
    if (typeid (target) == typeid (source))
    {
        source.copyClassTo (target);
        return static_cast<T*> (&target);
    }

    return dynamic_cast<T*> (&target);
}

/** The setter of a value class: stores newValue in field (a member of owner) when it differs, then
    signals owner's changed() when notify is yes. */
template <typename T>
void setAndNotify (Object& owner, T& field, const T& newValue, Notify notify)
{
    if (field == newValue)
        return;

    field = newValue;

    if (notify == Notify::yes)
        owner.changed();
}

} // namespace zek
