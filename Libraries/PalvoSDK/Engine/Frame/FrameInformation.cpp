/*
 * Turns one clock reading per frame into the frame's time, delta, number and measured rates.
 * computeFrameTime filters out small backward steps, lets synchronize choose between the reading
 * and an ideal clock, then publishes the result in the declared variables. State carries over from
 * frame to frame, so the order of the steps matters. setFixedFrame bypasses the clock and sets the
 * values directly. Log pieces pass through writeLog to the program.
 */
#include "PalvoSDK/Engine/Frame/FrameInformation.h"

#include "Graphics/Context/GraphicsTime.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"

#include <cmath>
#include <limits>

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (FrameInformation)

FrameInformation::FrameInformation()
    : Object (FrameInformationClass::getInstance()),
      rateCurveHistorySize (256)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &time, &deltaTime, &number, &rate, &imperfectRate,
                                                               &rateCurveHistorySize, &rateCurve, &synchronous,
                                                               &clockSync, &outputToLog, &logTrig, &profile,
                                                               &lastUnsyncTime })
        variable->setParent (this);
}

FrameInformation::~FrameInformation() = default;

//==============================================================================
double FrameInformation::getRequestedFrameDuration() const
{
    const auto frameRate = getRequestedFrameRate (this);
    // 50 frames per second give 0.02 s. A rate of zero or less gives an infinite duration, for
    // which no frame passes the tolerance test in synchronize.
    return frameRate > 0.0 ? 1.0 / frameRate : std::numeric_limits<double>::infinity();
}

void FrameInformation::computeFrameTime (graphics::GraphicsContext*, bool useImperfectClock, double inputTimeMs)
{
    synchronous.setValue (false);
    const auto previous = time.getValue();

    auto delta = 0.0;
    auto accepted = false;

    if (inputTimeMs >= lastInputTime)
    {
        delta = inputTimeMs - lastInputTime;
        accepted = true;
    }
    else
    {
        // With 10000 ms as the last time, a reading of 9990 is ignored and 10000 is used again,
        // while 2000 lies 8000 back, beyond the 3000 limit, and is taken with a delta of 0.
        accepted = lastInputTime - inputTimeMs > maxIgnoredBackwardStepMs;
    }

    if (accepted)
    {
        lastInputTime = inputTimeMs;
        const auto nanoseconds = inputTimeMs * 1.0e6;
        // A double that is negative or beyond the range of uint64 has no defined conversion, so
        // both ends are clamped first; 1.8e19 lies just under 2^64.
        lastInputTimeNanoseconds = nanoseconds <= 0.0 ? 0
                                 : nanoseconds >= 1.8e19 ? std::numeric_limits<juce::uint64>::max()
                                                         : (juce::uint64) nanoseconds;
    }

    const auto frameDuration = getRequestedFrameDuration();
    // Has to precede the input text: that text and the output text form one line, which a marker
    // in between would split.
    logTriggerIfFired();

    writeLog ("input time: " + juce::String (lastInputTime / 1000.0, 3) + " input DT = " + juce::String (delta, 3), true, false);

    const auto [outputTime, outputDelta] = synchronize (number.getValue(), lastInputTime / 1000.0, delta / 1000.0,
                                                        useImperfectClock, frameDuration);
    juce::ignoreUnused (outputDelta);
    // From here on this holds the output time, so the next reading's delta and backward test are
    // measured against it.
    lastInputTime = outputTime * 1000.0;

    writeLog (" output time: " + juce::String (outputTime, 3) + " synced = " + (clockSync.getValue() ? "YES" : "NO"), false, true);

    if (lastInputTime != 0.0)
        updateRateCurve();

    deltaTime.setValue (lastInputTime / 1000.0 - previous);
    time.setValue (lastInputTime / 1000.0);

    outputRateWindow.push (lastInputTime);
    rate.setValue (outputRateWindow.getRate() * 1000.0);

    // lastInputTime has been overwritten by the output time, so the accepted reading comes from
    // the nanoseconds. The stamps are in milliseconds: one every 20 ms is 0.05 per millisecond, or
    // 50 per second.
    inputRateWindow.push ((double) lastInputTimeNanoseconds / 1.0e6);
    imperfectRate.setValue (inputRateWindow.getRate() * 1000.0);

    number.setValue (number.getValue() + 1);
}

void FrameInformation::updateRateCurve()
{
    const auto historySize = (size_t) juce::jmax (0, rateCurveHistorySize.getValue());

    // computeFrameTime sets deltaTime after this call, so the value added is the step of the frame
    // before.
    if (historySize != 0)
        deltaHistory.push_back (deltaTime.getValue());

    // A loop, as the size may have been lowered: from a full 256 to 100, the next frame drops 157
    // values. Size 0 empties the history.
    while (deltaHistory.size() > historySize)
        deltaHistory.pop_front();

    copyHistoryToCurve (deltaHistory, rateCurve.values);
}

std::pair<double, double> FrameInformation::synchronize (juce::int64 frameNumber, double inputTime, double inputDelta,
                                                         bool imperfect, double frameDuration)
{
    const auto framesSinceReference = (double) (juce::uint64) (frameNumber - referenceFrameNumber);
    // Multiplying from the reference keeps rounding errors from adding up. At 50 frames per second
    // with reference frame 100 at 2.0 s, frame 103 is due at 2.06 s; a reading of 2.063 is within
    // the 0.005 s tolerance, 2.066 is not.
    const auto ideal = framesSinceReference * frameDuration + lastUnsyncTime.getValue();

    if (hasReference)
    {
        if (std::abs (inputTime - ideal) < 0.25 * frameDuration)
        {
            ++inToleranceCount;
            outOfToleranceCount = 0;
        }
        else
        {
            ++outOfToleranceCount;
        }

        if (outOfToleranceCount < 3 && inToleranceCount >= 5)
        {
            clockSync.setValue (true);
            return imperfect ? std::pair { inputTime, inputDelta } : std::pair { ideal, frameDuration };
        }
    }

    // Reached on each frame that is not locked, so before the lock a reading is compared with the
    // previous one plus one frame duration.
    referenceFrameNumber = frameNumber;
    lastUnsyncTime.setValue (inputTime);
    hasReference = true;

    if (clockSync.getValue())
    {
        writeLog (" /!\\ Ideal Time: " + juce::String (ideal, 3) + " Delta: " + juce::String (std::abs (inputTime - ideal), 3)
                    + " /!\\", false, false);
        inToleranceCount = 0;
        clockSync.setValue (false);
    }

    return { inputTime, inputDelta };
}

// Frame 75 at 25 frames per second gets a delta of 0.04 s and a time of 3 s, so lastInputTime
// becomes 3000 ms. frameRate must not be zero, as it divides.
void FrameInformation::setFixedFrame (int frameNumber, double frameRate)
{
    synchronous.setValue (true);
    deltaTime.setValue (1.0 / frameRate);
    rate.setValue (frameRate);
    number.setValue (frameNumber);
    time.setValue (frameNumber * deltaTime.getValue());

    lastInputTime = time.getValue() * 1000.0;
    clockSync.setValue (true);

    outputRateWindow.clear();
    deltaHistory.clear();
}

//==============================================================================
bool FrameInformation::copyTo (zek::Object& target) const
{
    if (! Object::copyTo (target))
        return false;

    if (auto* other = dynamic_cast<FrameInformation*> (&target))
    {
        // These are not declared variables, so they are copied by hand. Without them the copied
        // lastUnsyncTime would be paired with the target's old reference frame number.
        other->lastInputTime = lastInputTime;
        other->lastInputTimeNanoseconds = lastInputTimeNanoseconds;
        other->deltaHistory = deltaHistory;
        other->hasReference = hasReference;
        other->referenceFrameNumber = referenceFrameNumber;
        other->outOfToleranceCount = outOfToleranceCount;
        other->inToleranceCount = inToleranceCount;
    }

    return true;
}

void FrameInformation::releaseGraphicsObjects()
{
    for (auto& slot : graphicsTimes)
        slot.reset();
}

graphics::GraphicsTime* FrameInformation::getGraphicsTime (size_t slot) const
{
    return slot < graphicsTimes.size() ? graphicsTimes[slot].get() : nullptr;
}

void FrameInformation::setGraphicsTime (size_t slot, std::unique_ptr<graphics::GraphicsTime> graphicsTime)
{
    // For a slot beyond the last, the time stamp stays in the parameter and is deleted on return.
    if (slot < graphicsTimes.size())
        graphicsTimes[slot] = std::move (graphicsTime);
}

//==============================================================================
void FrameInformation::writeLog (const juce::String& text, bool withTimeStamp, bool withNewLine)
{
    if (! outputToLog.getValue())
        return;

    juce::String piece;

    if (withTimeStamp)
        piece << juce::String (juce::Time::getMillisecondCounterHiRes(), 2) << "ms: ";

    piece << text;

    if (withNewLine)
        piece << "\r\n";

    appendToLog (piece);
}

void FrameInformation::logTriggerIfFired()
{
    const auto count = logTrig.getCount();

    if (count == lastLogTriggerCount)
        return;

    // Noted before writeLog checks outputToLog, so a trigger fired with the log off is not
    // reported later; several firings between two frames give one line with the latest count.
    lastLogTriggerCount = count;
    writeLog ("/!\\ LOGTRIG " + juce::String (count) + " /!\\", true, true);
}

juce::File FrameInformation::getLogFile()
{
    if (! zek::Program::hasInstance())
        return {};

    return zek::Program::getInstance()->getLogsDirectory().getChildFile (logFileName);
}

void FrameInformation::appendToLog (const juce::String& piece)
{
    if (! zek::Program::hasInstance())
        return;

    auto* program = zek::Program::getInstance();
    program->writeToLog (program->getLogsDirectory().getChildFile (logFileName), piece);
}

//==============================================================================
FrameInformationClass::FrameInformationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FrameInformation, time, "Seconds", true),
                      ZEK_VARIABLE (FrameInformation, deltaTime, "Seconds", true),
                      ZEK_VARIABLE (FrameInformation, number, "PositiveInteger", true),
                      ZEK_VARIABLE (FrameInformation, rate, "FramePerSecond", true),
                      ZEK_VARIABLE (FrameInformation, imperfectRate, "FramePerSecond", true),
                      ZEK_VARIABLE (FrameInformation, rateCurveHistorySize, "PositiveInteger", false, { { "default", "256" } }),
                      ZEK_VARIABLE (FrameInformation, rateCurve, "SampledRealFunction", false),
                      ZEK_VARIABLE (FrameInformation, synchronous, "Boolean", false),
                      ZEK_VARIABLE (FrameInformation, clockSync, "Boolean", true),
                      ZEK_VARIABLE (FrameInformation, outputToLog, "Boolean", false),
                      ZEK_VARIABLE (FrameInformation, logTrig, "Trigger", false),
                      ZEK_VARIABLE (FrameInformation, profile, "Boolean", false),
                      ZEK_VARIABLE (FrameInformation, lastUnsyncTime, "Seconds", true) } })
{
}

} // namespace palvo
