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
    numInputChannels.setParent (this);
    numOutputChannels.setParent (this);
}

bool AudioDeviceIdentifier::equals (const zek::Object& other) const
{
    if (&other == this)
        return true;

    auto& self = const_cast<AudioDeviceIdentifier&> (*this);
    auto& that = const_cast<zek::Object&> (other);

    if (self.getClass() != that.getClass() || typeid (*this) != typeid (other))
        return false;

    const auto n = self.getNumVariables();

    if (n != that.getNumVariables())
        return false;

    for (int i = 0; i < n; ++i)
    {
        auto* mine = self.getVariable (i);
        auto* theirs = that.getVariable (i);

        // The channel counts describe the card as it is now; they do not say which card it is.
        if (mine == &numInputChannels || mine == &numOutputChannels)
            continue;

        if (mine == nullptr || theirs == nullptr)
        {
            if (mine != theirs)
                return false;

            continue;
        }

        if (! mine->equals (*theirs))
            return false;
    }

    return true;
}

PALVO_DEFINE_STATIC_CLASS (AudioDeviceIdentifier)

AudioDeviceIdentifierClass::AudioDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (AudioDeviceIdentifier, numInputChannels, "PositiveInteger", false),
                      ZEK_VARIABLE (AudioDeviceIdentifier, numOutputChannels, "PositiveInteger", false) } })
{
}

} // namespace palvo
