#include "Zek/Core/native/TypeName.h"

namespace zek::native
{

// MSVC's type_info::name() is already readable but carries the kind of type in front:
// "class zek::ObjectSpace", "struct Foo".
juce::String demangleTypeName (const char* name)
{
    auto text = juce::String::fromUTF8 (name != nullptr ? name : "");

    for (auto* prefix : { "class ", "struct ", "union ", "enum " })
        if (text.startsWith (prefix))
            return text.substring ((int) std::strlen (prefix));

    return text;
}

} // namespace zek::native
