/*
 * Describes an audio device by its factory and channel counts, and compares two such identifiers
 * without regard to the counts. equals settles identity and class first, then leaves the
 * comparison of the variables to equalsUnder, with a predicate that picks out the counts.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceIdentifier.h"

#include "PalvoSDK/StaticClass.h"

#include <typeinfo>

namespace palvo
{

AudioDeviceIdentifier::AudioDeviceIdentifier() : AudioDeviceIdentifier (getStaticClass(), {})
{
}

AudioDeviceIdentifier::AudioDeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName)
    : DeviceIdentifier (identifierClass, factoryName)
{
    // The predicate below finds the identifier through a count's parent, so without these calls it
    // would not recognise the counts.
    numInputChannels.setParent (this);
    numOutputChannels.setParent (this);
}

namespace
{
    /** The channel counts of an audio device identifier: they describe the card as it is now; they do
        not say which card it is. */
    struct AudioIdentifierChannelCounts : public zek::ObjectPredicate
    {
        bool test (const zek::Object& object) const override
        {
            auto* identifier = dynamic_cast<const AudioDeviceIdentifier*> (object.getParent());
            // Matching by address rather than by type leaves any other integer variable of a
            // derived kind in the comparison.
            return identifier != nullptr && (&object == &identifier->numInputChannels || &object == &identifier->numOutputChannels);
        }
    };
}

bool AudioDeviceIdentifier::equals (const zek::Object& other) const
{
    if (&other == this)
        return true;

    // The meta-class is a constructor argument, so the C++ types are compared as well.
    if (const_cast<AudioDeviceIdentifier&> (*this).getClass() != const_cast<zek::Object&> (other).getClass()
         || typeid (*this) != typeid (other))
        return false;

    return zek::Object::equalsUnder (other, AudioIdentifierChannelCounts());
}

PALVO_DEFINE_STATIC_CLASS (AudioDeviceIdentifier)

AudioDeviceIdentifierClass::AudioDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (AudioDeviceIdentifier, numInputChannels, "PositiveInteger", false),
                      ZEK_VARIABLE (AudioDeviceIdentifier, numOutputChannels, "PositiveInteger", false) } })
{
}

} // namespace palvo
