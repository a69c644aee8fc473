/*
 * Builds an object with two string vectors, makes itself the parent of both so that they belong to
 * its object tree, and declares them to its meta-class as writable variables.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceInformation.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AudioDeviceInformation::AudioDeviceInformation() : zek::Object (getStaticClass())
{
    inputChannels.setParent (this);
    outputChannels.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (AudioDeviceInformation)

AudioDeviceInformationClass::AudioDeviceInformationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (AudioDeviceInformation, inputChannels, "StringVector", false),
                      ZEK_VARIABLE (AudioDeviceInformation, outputChannels, "StringVector", false) } })
{
}

} // namespace palvo
