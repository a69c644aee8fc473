#pragma once

#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    What the audio and video streams of an export share: whether the codec is between initialize and
    finish. initialize checks what the stream needs (canInitialize) and runs the codec's
    initializeCodec, remembering whether both succeeded; finish runs the codec's finishCodec only
    while initialised. The codec's part is gone by the time this destructor runs, so a codec class
    calls finishOnDestruction() in its own destructor.
*/
class StreamExporter : public zek::Object
{
public:
    ~StreamExporter() override;

    /** canInitialize, then the codec's initializeCodec; false with the message of whichever failed.
        Remembers whether it succeeded. */
    bool initialize (juce::String& error);
    /** When initialised: runs the codec's finishCodec, is no longer initialised and returns its result;
        otherwise true, calling nothing. */
    bool finish (juce::String& error);

    bool isInitialized() const noexcept     { return initialized; }

protected:
    StreamExporter() = default;

    /** What the stream checks before its codec starts; true by default. */
    virtual bool canInitialize (juce::String&)  { return true; }
    virtual bool initializeCodec (juce::String& error) = 0;
    virtual bool finishCodec (juce::String& error) = 0;

    /** For a codec's destructor: finishes an export still open, its error dropped. */
    void finishOnDestruction();

private:
    bool initialized = false;
};

} // namespace palvo
