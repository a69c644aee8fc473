#pragma once

#include <juce_core/juce_core.h>

namespace pedid
{

/** Tests on a vendor or renderer text (an adapter's name, OpenGL's vendor string). */

/** True when the text contains "amd" in any letter case, or "ATI" in capitals. */
bool isVendorAMD (const juce::String& text);

/** True when the text contains "intel" in any letter case. */
bool isVendorIntel (const juce::String& text);

/** True when the text contains "nvidia", "quadro" or "geforce", in any letter case. */
bool isVendorNvidia (const juce::String& text);

} // namespace pedid
