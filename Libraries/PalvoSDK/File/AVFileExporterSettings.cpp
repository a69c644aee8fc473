/*
 * Holds the choices for one export as variables of a single object: speed, frame rate, folder,
 * name and the exporter that writes it. The constructor attaches the members to this object, and
 * the class declaration at the end gives their types, defaults and limits.
 */
#include "PalvoSDK/File/AVFileExporterSettings.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

// 50/1 repeats the default "{p=50,q=1}" declared for timeBase below; keep the two equal.
AVFileExporterSettings::AVFileExporterSettings()
    : timeBase (50, 1)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &speed, &timeBase, &outputDirectory, &fileName, &fileExporter })
        variable->setParent (this);

    fileExporter.setFlag (zek::Object::propagateChildrenChanges);
}

AVFileExporterSettings::~AVFileExporterSettings() = default;

// The image sequence default for fileExporter is stated only in this declaration; the constructor
// itself creates no exporter.
PALVO_DEFINE_STATIC_CLASS (AVFileExporterSettings)

AVFileExporterSettingsClass::AVFileExporterSettingsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (AVFileExporterSettings, speed, "SpeedFactor", false,
                                    { { "default", "1.0" }, { "minimum", "0.01" }, { "maximum", "100.0" } }),
                      ZEK_VARIABLE (AVFileExporterSettings, timeBase, "VideoTimeBase", false, { { "default", "{p=50,q=1}" } }),
                      ZEK_VARIABLE (AVFileExporterSettings, outputDirectory, "NativeDirectory", false),
                      ZEK_VARIABLE (AVFileExporterSettings, fileName, "String", false),
                      ZEK_VARIABLE (AVFileExporterSettings, fileExporter, "OwnedPointer(AVFileExporter)", false,
                                    { { "propagateChildrenChanges", "true" },
                                      { "default", juce::String ("=> '") + pluginClassNames::imageSequenceAVFileExporter + " void" },
                                      { "allowStream", "VideoExporter" },
                                      { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
