/*
 * Turns a buffer size held as text into a number of samples that the parent device offers.
 * getBufferSize parses the number at the start of the text and moves it to the nearest entry of
 * the parent's list, while getChoices shows that same list as text. The list is fetched at each
 * call and the stored text is not altered, so one text can give different sizes as the list
 * changes.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <limits>

namespace palvo
{

AudioDeviceBufferSize::AudioDeviceBufferSize() = default;

std::vector<juce::int64> AudioDeviceBufferSize::getAvailableBufferSizes() const
{
    std::vector<juce::int64> sizes;
    auto* parent = getParent();

    // The device declares the sizes it can take beside this value; the variable is read by name so
    // that a value held by anything else simply offers nothing.
    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (parent != nullptr ? parent->findVariable ("availableBufferSizes") : nullptr))
    {
        sizes.reserve ((size_t) vector->getNumElements());

        for (int i = 0; i < vector->getNumElements(); ++i)
            if (auto* size = dynamic_cast<zek::Integer*> (vector->getElement (i)))
                sizes.push_back (size->getValue());
    }

    return sizes;
}

void AudioDeviceBufferSize::getChoices (juce::StringArray& choices) const
{
    choices.clearQuick();

    for (auto size : getAvailableBufferSizes())
        choices.add (juce::String (size));
}

juce::int32 AudioDeviceBufferSize::readLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    // Accumulated as a magnitude and clamped, so that a long run of digits from a file cannot
    // overflow: it reads as the end of the range it points to.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<juce::int32>::max() + 1;
    juce::int64 magnitude = 0;

    while (p.isDigit())
    {
        // Clamping after each digit keeps the magnitude at 2147483648 or less, so the next
        // multiplication by ten stays well inside 64 bits.
        magnitude = juce::jmin (limit, magnitude * 10 + (juce::int64) (p.getAndAdvance() - '0'));
    }

    // The negative range reaches one further than the positive one: -2147483648 is kept, while
    // 2147483648 becomes 2147483647 below.
    if (negative)
        return (juce::int32) -magnitude;

    return (juce::int32) juce::jmin (magnitude, limit - 1);
}

juce::int32 AudioDeviceBufferSize::findNearestSize (juce::int32 value, const std::vector<juce::int64>& available)
{
    if (available.empty())
        return value;

    auto nearest = available.front();
    auto nearestDistance = std::abs (nearest - (juce::int64) value);

    for (auto size : available)
    {
        const auto distance = std::abs (size - (juce::int64) value);

        // The strict comparison keeps the earlier entry on a tie: with 128 and 256 available, 192
        // is 64 away from both and gives 128.
        if (distance < nearestDistance)
        {
            nearest = size;
            nearestDistance = distance;
        }
    }

    // With 0 and 512 available, 100 is nearest to 0 and therefore stays 100.
    if (nearest == 0)
        return value;

    // Entries are 64-bit, so one outside the 32-bit range is brought to its nearest end before the
    // cast.
    return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                       (juce::int64) std::numeric_limits<juce::int32>::max(), nearest);
}

juce::int32 AudioDeviceBufferSize::getBufferSize() const
{
    return findNearestSize (readLeadingInteger (get()), getAvailableBufferSizes());
}

bool AudioDeviceBufferSize::load (zek::ObjectImporter& importer)
{
    if (importer.getStateType() == zek::State::Type::integer)
    {
        setValue (juce::String (importer.getCurrentState()->getInteger()), zek::Notify::yes);
        return true;
    }

    return ConfigurableString::load (importer);
}

PALVO_DEFINE_STATIC_CLASS (AudioDeviceBufferSize)

AudioDeviceBufferSizeClass::AudioDeviceBufferSizeClass() : CppClassOf ({ "ConfigurableString", false, {}, {} }) {}

} // namespace palvo
