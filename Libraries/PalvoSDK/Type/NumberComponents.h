#pragma once

#include "Zek/Atomic/Number.h"
#include "Zek/Container/ObjectOptionValue.h"

namespace palvo
{

// Reading and writing the numeric components that the media values hold through pointers (sizes,
// intervals): a component may be any number class, or missing until the value's class is known.

/** The component's value as a double; 0 for a missing component or one that is not a number. */
double getComponentValue (const zek::Object* component) noexcept;

/** Sets a component as its number class takes a double (rounded for integers, limited for positive
    reals); with Notify::no a real is set silently (other numbers always notify). Nothing for a
    missing component or one that is not a number. */
void setComponentValue (zek::Object* component, double value, zek::Notify notify = zek::Notify::yes);

/** Creates the component in holder from cls, with owner as parent, unless the holder already has one. */
void createComponentIfEmpty (zek::ObjectOptionValue& holder, zek::Class* cls, zek::Object& owner);

/** The class-valued attribute "real" of cls, or null (without cls too). */
zek::Class* getComponentClass (zek::Class* cls);

} // namespace palvo
