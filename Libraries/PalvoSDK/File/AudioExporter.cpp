/*
 * Sets up the format variables shared by audio codecs, 48000/1 and 2 channels, with the same
 * defaults in the constructor and the class declaration; writing samples is left to derived
 * classes.
 */
#include "PalvoSDK/File/AudioExporter.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AudioExporter::AudioExporter()
    : timeBase (48000, 1), numChannels (2)
{
    timeBase.setParent (this);
    numChannels.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (AudioExporter)

AudioExporterClass::AudioExporterClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (AudioExporter, timeBase, "Rational", false, { { "default", "{p=48000,q=1}" } }),
                      ZEK_VARIABLE (AudioExporter, numChannels, "PositiveInteger", false, { { "default", "2" } }) } })
{
}

} // namespace palvo
