#include "PalvoSDK/Engine/native/DynamicLibraryError.h"

#include <dlfcn.h>

namespace palvo::native
{

juce::String describeDynamicLibraryFailure (const juce::String& path, int maxLength)
{
    // The message belongs to the last failed call of this thread: clear whatever an earlier call left
    // (a failed dlsym, say), then open with the flags juce::DynamicLibrary uses.
    dlerror();

    if (auto* handle = dlopen (path.toRawUTF8(), RTLD_LOCAL | RTLD_NOW))
    {
        dlclose (handle);
        return {};
    }

    const char* message = dlerror();
    auto text = message != nullptr ? juce::String::fromUTF8 (message) : juce::String ("unknown reason");
    return text.substring (0, juce::jmax (0, maxLength));
}

} // namespace palvo::native
