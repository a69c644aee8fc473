#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace pedid
{

class GraphicsCard;

//==============================================================================
/**
    One display-library back-end's view of the machine: its graphics cards, each with its display
    outputs. The interface every back-end implements (a vendor's driver library, or the platform's
    own display interfaces).

    The environment owns its cards and a card owns its outputs; they live until shutdown() or the
    environment's destruction, and the pointers handed out are borrowed. An environment is used by
    one thread only: whoever creates it (through createConcreteGraphicsEnvironment, into a
    GraphicsEnvironment) uses and releases it on that thread.
*/
class ConcreteGraphicsEnvironment
{
public:
    /** Frees what the back-end holds; shutdown() should have released the cards first. */
    virtual ~ConcreteGraphicsEnvironment();

    /** Opens the display library and builds the list of cards with their outputs. Called once; on
        failure answers false with the reason in error (a back-end may leave it unchanged). */
    virtual bool initialize (juce::String& error) = 0;

    /** Deletes every card (and so every output) and releases the display library; true when the
        library was released cleanly. */
    virtual bool shutdown() = 0;

    /** The number of cards initialize() found. */
    virtual size_t getNumberOfGraphicsCards() = 0;

    /** The card at an index in enumeration order; null for an index out of range. */
    virtual GraphicsCard* getGraphicsCard (size_t index) = 0;

    /** False in every back-end so far. */
    virtual bool getCapabilityA();

    /** A back-end code: 2 for the AMD display library, 0 for the others (the base answers 0). */
    virtual int getCode();

    /** False in every back-end so far. */
    virtual bool getCapabilityB();

    /** Writes the back-end's description of its displays to standard output; true. The base writes
        nothing. */
    virtual bool printDisplays();

protected:
    ConcreteGraphicsEnvironment() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (ConcreteGraphicsEnvironment)
};

} // namespace pedid
