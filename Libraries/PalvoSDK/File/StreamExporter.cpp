#include "PalvoSDK/File/StreamExporter.h"

namespace palvo
{

StreamExporter::~StreamExporter()
{
    // The codec's part is gone here: its class had to finish the export in its own destructor.
    jassert (! initialized);
}

bool StreamExporter::initialize (juce::String& error)
{
    initialized = canInitialize (error) && initializeCodec (error);
    return initialized;
}

bool StreamExporter::finish (juce::String& error)
{
    if (! initialized)
        return true;

    initialized = false;
    return finishCodec (error);
}

void StreamExporter::finishOnDestruction()
{
    juce::String dropped;
    finish (dropped);
}

} // namespace palvo
