#pragma once

#include <juce_core/juce_core.h>

namespace zek::native
{

/** The readable, fully qualified form of a compiler's run-time type name (type_info::name()):
    "zek::ObjectSpace", "Foo", "zek::OwnedPointer<zek::Layer>". Returns the name unchanged when
    it cannot be decoded. */
juce::String demangleTypeName (const char* name);

} // namespace zek::native
