#pragma once

#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Trigger.h"

#include <array>
#include <deque>
#include <memory>

namespace graphics
{
class GraphicsContext;
class GraphicsTime;
}

namespace palvo
{

//==============================================================================
/**
    The timing of the frame being produced. Each rendering context owns one; once a frame the
    rendering service hands it its clock reading in milliseconds (computeFrameTime), which becomes the
    frame's output time. Once the clock has kept within a quarter frame of the ideal clock for five
    frames (fewer than three in a row outside it), the output is locked onto that ideal clock, which
    advances by exactly one requested frame duration per frame (clockSync); offline renderings put it
    in a synchronous fixed-rate mode instead (setFixedFrame).
    Declared variables, in order: time, deltaTime (Seconds, read-only), number (PositiveInteger,
    read-only), rate, imperfectRate (FramePerSecond, read-only: measured on the output and on the input
    times), rateCurveHistorySize (PositiveInteger, 256), rateCurve (SampledRealFunction: the last
    deltaTime values, oldest first), synchronous (Boolean), clockSync (Boolean, read-only), outputToLog
    (Boolean), logTrig (Trigger), profile (Boolean) and lastUnsyncTime (Seconds, read-only: the input
    time of the synchronisation reference).
    With outputToLog on, every frame writes one "\r\n"-ended line to "FrameInformation.txt" in the
    program's logs folder, through the program's logger thread.
    Used on the rendering thread (a local context's on the thread of the task that owns it).
*/
class FrameInformation : public zek::Object
{
public:
    FrameInformation();
    ~FrameInformation() override;

    zek::Seconds time;
    zek::Seconds deltaTime;
    zek::PositiveInteger number;
    FramePerSecond rate;
    FramePerSecond imperfectRate;
    zek::PositiveInteger rateCurveHistorySize;
    SampledRealFunction rateCurve;
    zek::Boolean synchronous;
    zek::Boolean clockSync;
    zek::Boolean outputToLog;
    zek::Trigger logTrig;
    zek::Boolean profile;
    zek::Seconds lastUnsyncTime;

    /** The name of the debug log in the program's logs folder. */
    static constexpr const char* logFileName = "FrameInformation.txt";
    /** A backward clock step longer than this (milliseconds) restarts the time from the reading. */
    static constexpr double maxIgnoredBackwardStepMs = 3000.0;
    /** The frame rate assumed outside any engine. */
    static constexpr double defaultFrameRate = 50.0;
    /** The stamps each rate window keeps. */
    static constexpr size_t rateWindowCapacity = 20;

    /** One frame step from a clock reading in milliseconds. With useImperfectClock the locked output
        keeps the input times (clockSync still rises). The graphics context is not used. */
    void computeFrameTime (graphics::GraphicsContext* context, bool useImperfectClock, double inputTimeMs);
    /** Synchronous fixed-rate mode: frame frameNumber at rate frames per second, until the next
        computeFrameTime. */
    void setFixedFrame (int frameNumber, double rate);

    /** Copies the declared variables, then the last input time, the delta history and the
        synchronisation state (not the rate windows, the GPU time stamps or the log's trigger count). */
    bool copyTo (zek::Object& target) const override;

    /** Deletes the GPU time stamps held. */
    void releaseGraphicsObjects();
    /** The slot's GPU time stamp (0 to 2), or null. */
    graphics::GraphicsTime* getGraphicsTime (size_t slot) const;
    /** Takes the time stamp into the slot, deleting the one it held. */
    void setGraphicsTime (size_t slot, std::unique_ptr<graphics::GraphicsTime> graphicsTime);

    /** When outputToLog: the time stamp ("<ms with two decimals>ms: "), the text and "\r\n", as asked. */
    void writeLog (const juce::String& text, bool withTimeStamp, bool withNewLine);
    /** When logTrig fired since it was last written: one line "/!\ LOGTRIG <count> /!\". */
    void logTriggerIfFired();

    /** The seconds of one requested frame: 1 / the engine's requestedFrameRate (p / q in single
        precision; infinite when q is 0), 1 / 50 outside any engine. */
    double getRequestedFrameDuration() const;

    /** The debug log: "FrameInformation.txt" in the running program's logs folder; none without one. */
    static juce::File getLogFile();

    /** The last accepted input time in milliseconds (after a step: the output time). */
    double getLastInputTime() const noexcept        { return lastInputTime; }

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;

protected:
    /** Hands a piece of the log to the program's logger thread (nothing without one). */
    virtual void appendToLog (const juce::String& piece);

private:
    double lastInputTime = 0.0;
    juce::uint64 lastInputTimeNanoseconds = 0;
    /** The last output and input times in milliseconds. */
    RateWindow outputRateWindow { rateWindowCapacity }, inputRateWindow { rateWindowCapacity };
    std::deque<double> deltaHistory;
    bool hasReference = false;
    juce::int64 referenceFrameNumber = 0;
    juce::uint64 outOfToleranceCount = 0, inToleranceCount = 0;
    std::array<std::unique_ptr<graphics::GraphicsTime>, 3> graphicsTimes;
    juce::int64 lastLogTriggerCount = 0;

    /** Locks the input (seconds) onto the ideal clock: the output time and delta. */
    std::pair<double, double> synchronize (juce::int64 frameNumber, double inputTime, double inputDelta,
                                           bool imperfect, double frameDuration);
    void updateRateCurve();
};

/** The meta-class "FrameInformation" (base "Object"). */
class FrameInformationClass : public zek::CppClassOf<FrameInformation, FrameInformationClass>
{
public:
    FrameInformationClass();
};

} // namespace palvo
