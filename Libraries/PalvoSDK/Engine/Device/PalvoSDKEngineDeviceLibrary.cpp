/*
 * Registers the device classes of the engine with the class system for as long as the library
 * object lives. One table pairs each meta-class with its registered name; the constructor hands
 * the table over and the destructor takes the same table back. Meta-classes elsewhere name their
 * base as text, such as "AudioDevice" for StandardAudioDevice, so the names here must match those
 * texts exactly. A new device class needs its include and one row, and no change to the
 * constructor or destructor.
 */
#include "PalvoSDK/Engine/Device/PalvoSDKEngineDeviceLibrary.h"

#include "PalvoSDK/Engine/Device/ADSREnvelope.h"
#include "PalvoSDK/Engine/Device/ADSRState.h"
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/AudioDeviceInformation.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/AudioInputChannelChoice.h"
#include "PalvoSDK/Engine/Device/AudioSpectrumWindow.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/MidiNote.h"
#include "PalvoSDK/Engine/Device/MidiNoteRange.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"

namespace palvo
{

namespace
{
    /** The module's classes in registration order; removal walks the table backwards, each
        meta-class clearing its class's static pointer as it goes. */
    const zek::LibraryRegistration deviceRegistrations[] =
    {
        zek::registerClass<DeviceIdentifierClass>               ("DeviceIdentifier"),
        zek::registerClass<StringDeviceIdentifierClass>         ("StringDeviceIdentifier"),
        zek::registerClass<NetworkAddressDeviceIdentifierClass> ("NetworkAddressDeviceIdentifier"),
        zek::registerClass<PositiveIntegerDeviceIdentifierClass> ("PositiveIntegerDeviceIdentifier"),
        zek::registerClass<BoardAndChannelDeviceIdentifierClass> ("BoardAndChannelDeviceIdentifier"),
        zek::registerClass<RemoteMachineSelectorClass>          ("RemoteMachineSelector"),
        zek::registerClass<RemoteDeviceIdentifierClass>         ("RemoteDeviceIdentifier"),
        zek::registerClass<DeviceSelectorClass>                 ("DeviceSelector"),
        zek::registerClass<DeviceServerClass>                   ("DeviceServer"),
        zek::registerClass<DeviceClass>                         ("Device"),
        zek::registerClass<DeviceFactoryClass>                  ("DeviceFactory"),
        zek::registerClass<SingleDeviceFactoryClass>            ("SingleDeviceFactory"),
        zek::registerClass<RefreshDeviceEnumerationMessageClass> ("RefreshDeviceEnumerationMessage"),
        zek::registerClass<PPMVuMeterClass>                     ("PPMVuMeter"),
        zek::registerClass<AudioDeviceIdentifierClass>          ("AudioDeviceIdentifier"),
        zek::registerClass<AudioDeviceInformationClass>         ("AudioDeviceInformation"),
        zek::registerClass<AudioDeviceChannelClass>             ("AudioDeviceChannel"),
        zek::registerClass<AudioDeviceBufferSizeClass>          ("AudioDeviceBufferSize"),
        zek::registerClass<AudioDeviceSampleRateClass>          ("AudioDeviceSampleRate"),
        zek::registerClass<AudioDeviceClass>                    ("AudioDevice"),
        zek::registerClass<AudioSpectrumWindowClass>            ("AudioSpectrumWindow"),
        zek::registerClass<StandardAudioDeviceClass>            ("StandardAudioDevice"),
        zek::registerClass<VideoSignalModeClass>                ("VideoSignalMode"),
        zek::registerClass<VideoSignalMonitorClass>             ("VideoSignalMonitor"),
        zek::registerClass<VideoFrameMetadataClass>             ("VideoFrameMetadata"),
        zek::registerClass<FrameAccuracyStatisticsClass>        ("FrameAccuracyStatistics"),
        zek::registerClass<VideoInputDeviceClass>               ("VideoInputDevice"),
        zek::registerClass<VideoInputDeviceSelectorClass>       ("VideoInputDeviceSelector"),
        zek::registerClass<Pixel2dBufferVideoInputDeviceClass>  ("Pixel2dBufferVideoInputDevice"),
        zek::registerClass<VideoOutputDeviceClass>              ("VideoOutputDevice"),
        zek::registerClass<VideoOutputDeviceSelectorClass>      ("VideoOutputDeviceSelector"),
        zek::registerClass<DownloadedVideoOutputDeviceClass>    ("DownloadedVideoOutputDevice"),
        zek::registerClass<ControllerIdentifierClass>           ("ControllerIdentifier"),
        zek::registerClass<ControlDeviceClass>                  ("ControlDevice"),
        zek::registerClass<ControlDeviceSelectorClass>          ("ControlDeviceSelector"),
        zek::registerClass<ControlEventMessageClass>            ("ControlEventMessage"),
        zek::registerClass<UniverseSelectorClass>               ("UniverseSelector"),
        zek::registerClass<UniverseComponentSelectorClass>      ("UniverseComponentSelector"),
        zek::registerClass<UniverseComponentControllerIdentifierClass> ("UniverseComponentControllerIdentifier"),
        zek::registerClass<UniverseControllerIdentifierClass>   ("UniverseControllerIdentifier"),
        zek::registerClass<UniverseControlDeviceSelectorClass>  ("UniverseControlDeviceSelector"),
        zek::registerClass<UniverseControlDeviceClass>          ("UniverseControlDevice"),
        zek::registerClass<ClockDeviceSelectorClass>            ("ClockDeviceSelector"),
        zek::registerClass<ClockDeviceClass>                    ("ClockDevice"),
        zek::registerClass<ADSREnvelopeClass>                   ("ADSREnvelope"),
        zek::registerClass<ADSRStateClass>                      ("ADSRState"),
        zek::registerClass<MidiNoteClass>                       ("MidiNote"),
        zek::registerClass<MidiNoteRangeClass>                  ("MidiNoteRange"),
        zek::registerClass<MidiControlDeviceClass>              ("MidiControlDevice"),
        zek::registerClass<MidiControlDeviceSelectorClass>      ("MidiControlDeviceSelector"),
        zek::registerClass<MidiRealTimeMessageKindClass>        ("MidiRealTimeMessageKind"),
        zek::registerClass<MidiMachineControlCommandClass>      ("MidiMachineControlCommand"),
        zek::registerClass<MidiMessageKindClass>                ("MidiMessageKind"),
        zek::registerClass<MidiControllerIdentifierClass>       ("MidiControllerIdentifier"),
        zek::registerClass<MidiFilesControlDeviceClass>         ("MidiFilesControlDevice"),
        zek::registerClass<MidiFilesControlDeviceFactoryClass>  ("MidiFilesControlDeviceFactory"),
        zek::registerClass<SaveStateToFileRemoteCallClass>      ("SaveStateToFileRemoteCall"),
        zek::registerClass<StorageDeviceServiceClass>           ("StorageDeviceService"),
        zek::registerClass<StorageDeviceIdentifierClass>        ("StorageDeviceIdentifier"),
        zek::registerClass<StorageDeviceClass>                  ("StorageDevice"),
        zek::registerClass<DeviceNetworkSharingModeClass>       ("DeviceNetworkSharingMode"),
        zek::registerClass<DeviceConfigurationClass>            ("DeviceConfiguration"),
        zek::registerClass<AudioDeviceConfigurationClass>       ("AudioDeviceConfiguration"),
        zek::registerClass<AudioInputConfigurationClass>        ("AudioInputConfiguration"),
        zek::registerClass<AudioInputChannelChoiceClass>        ("AudioInputChannelChoice"),
        zek::registerClass<AudioOutputConfigurationClass>       ("AudioOutputConfiguration"),
        zek::registerClass<ControlDeviceConfigurationClass>     ("ControlDeviceConfiguration"),
        zek::registerClass<VideoInputDeviceConfigurationClass>  ("VideoInputDeviceConfiguration"),
        zek::registerClass<VideoOutputDeviceConfigurationClass> ("VideoOutputDeviceConfiguration"),
        zek::registerClass<GraphicsWindowChoiceClass>           ("GraphicsWindowChoice"),
        zek::registerClass<ClockInputConfigurationClass>        ("ClockInputConfiguration"),
    };
}

// A base class stands above the classes derived from it: "DeviceIdentifier" comes before
// "StringDeviceIdentifier", "AudioDevice" before "StandardAudioDevice", "SingleDeviceFactory"
// before "MidiFilesControlDeviceFactory". Keep this when inserting a row, since the table order is
// the order of registration and, reversed, that of removal. Some bases, such as
// "StringWithChoices" of MidiNote or "Message" of RefreshDeviceEnumerationMessage, have no row in
// this table and belong to the framework beneath it.
PalvoSDKEngineDeviceLibrary::PalvoSDKEngineDeviceLibrary()
{
    // This runs in the constructor body, after the Library base has been built, so the
    // registration functions inherited from it can be used and a virtual call to getLibraryName()
    // already answers "Device". The table has static storage and is not copied into the object.
    addRegistrations (deviceRegistrations);
}

// Going backwards means that "MidiFilesControlDevice" leaves before "MidiControlDevice", on which
// it is based, and that "DeviceIdentifier", the first row, leaves last. A derived class is thus
// gone before its base is taken away. Objects of these classes should not outlive the library,
// because the static class pointers that getStaticClass relies on are cleared here.
PalvoSDKEngineDeviceLibrary::~PalvoSDKEngineDeviceLibrary()
{
    // Passing the very table that the constructor used keeps the two in step: a row cannot be
    // registered and then forgotten on removal. The call stands in this destructor because the
    // Library part is still whole while the body runs, and it is destroyed only afterwards.
    removeRegistrations (deviceRegistrations);
}

} // namespace palvo
