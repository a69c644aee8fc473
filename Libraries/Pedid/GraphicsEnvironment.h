#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"

#include <memory>

namespace pedid
{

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

    /** Deletes a held environment without shutting it down (users call release() first). */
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

    /** The environment in use, owned by the holder; empty until the factory fills it. */
    std::unique_ptr<ConcreteGraphicsEnvironment> environment;

private:
    JUCE_DECLARE_NON_COPYABLE (GraphicsEnvironment)
};

} // namespace pedid
