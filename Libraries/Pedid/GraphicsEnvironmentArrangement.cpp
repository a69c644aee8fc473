// The holder's arrangement of outputs: applying wanted output states, searching a layout and
// committing it card by card.
#include "Pedid/GraphicsEnvironment.h"

#include "Pedid/DeviceOutput.h"
#include "Pedid/GraphicsCard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pedid
{

namespace
{

// Saturates instead of wrapping: -3000000000 becomes -2147483648.
int32_t arrangementClampToInt (int64_t value)
{
    return (int32_t) std::clamp<int64_t> (value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

} // namespace

DeviceOutput* GraphicsEnvironment::findOutput (int32_t cardIndex, int32_t outputIndex)
{
    // The null test comes first because the card count is read through environment in the same
    // condition.
    if (environment == nullptr || cardIndex < 0 || outputIndex < 0
        || (size_t) cardIndex >= environment->getNumberOfGraphicsCards())
        return nullptr;

    auto* card = environment->getGraphicsCard ((size_t) cardIndex);

    if (card == nullptr || (size_t) outputIndex >= card->getNumberOfOutputs())
        return nullptr;

    return card->getOutput ((size_t) outputIndex);
}

// Works in three passes over the configurations, looking the outputs up afresh in each: link and
// EDID, then mode, then bounds. A failed step only clears answer, so one bad output does not keep
// the others from being set; a later failure overwrites the message in error.
bool GraphicsEnvironment::applyOutputConfigurations (std::vector<OutputConfiguration>& configurations,
                                                     juce::String& error, int32_t sortBounds)
{
    bool answer = true;

    // The forced EDID and the connection.
    for (auto& configuration : configurations)
    {
        auto* output = findOutput (configuration.cardIndex, configuration.outputIndex);

        if (output == nullptr)
        {
            error = "No output at this adapter and output index.";
            answer = false;
            continue;
        }

        Edid edid;
        output->getEdid (edid);

        // An output that already matches in every respect is left alone, so repeating the same
        // configurations does not set its link or EDID again.
        if (configuration.forcedEdid == output->hasForcedEdid()
            && edid == configuration.edid
            && configuration.connectionType == output->getConnectionType()
            && configuration.numberOfLanes == output->getNumberOfLanes()
            && configuration.bitRate == output->getBitRate()
            && configuration.outputBandwidth == output->getOutputBandwidth()
            && configuration.linkColorDepth == output->getLinkColorDepth())
            continue;

        if (configuration.forcedEdid)
        {
            // The connection is set before the EDID is forced, and when it fails the EDID is not
            // attempted.
            if (! output->setConnection (configuration.connectionType, configuration.numberOfLanes,
                                         configuration.bitRate, configuration.outputBandwidth,
                                         configuration.linkColorDepth, error)
                || ! output->forceEdid (Edid (configuration.edid), error, 3))
                answer = false;
        }
        else if (! output->removeForcedEdid (error))
        {
            answer = false;
        }
    }

    // The modes of the active outputs.
    for (auto& configuration : configurations)
    {
        // Activity is tested again here because the first pass may have forced or removed an EDID,
        // which can make an output active or inactive.
        auto* output = findOutput (configuration.cardIndex, configuration.outputIndex);

        if (output == nullptr || ! (output->isPlugged() || output->hasForcedEdid()))
            continue;

        // A size of 0 x 0 or a refresh rate of 0 means that no mode was asked for, so the output
        // keeps its own.
        if ((configuration.width == 0 && configuration.height == 0) || configuration.refreshRate == 0.0f)
            continue;

        const Resolution wanted { configuration.width, configuration.height };

        // The refresh rates are compared exactly, so 59.94 wanted against 59.95 reported sets the
        // mode again.
        if (output->getResolution() == wanted && output->getRefreshRate() == configuration.refreshRate)
            continue;

        if (! output->setResolutionAndRefreshRate (wanted, configuration.refreshRate, error))
            answer = false;
    }

    // The bounds of the active outputs of enabled cards, from their state as it now is.
    std::vector<OutputBound> bounds;

    // Each bound keeps a pointer to its element of the caller's vector, so configurations must not
    // grow, shrink or be reordered while bounds is in use.
    for (auto& configuration : configurations)
    {
        auto* output = findOutput (configuration.cardIndex, configuration.outputIndex);

        if (output == nullptr || ! (output->isPlugged() || output->hasForcedEdid()))
            continue;

        configuration = OutputConfiguration::read (configuration.cardIndex, configuration.outputIndex, *output);

        // The environment and card need no null test: findOutput has just reached an output
        // through both.
        if (environment->getGraphicsCard ((size_t) configuration.cardIndex)->isEnabled()
            && (configuration.plugged || configuration.forcedEdid))
            bounds.emplace_back (configuration.width, configuration.height, configuration.x, configuration.y,
                                 OutputBound::makeId (configuration.cardIndex, configuration.outputIndex),
                                 &configuration);
    }

    // The first time, the outputs as they stand are the current arrangement.
    if (currentArrangement.width == 0 && currentArrangement.height == 0 && ! bounds.empty())
    {
        // The extremes are seeded so that the first bound replaces them, and 64 bits keep x +
        // width from overflowing. A 1920 x 1080 output at (0, 0) with a 1280 x 1024 one at (-1280,
        // 0) gives left -1280 and right 1920, hence 3200 x 1080.
        int64_t left = std::numeric_limits<int64_t>::max(), top = std::numeric_limits<int64_t>::max();
        int64_t right = std::numeric_limits<int64_t>::min(), bottom = std::numeric_limits<int64_t>::min();

        for (auto& bound : bounds)
        {
            left = std::min (left, (int64_t) bound.x);
            top = std::min (top, (int64_t) bound.y);
            right = std::max (right, (int64_t) bound.x + (int64_t) bound.width);
            bottom = std::max (bottom, (int64_t) bound.y + (int64_t) bound.height);
        }

        DisplayArrangement standing (0);
        standing.width = (uint64_t) (right - left);
        standing.height = (uint64_t) (bottom - top);
        standing.bounds = bounds;

        // These pointers lead into the caller's vector; once they are cleared, the id alone tells
        // which output a bound belongs to.
        for (auto& bound : standing.bounds)
            bound.configuration = nullptr;

        currentArrangement = std::move (standing);
    }

    // Runs even when an earlier step failed or no output is active. Its failure decides the result
    // at once; otherwise the answer collected from the passes stands.
    if (! applyArrangement (bounds, sortBounds, error))
        return false;

    return answer;
}

bool GraphicsEnvironment::applyArrangement (const std::vector<OutputBound>& bounds, int32_t sortBounds,
                                            juce::String& error)
{
    DisplayArrangement best (sortBounds);

    if (! searchArrangements (bounds, best, error, sortBounds, DisplayArrangement::targetRatio,
                              DisplayArrangement::maximumWidth, DisplayArrangement::maximumHeight))
        return true;

    // A layout equal to the current one skips the commit, so no position is set and no card
    // applies or reloads its settings.
    if (best != currentArrangement && ! commitArrangement (best, error))
        return false;

    // Also runs when nothing was committed. The bounds are const, but the configurations they
    // point to are overwritten here, so callers see the outputs' state in their own vector.
    for (auto& bound : bounds)
        if (auto* configuration = bound.configuration)
            if (auto* output = findOutput (configuration->cardIndex, configuration->outputIndex))
                *configuration = OutputConfiguration::read (configuration->cardIndex, configuration->outputIndex, *output);

    return true;
}

// Positions and the primary output are set on the outputs first, then each card applies them, and
// only then is the arrangement remembered. A card that fails to apply therefore leaves
// currentArrangement as it was, and the same layout still counts as different on the next attempt.
// A failed reload comes later, when the new arrangement is already stored.
bool GraphicsEnvironment::commitArrangement (const DisplayArrangement& arrangement, juce::String& error)
{
    // Every output to its place; the one at the origin becomes primary. Their answers do not stop
    // the commit: the cards' settings are what counts.
    for (auto& bound : arrangement.bounds)
    {
        DeviceOutput* output = nullptr;

        if (auto* configuration = bound.configuration)
        {
            configuration->x = bound.x;
            configuration->y = bound.y;
            output = findOutput (configuration->cardIndex, configuration->outputIndex);
        }
        else if (bound.id >= 0)
        {
            // Without a configuration the id names the output, its last digit being the output
            // index and the rest the card index: 23 gives card 2, output 3. A negative id names
            // none.
            output = findOutput (bound.id / 10, bound.id % 10);
        }

        if (output != nullptr)
        {
            // As the answer is ignored, error can hold a message from here even when the commit
            // returns true.
            output->setPosition (bound.x, bound.y, error);

            if (bound.x == 0 && bound.y == 0)
                output->setPrimary (error);
        }
    }

    // A count of 0 without an environment keeps every loop below from running, so none of them
    // dereferences null.
    const size_t numCards = environment != nullptr ? environment->getNumberOfGraphicsCards() : 0;

    // The outputs of disabled cards go out of the way, above and to the left of the desktop.
    for (size_t i = 0; i < numCards; ++i)
    {
        auto* card = environment->getGraphicsCard (i);

        if (card == nullptr || card->isEnabled())
            continue;

        for (size_t j = 0; j < card->getNumberOfOutputs(); ++j)
        {
            if (auto* output = card->getOutput (j))
            {
                const auto position = output->getPosition();
                const auto resolution = output->getResolution();
                // The cap keeps a huge unsigned size from turning negative in the cast.
                const auto width = (int64_t) std::min<uint64_t> (resolution.width, std::numeric_limits<int32_t>::max());
                const auto height = (int64_t) std::min<uint64_t> (resolution.height, std::numeric_limits<int32_t>::max());
                // Taking the absolute value sends the output to the negative side whichever side
                // it was on. At x = 1920 with width 1920 it goes to -3840, so its right edge is at
                // -1920; at y = 0 with height 1080 it goes to -1080 and its bottom edge just
                // touches 0.
                output->setPosition (arrangementClampToInt (-std::llabs (position.x) - width),
                                     arrangementClampToInt (-std::llabs (position.y) - height), error);
            }
        }
    }

    // Each card matches exactly one of the two passes. The first failure ends the commit, leaving
    // the remaining cards unapplied.
    for (bool enabledPass : { true, false })
    {
        for (size_t i = 0; i < numCards; ++i)
        {
            auto* card = environment->getGraphicsCard (i);

            if (card != nullptr && card->isEnabled() == enabledPass && ! card->applyDisplaySettings (error))
                return false;
        }
    }

    // The current arrangement outlives the configurations its bounds came from: it keeps none.
    currentArrangement = arrangement;

    for (auto& bound : currentArrangement.bounds)
        bound.configuration = nullptr;

    for (size_t i = 0; i < numCards; ++i)
    {
        auto* card = environment->getGraphicsCard (i);

        if (card != nullptr && ! card->isEnabled())
        {
            if (card->getNumberOfOutputs() > 0)
                if (auto* output = card->getOutput (0))
                    output->setPrimary (error);

            // Stands outside the output checks, so only the first disabled card is considered,
            // even when it has no output to make primary.
            break;
        }
    }

    // Reloading waits until every card has applied its settings; applyArrangement reads the
    // configurations back from the outputs after this.
    for (size_t i = 0; i < numCards; ++i)
    {
        auto* card = environment->getGraphicsCard (i);

        if (card != nullptr && ! card->reloadDisplaySettings (error))
            return false;
    }

    return true;
}

bool GraphicsEnvironment::searchArrangements (const std::vector<OutputBound>& bounds, DisplayArrangement& arrangement,
                                              juce::String& error, int32_t sortBounds, float ratio,
                                              uint64_t maximumWidth, uint64_t maximumHeight)
{
    // Touches neither the environment nor currentArrangement, so a layout can be tried without
    // moving an output.
    return DisplayArrangement::search (bounds, arrangement, error, sortBounds, ratio, maximumWidth, maximumHeight);
}

bool GraphicsEnvironment::isCoveredBy (const DisplayArrangement& other) const
{
    return currentArrangement.isCoveredBy (other);
}

bool GraphicsEnvironment::getBound (size_t index, OutputBound& bound) const
{
    // The copied bound has a null configuration, as all bounds stored in currentArrangement do, so
    // callers must identify its output by id.
    return currentArrangement.getBound (index, bound);
}

} // namespace pedid
