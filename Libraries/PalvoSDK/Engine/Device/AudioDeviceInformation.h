#pragma once

#include "Zek/Container/StringVector.h"

namespace palvo
{

//==============================================================================
/**
    What an audio device offers: the names of its input channels (`inputChannels`) and of its
    output channels (`outputChannels`), both StringVector, in channel order, owned by this object.
    Used by one thread at a time, like every object.
*/
class AudioDeviceInformation : public zek::Object
{
public:
    AudioDeviceInformation();

    zek::StringVector inputChannels;
    zek::StringVector outputChannels;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioDeviceInformation". */
class AudioDeviceInformationClass : public zek::CppClassOf<AudioDeviceInformation, AudioDeviceInformationClass>
{ public: AudioDeviceInformationClass(); };

} // namespace palvo
