/*
 * Relates measured frame rates to the rate the engine is asked for. A rate prints with its frame
 * duration, and assigned to a percentage it becomes a load figure; the requested rate is then
 * looked up from the target object, so a target that reaches no engine is measured against the
 * fallback of 50. CountAndRate takes its count, rate and variance from one set of interval
 * statistics in a single update.
 */
#include "PalvoSDK/Element/FramePerSecond.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Percentage.h"

#include <cmath>
#include <limits>

namespace palvo
{

double getRequestedFrameRate (const zek::Object* object)
{
    constexpr double rateOutsideAnyEngine = 50.0;

    if (object == nullptr)
        return rateOutsideAnyEngine;

    auto* configuration = getEngineConfiguration (*object);

    if (configuration == nullptr)
        return rateOutsideAnyEngine;

    const auto& requested = configuration->general.requestedFrameRate;
    const auto q = requested.q.getValue();
    // The quotient is a float widened to double: 60000 / 1001 gives the float nearest 59.94, which
    // can differ slightly from the same division done in double.
    return q == 0 ? 0.0 : (double) ((float) requested.p.getValue() / (float) q);
}

//==============================================================================
juce::String FramePerSecond::toString() const
{
    const auto rate = getValue();
    const auto duration = rate > 0.0 ? 1000.0 / rate : 0.0;
    return juce::String (duration, 2) + " ms / " + juce::String ((juce::int64) std::llround (rate));
}

bool FramePerSecond::isConvertibleTo (zek::Object& target)
{
    if (auto* percentageClass = zek::PercentageClass::getInstance(); percentageClass != nullptr && target.getClass() == percentageClass)
        return true;

    return zek::PositiveReal::isConvertibleTo (target);
}

bool FramePerSecond::assignTo (zek::Object& target) const
{
    auto* percentageClass = zek::PercentageClass::getInstance();
    auto* percentage = dynamic_cast<zek::Percentage*> (&target);

    if (percentage == nullptr || percentageClass == nullptr || target.getClass() != percentageClass)
        return zek::PositiveReal::assignTo (target);

    // A requested rate of 0 (a time base with q = 0) gives an infinite or undefined quotient; both
    // mean "no room left", as a rate far above the request would.
    const auto ratio = getValue() / (2.0 * getRequestedFrameRate (&target));
    // The NaN test comes first because comparisons with NaN are false, so the clamp would let it
    // through. With 50 fps requested, 75 fps gives 75 / 100 = 0.75 and stores 0.25.
    const auto load = std::isnan (ratio) ? 1.0 : juce::jlimit (0.0, 1.0, ratio);
    percentage->setValue (juce::jlimit (0.0, 1.0, 1.0 - load), zek::Notify::yes);
    return true;
}

FramePerSecondClass::FramePerSecondClass()
    : CppClassOf ({ "PositiveReal", false, { { "friendlyName", "\"Frames per second (FPS)\"" },
                                             { "unit", "\"fps\"" } } })
{
}

//==============================================================================
CountAndRate::CountAndRate()
{
    count.setParent (this);
    rate.setParent (this);
    variance.setParent (this);
}

void CountAndRate::update (const IntervalStatistics& statistics)
{
    // The limit is applied in 64 bits, before the narrowing cast, so a very large count stays at
    // the maximum instead of wrapping.
    const auto events = juce::jmin ((juce::int64) std::numeric_limits<juce::int32>::max(), statistics.getCount());
    count.setValue ((juce::int32) events, zek::Notify::yes);

    const auto m = statistics.getIntervals().getMean();
    // A mean interval of 0.04 gives 25 fps; the absolute value keeps a negative mean from
    // producing a negative rate.
    rate.setValue (m != 0.0 ? 1.0 / std::abs (m) : 0.0, zek::Notify::yes);
    // Intervals of 1 and 3 have mean 2 and mean square 5, so the variance is 5 - 4 = 1.
    variance.setValue (statistics.getSquaredIntervals().getMean() - m * m, zek::Notify::yes);
}

PALVO_DEFINE_STATIC_CLASS (CountAndRate)

CountAndRateClass::CountAndRateClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (CountAndRate, count, "PositiveInteger", false),
                      ZEK_VARIABLE (CountAndRate, rate, "FramePerSecond", false),
                      ZEK_VARIABLE (CountAndRate, variance, "Real", false) } })
{
}

} // namespace palvo
