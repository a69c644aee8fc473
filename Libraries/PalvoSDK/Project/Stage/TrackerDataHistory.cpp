/*
 * Stores tracker samples in a ring and answers questions about them by time or as a mean. Writing
 * goes through add, which overwrites the slot at `historyPosition`, the oldest, and steps on. Time
 * look-ups share findInterval, which turns a time into a slot and a fraction; getDataAt then picks
 * one of two samples and getTransformAt blends them. They rely on sample times not decreasing from
 * the oldest slot to the newest.
 */
#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

TrackerDataHistory::TrackerDataHistory()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &historySize, &lastFrameTime, &history, &historyPosition })
        variable->setParent (this);

    // Made through the class, the declared default replaces it.
    historySize.setValue (memberHistorySize, zek::Notify::no);
}

TrackerDataHistory::~TrackerDataHistory() = default;

// Limits the value without storing it: 20000 gives 10000, and 0 would give 1, so callers can
// divide by the result.
int TrackerDataHistory::getBoundedSize() const noexcept
{
    return juce::jlimit (1, maxHistorySize, (int) historySize.getValue());
}

// Does nothing once the size is within bounds, so a change reported back through variableChanged
// by setValue here does not loop.
void TrackerDataHistory::boundHistorySize()
{
    if (historySize.getValue() > maxHistorySize)
    {
        const zek::VolatileTransactionScope derived (*this);
        historySize.setValue (maxHistorySize);
    }
}

void TrackerDataHistory::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &historySize)
        boundHistorySize();

    zek::Object::variableChanged (variable, changedObject);
}

bool TrackerDataHistory::load (zek::ObjectImporter& importer)
{
    const auto loaded = zek::Object::load (importer);
    // Runs even when loading failed, since a size may have been read by then; the result is still
    // that of the base load.
    boundHistorySize();
    return loaded;
}

void TrackerDataHistory::add (juce::int64 frameNumber, double frameTime, const TrackerData& sample)
{
    // Stored size and ring length must agree after this call, or findInterval refuses every
    // look-up; hence the bounding before the resize.
    boundHistorySize();
    const auto size = getBoundedSize();

    if (history.getNumElements() != size)
        history.resize (size, true);

    if (history.isEmpty())
        return;

    // A position stored for a longer ring is wrapped into this one: 18 in a ring of 15 becomes 3.
    const auto position = (int) historyPosition.getValue() % size;
    auto* slot = getSample (position);

    if (slot != nullptr)
    {
        // The copy comes first because it also brings the sample's own frame number and time,
        // which the two stamps below must replace.
        sample.copyTo (*slot);
        slot->frameNumber.setValue ((juce::int32) juce::jlimit<juce::int64> (0, std::numeric_limits<juce::int32>::max(), frameNumber));
        // NaN and infinite times are stored as 0, like negative ones, so that look-ups compare
        // finite numbers.
        slot->frameTime.setValue (std::isfinite (frameTime) ? std::max (0.0, frameTime) : 0.0);
    }

    historyPosition.setValue ((position + 1) % size);
}

bool TrackerDataHistory::computeMean (Mean& mean) const
{
    const auto count = history.getNumElements();

    if (count < 2)
        return false;

    // One pass gathers sums and sums of squares, enough for both mean and variance without reading
    // the samples twice.
    glm::dvec3 position (0.0), positionSquares (0.0), angles (0.0), angleSquares (0.0);

    for (int i = 0; i < count; ++i)
    {
        if (auto* sample = getSample (i))
        {
            const glm::dvec3 p (sample->position.getXValue(), sample->position.getYValue(), sample->position.getZValue());
            const glm::dvec3 a (sample->orientation.x.getValue(), sample->orientation.y.getValue(), sample->orientation.z.getValue());
            position += p;
            positionSquares += p * p;
            angles += a;
            angleSquares += a * a;
        }
    }

    const auto n = (double) count;
    mean.position = position / n;
    mean.orientation = angles / n;

    const auto spread = [] (const glm::dvec3& squares, const glm::dvec3& meanValue)
    {
        // Variance as mean of squares minus square of the mean: x values 1 and 3 give 5 - 4 = 1.
        // The spread is the length of the three variances, so it is in squared units, not a
        // standard deviation.
        const auto variance = squares - meanValue * meanValue;
        return std::sqrt (std::max (0.0, variance.x * variance.x + variance.y * variance.y + variance.z * variance.z));
    };

    mean.positionSpread = spread (positionSquares / n, mean.position);
    mean.orientationSpread = spread (angleSquares / n, mean.orientation);
    return true;
}

bool TrackerDataHistory::findInterval (double time, int& index, double& factor) const
{
    const auto size = history.getNumElements();

    // The stored size must equal the ring's length; after a size change the look-ups fail until
    // add has resized the ring.
    if (size == 0 || size != getBoundedSize() || size != (int) historySize.getValue())
        return false;

    index = 0;
    factor = 0.0;

    const auto position = (int) historyPosition.getValue();
    const auto timeOf = [this] (int i) { return getSample (i)->frameTime.getValue(); };

    if (position < size && time <= timeOf (position))
    {
        index = position;
        return true;
    }

    // The newest sample sits just before the write position, wrapping at the start: in a ring of
    // 20, position 5 gives 4 and position 0 gives 19.
    const auto newest = (position == 0 ? size : position) - 1;

    if (newest < size && time >= timeOf (newest))
    {
        index = newest;
        return true;
    }

    if (size == 1)
        return false;

    // Walks the neighbouring pairs from oldest to newest. With size 4 and position 2 these are
    // 2-3, 3-0 and 0-1; the pair 1-2, newest to oldest, is left out because it is no interval in
    // time.
    for (int i = 0; i < size - 1; ++i)
    {
        const auto k = (i + position) % size;
        const auto k2 = (k + 1) % size;

        if (time <= timeOf (k2))
        {
            index = k;
            // For times 10 and 12, a time of 11.5 gives 1.5 / 2 = 0.75. Two samples with the same
            // time give 0 instead of a division by zero.
            const auto span = timeOf (k2) - timeOf (k);
            factor = span != 0.0 ? (time - timeOf (k)) / span : 0.0;
            return true;
        }
    }

    return false;
}

zek::Object* TrackerDataHistory::getDataAt (double time) const
{
    int index = 0;
    double factor = 0.0;

    if (! findInterval (time, index, factor))
        return nullptr;

    // A factor of 0.75 takes the later sample, exactly 0.5 the earlier one. The object returned
    // belongs to the sample, so a later add into that slot may replace it.
    auto* sample = getSample ((index + (factor > 0.5 ? 1 : 0)) % history.getNumElements());
    return sample != nullptr ? sample->data.get() : nullptr;
}

bool TrackerDataHistory::getTransformAt (double time, glm::dvec3& position, glm::dvec3& angles) const
{
    int index = 0;
    double factor = 0.0;

    // On failure the caller's position and angles are left untouched.
    if (! findInterval (time, index, factor))
        return false;

    const auto read = [] (const TrackerData& sample, glm::dvec3& p, glm::dvec3& a)
    {
        p = { sample.position.getXValue(), sample.position.getYValue(), sample.position.getZValue() };
        a = { sample.orientation.x.getValue(), sample.orientation.y.getValue(), sample.orientation.z.getValue() };
    };

    read (*getSample (index), position, angles);

    // Stops before the next slot is read: after the newest sample that slot would be the oldest
    // one.
    if (factor == 0.0)
        return true;

    glm::dvec3 nextPosition, nextAngles;
    read (*getSample ((index + 1) % history.getNumElements()), nextPosition, nextAngles);
    // Linear for each component: 2 and 4 at factor 0.75 give 3.5.
    position += (nextPosition - position) * factor;
    angles += (nextAngles - angles) * factor;
    return true;
}

PALVO_DEFINE_STATIC_CLASS (TrackerDataHistory)

TrackerDataHistoryClass::TrackerDataHistoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TrackerDataHistory, historySize, "StrictlyPositiveInteger", false,
                                    { { "default", "15" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, lastFrameTime, "Seconds", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, history, "OwnedVector(TrackerData)", false, { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, historyPosition, "PositiveInteger", false) } })
{
}

} // namespace palvo
