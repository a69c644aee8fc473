#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/DisplayArrangement.h"
#include "Pedid/OutputConfiguration.h"

#include <memory>
#include <vector>

namespace pedid
{

class DeviceOutput;
class GraphicsCard;

//==============================================================================
/**
    What graphics code creates (on its stack or as a member) to reach the machine's cards: it holds
    the back-end environment that createConcreteGraphicsEnvironment chose, and finds cards in it.

    Empty at construction; holds one environment between a successful factory call and release().
    Every user calls release() before the holder goes. Used by one thread only.
*/
class GraphicsEnvironment
{
public:
    GraphicsEnvironment();

    /** Users call release() first; an environment still held is released here (shut down, then
        deleted), so that neither it nor its display library outlives the holder. */
    ~GraphicsEnvironment();

    /** Shuts the held environment down, deletes it and empties the holder; answers shutdown()'s
        answer, or false when nothing is held. */
    bool release();

    /** True while an environment is held. */
    bool hasEnvironment() const noexcept { return environment != nullptr; }

    /** Forward to the held environment: valid only while one is held (0 and null otherwise). */
    size_t getNumberOfGraphicsCards();
    GraphicsCard* getGraphicsCard (size_t index);

    /** The first card whose name is exactly this one; when none is, card 0 with fallbackToFirst and
        at least one card, else null. */
    GraphicsCard* findGraphicsCardByName (const juce::String& name, bool fallbackToFirst);

    /** The index of the first card whose operating-system identifier is exactly this text (letter
        case included); -1 when none is. */
    int findGraphicsCardIndexByOsIdentifier (const juce::String& identifier);

    /** Among the cards whose name is not Intel's, the one with the most dedicated memory (the
        earlier one on a tie); null when there is none. */
    GraphicsCard* findLargestNonIntelGraphicsCard();

    /** Forward to the held environment; without one: false, 2, false and false. */
    bool getCapabilityA();
    int getCode();
    bool getCapabilityB();
    bool printDisplays();

    //==============================================================================
    /** Brings the outputs to the wanted states and lays the active outputs of the enabled cards out
        side by side. Each configuration names a card and an output of the held environment by index.
        In turn, for every configuration: its forced EDID and connection are set (or the forced EDID
        removed) when they differ from the output's; its resolution and refresh rate are set when
        given and different; then it is read back from its output (the configurations end with the
        outputs' state). The plugged or forced outputs of enabled cards are then arranged by
        applyArrangement. The answer is false when a step failed (the last failure's message stays in
        error; a configuration that names no output fails with "No output at this adapter and output
        index."), but the steps after it still run. Only back-ends with setters (the AMD one) can
        succeed; the others answer "not supported". */
    bool applyOutputConfigurations (std::vector<OutputConfiguration>& configurations, juce::String& error,
                                    int32_t sortBounds);

    /** Searches the best arrangement of the bounds (ratio DisplayArrangement::targetRatio, within
        DisplayArrangement::maximumWidth x maximumHeight) and, when it differs from the current one,
        commits it: every output takes its place (the one at the origin becomes primary), the outputs
        of disabled cards move out of the way to the left of and above the desktop, and every card
        applies its settings (enabled ones first) and reloads them. The bounds' configurations are
        then read back from their outputs. A search that finds nothing leaves everything as it was and
        answers true, its message in error; a commit that fails answers false. */
    bool applyArrangement (const std::vector<OutputBound>& bounds, int32_t sortBounds, juce::String& error);

    /** DisplayArrangement::search. */
    bool searchArrangements (const std::vector<OutputBound>& bounds, DisplayArrangement& arrangement,
                             juce::String& error, int32_t sortBounds, float ratio,
                             uint64_t maximumWidth, uint64_t maximumHeight);

    /** Whether every bound of other pairs with a distinct bound of the same size in the current
        arrangement. */
    bool isCoveredBy (const DisplayArrangement& other) const;

    /** Copies the current arrangement's bound at an index; out of range: an empty bound and false. */
    bool getBound (size_t index, OutputBound& bound) const;

    /** The environment in use, owned by the holder; empty until the factory fills it. */
    std::unique_ptr<ConcreteGraphicsEnvironment> environment;

    /** The arrangement last applied: empty (sort flag 1) until the first applyOutputConfigurations
        sets it from the outputs as they stand, then each committed one. Its bounds keep no
        configuration. */
    DisplayArrangement currentArrangement;

private:
    DeviceOutput* findOutput (int32_t cardIndex, int32_t outputIndex);
    bool commitArrangement (const DisplayArrangement& arrangement, juce::String& error);

    JUCE_DECLARE_NON_COPYABLE (GraphicsEnvironment)
};

} // namespace pedid
