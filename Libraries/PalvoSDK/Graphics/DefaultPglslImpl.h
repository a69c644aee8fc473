#pragma once

#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

/** The class attribute "defaultPglslImpl": set on an abstract shader class, it names (as a string
    State) the class of which an object stands in where one of the abstract class is needed and none
    is given, as when shader classes are built straight from their pglsl sources. */
constexpr const char* defaultPglslImplAttribute = "defaultPglslImpl";

/** The registered class that cls's "defaultPglslImpl" names (through cls's bases), or null when it
    names none, names an unknown or abstract class, or one that does not derive from cls. */
zek::Class* findDefaultPglslImpl (zek::Class& cls);

/** Fills an empty owned pointer whose target class carries "defaultPglslImpl" with a new object
    of the class named there (notified); true when it did. A pointer that holds an object already,
    or whose target names no usable class, is left as it is (false). */
bool fillWithDefaultPglslImpl (zek::ObjectOwnedPointer& pointer);

} // namespace palvo
