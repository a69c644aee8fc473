#pragma once

#include "Zek/Core/Hook.h"

#include <juce_core/juce_core.h>

namespace flox
{

class SkinConfiguration;

/** What the skin editor asks of the current UI service's skin store: the Application library
    installs these hooks. Without them there is no configuration and every operation fails. */
struct SkinServiceHooks
{
    /** The current service's skin configuration, or null without a service. */
    static inline zek::Hook<SkinConfiguration* ()> configuration;
    /** Loads, saves or erases the named skin (see the service); false when it did not happen. */
    static inline zek::Hook<bool (const juce::String& name)> loadSkin, saveSkin, eraseSkin;
    /** Whether erasing the named skin could succeed: never for "Default". */
    static inline zek::Hook<bool (const juce::String& name)> canEraseSkin;
};

} // namespace flox
