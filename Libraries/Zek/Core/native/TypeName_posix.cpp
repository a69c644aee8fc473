#include "Zek/Core/native/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zek::native
{

// g++ and clang store Itanium-ABI mangled names in type_info ("N3zek11ObjectSpaceE"); the ABI
// runtime turns them back into source spelling.
juce::String demangleTypeName (const char* name)
{
    if (name == nullptr)
        return {};

    int status = 0;
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (name, nullptr, nullptr, &status), std::free);

    if (status == 0 && demangled != nullptr)
        return juce::String::fromUTF8 (demangled.get());

    return juce::String::fromUTF8 (name);
}

} // namespace zek::native
