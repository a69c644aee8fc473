/*
 * Converts between a stored 0-based universe index and the text shown for it. The engine
 * configuration picks the numbering, and toString and the member parseText pass it to the static
 * toText and parseText, which depend on nothing but their arguments. For a nonempty text made by
 * toText, parsing in the same numbering gives the index back.
 */
#include "PalvoSDK/Engine/Device/UniverseSelector.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    constexpr int universesPerNetwork = 256;
    const juce::String networkPrefix ("[Network ");
    const juce::String networkSuffix ("] ");

    /** The leading integer of text after leading white space, kept within 32 bits. */
    juce::int64 readUniverseNumber (const juce::String& text)
    {
        const auto n = zek::readLeadingInteger (text.trimStart());
        return juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                             (juce::int64) std::numeric_limits<juce::int32>::max(), n);
    }

    /** Art-Net counts from 1: every number but 0 is one more than its index. */
    juce::int64 artNetIndex (juce::int64 n) noexcept    { return n != 0 ? n - 1 : 0; }
}

int UniverseSelector::getNumbering() const
{
    if (auto* configuration = getEngineConfiguration (*this))
        return (int) configuration->general.currentUniverseUnit.getValue();

    return artNet;
}

// In Art-Net numbering index 300 gives 300 % 256 + 1 = 45 and 300 / 256 + 1 = 2, hence "[Network
// 2] 45".
juce::String UniverseSelector::toText (int index, int numbering)
{
    if (numbering == none && index == 0)
        return {};

    if (numbering != artNet)
        return juce::String (index);

    const auto universe = index % universesPerNetwork + 1;

    if (index < universesPerNetwork)
        return juce::String (universe);

    return networkPrefix + juce::String (index / universesPerNetwork + 1) + networkSuffix + juce::String (universe);
}

juce::uint16 UniverseSelector::parseText (const juce::String& text, int numbering)
{
    juce::int64 index = 0;

    if (numbering != artNet)
    {
        index = readUniverseNumber (text);
    }
    else if (text.startsWith (networkPrefix))
    {
        // "[Network 2] 45" reads as network 1 and universe 44, so 1 × 256 + 44 = 300. Without the
        // closing suffix the universe is 0: "[Network 3" gives 512.
        const auto rest = text.substring (networkPrefix.length());
        const auto suffix = rest.indexOf (networkSuffix);
        const auto network = artNetIndex (readUniverseNumber (suffix >= 0 ? rest.substring (0, suffix) : rest));
        const auto universe = artNetIndex (suffix >= 0 ? readUniverseNumber (rest.substring (suffix + networkSuffix.length())) : 0);
        index = network * universesPerNetwork + universe;
    }
    else
    {
        // A plain number may pass 256 and so reach a later network: "300" gives index 299, shown
        // as "[Network 2] 44". Both "0" and "1" give index 0.
        index = artNetIndex (readUniverseNumber (text));
    }

    // 16 bits, as the value is stored: negative indexes wrap from the top.
    return (juce::uint16) (juce::uint64) index;
}

juce::String UniverseSelector::toString() const
{
    return toText (value, getNumbering());
}

bool UniverseSelector::parseText (const juce::String& text, juce::String&)
{
    setValue ((juce::int32) parseText (text, getNumbering()), zek::Notify::no);
    return true;
}

PALVO_DEFINE_STATIC_CLASS (UniverseSelector)

UniverseSelectorClass::UniverseSelectorClass()
    : CppClassOf ({ "PositiveInteger", false,
                    { { "maximum", "65535" },
                      { "allowedCharacters", "\"()+-*/0123456789[Network] \"" },
                      { "numAllowedCharacters", "17" } },
                    {} })
{
}

} // namespace palvo
