#pragma once

namespace zek
{

/** True when this build has its memory accesses checked (AddressSanitizer or MemorySanitizer). Code
    that reads whole aligned blocks past the end of a text, or hands out memory of its own that the
    checker cannot follow, takes its plain path in such builds. */
#if defined (__SANITIZE_ADDRESS__)
 inline constexpr bool memoryAccessesAreChecked = true;
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (memory_sanitizer)
  inline constexpr bool memoryAccessesAreChecked = true;
 #else
  inline constexpr bool memoryAccessesAreChecked = false;
 #endif
#else
 inline constexpr bool memoryAccessesAreChecked = false;
#endif

} // namespace zek
