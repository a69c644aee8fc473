/*
 * Holds the records that describe single video and audio streams, and derives rates and lengths
 * from them. A record stores a count and a rational rate; its length is computed from the two on
 * each call, so it cannot fall out of step with them. The constructors attach the member variables
 * to their record and set the default rates, which the class descriptions at the end state again
 * as text. A separate check limits how many records a vector may load.
 */
#include "PalvoSDK/File/StreamInformations.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    /** count at rate, in seconds; 0 when the rate is 0 or not a number. */
    double streamLengthInSeconds (juce::int32 count, double rate) noexcept
    {
        // The comparison also turns a negative rate into 0. As an example, 600 frames at
        // 30000/1001 last 600 * 1001 / 30000 = 20.02 seconds.
        return rate > 0.0 ? (double) count / rate : 0.0;
    }
}

//==============================================================================
VideoStreamInformations::VideoStreamInformations() : timeBase (50, 1)
{
    // The members have different types, so the list names their common base, zek::Object. A
    // variable added to the record has to be added here too, or it stays without a parent.
    for (auto* variable : std::initializer_list<zek::Object*> { &codec, &resolution, &numFrames, &timeBase,
                                                               &pixelFormat, &chunkCount })
        variable->setParent (this);
}

double VideoStreamInformations::getFrameRate() const noexcept
{
    return timeBase.toDouble();
}

double VideoStreamInformations::getLengthInSeconds() const noexcept
{
    return streamLengthInSeconds (numFrames.getValue(), getFrameRate());
}

//==============================================================================
AudioStreamInformations::AudioStreamInformations() : timeBase (44100, 1)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &codec, &numChannels, &numSamples,
                                                               &numSamplesPerFrame, &timeBase })
        variable->setParent (this);
}

double AudioStreamInformations::getSampleRate() const noexcept
{
    return timeBase.toDouble();
}

double AudioStreamInformations::getLengthInSeconds() const noexcept
{
    // The samples are counted per channel, so the number of channels plays no part: 88200 samples
    // at 44100/1 last 2 seconds in mono and in stereo.
    return streamLengthInSeconds (numSamples.getValue(), getSampleRate());
}

//==============================================================================
bool checkStreamInformationsCount (zek::ObjectImporter& importer)
{
    // A State of another type passes and is left to the vector's own load to judge. Exactly 256
    // entries pass; 257 are refused.
    if (importer.getStateType() != zek::State::Type::variables || importer.getNumVariables() <= maxStreamInformations)
        return true;

    importer.reportError ("StreamInformationsVector::load",
                          juce::String (importer.getNumVariables()) + " streams are more than the "
                              + juce::String (maxStreamInformations) + " a stream file keeps");
    // This false stops StreamInformationsVector::load before it reaches the base class's load,
    // which is why the vector keeps its earlier records.
    return false;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoStreamInformations)
PALVO_DEFINE_STATIC_CLASS (AudioStreamInformations)

VideoStreamInformationsClass::VideoStreamInformationsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoStreamInformations, codec, "String", false),
                      ZEK_VARIABLE (VideoStreamInformations, resolution, "PixelSize", false),
                      ZEK_VARIABLE (VideoStreamInformations, numFrames, "PositiveInteger", false),
                      ZEK_VARIABLE (VideoStreamInformations, timeBase, "VideoTimeBase", false, { { "default", "{p=50,q=1}" } }),
                      ZEK_VARIABLE (VideoStreamInformations, pixelFormat, "PixelFormat", false),
                      ZEK_VARIABLE (VideoStreamInformations, chunkCount, "PositiveInteger", false) } })
{
}

// The default text for timeBase repeats the 44100/1 set in the record's constructor, as the video
// class does with 50/1; change both places together so that they keep agreeing.
AudioStreamInformationsClass::AudioStreamInformationsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (AudioStreamInformations, codec, "String", false),
                      ZEK_VARIABLE (AudioStreamInformations, numChannels, "PositiveInteger", false),
                      ZEK_VARIABLE (AudioStreamInformations, numSamples, "PositiveInteger", false),
                      ZEK_VARIABLE (AudioStreamInformations, numSamplesPerFrame, "PositiveInteger", false),
                      ZEK_VARIABLE (AudioStreamInformations, timeBase, "Rational", false, { { "default", "{p=44100,q=1}" } }) } })
{
}

} // namespace palvo
