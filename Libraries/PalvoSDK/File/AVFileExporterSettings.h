#pragma once

#include "PalvoSDK/File/AVFileExporter.h"
#include "PalvoSDK/Type/SpeedFactor.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Standard/NativeDirectory.h"

namespace palvo
{

//==============================================================================
/**
    What an export is asked to do (class "AVFileExporterSettings"): at which `speed` (1.0 by default,
    0.01 to 100) and frame rate (`timeBase`, 50/1 by default), into which folder (`outputDirectory`)
    under which name (`fileName`), with which AV file exporter (`fileExporter`, an image sequence by
    default, whose parameters an editor shows in their own section). A plain value: any thread that
    owns it.
*/
class AVFileExporterSettings : public zek::Object
{
public:
    AVFileExporterSettings();
    ~AVFileExporterSettings() override;

    SpeedFactor speed;
    VideoTimeBase timeBase;
    zek::NativeDirectory outputDirectory;
    zek::StringObject fileName;
    zek::OwnedPointer<AVFileExporter> fileExporter;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AVFileExporterSettings": base "Object"; speed, timeBase, outputDirectory,
    fileName, fileExporter. */
class AVFileExporterSettingsClass : public zek::CppClassOf<AVFileExporterSettings, AVFileExporterSettingsClass>
{ public: AVFileExporterSettingsClass(); };

} // namespace palvo
