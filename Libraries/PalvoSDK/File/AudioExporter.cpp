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

AudioExporter::~AudioExporter()
{
    // The codec's part is gone here: its class had to finish the export in its own destructor.
    jassert (! initialized);
}

bool AudioExporter::initialize (juce::String& error)
{
    initialized = initializeCodec (error);
    return initialized;
}

bool AudioExporter::finish (juce::String& error)
{
    if (! initialized)
        return true;

    initialized = false;
    return finishCodec (error);
}

void AudioExporter::finishOnDestruction()
{
    juce::String dropped;
    finish (dropped);
}

PALVO_DEFINE_STATIC_CLASS (AudioExporter)

AudioExporterClass::AudioExporterClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (AudioExporter, timeBase, "Rational", false, { { "default", "{p=48000,q=1}" } }),
                      ZEK_VARIABLE (AudioExporter, numChannels, "PositiveInteger", false, { { "default", "2" } }) } })
{
}

} // namespace palvo
