#pragma once

#include "Pedid/AMDDisplayLibrary.h"
#include "Pedid/ConcreteGraphicsEnvironment.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace pedid
{

class AMDGraphicsCard;

//==============================================================================
/**
    The AMD back-end: the cards and outputs that AMD's display library reports, with the control
    it gives over them (forced EDIDs, emulated connections, modes, positions, primary screen).

    The library is opened by name in initialize() and stays open until the environment is
    destroyed; the environment, each card and each output hold a library context of their own.
    Adapters that share one adapter identifier are one card, made from the first of them. Owned
    by the user that made it and used on one thread at a time; cards and outputs handed out are
    borrowed until shutdown().
*/
class AMDConcreteGraphicsEnvironment  : public ConcreteGraphicsEnvironment
{
public:
    /** libraryName: the library to open ("libatiadlxx.so", "atiadlxx.dll" on Windows, by default). */
    explicit AMDConcreteGraphicsEnvironment (juce::String libraryName = AMDDisplayLibrary::defaultLibraryName);

    /** Releases what a failed or forgotten initialize() left (cards, context), then closes the
        library. */
    ~AMDConcreteGraphicsEnvironment() override;

    /** Opens the library and builds every card with its outputs. False with a message when the
        library is missing or too old ("No Support of AMD Display Library (for Vantor Outputs)"),
        gives no context, cannot list its adapters, or a card fails to initialise (then everything
        built is released). False with the error text untouched when no adapter makes a card; an
        adapter whose identifier cannot be read is skipped with its message left in the error text,
        even when the answer is true. */
    bool initialize (juce::String& error) override;

    /** Releases and deletes every card, then destroys the environment's context; true when every
        context was destroyed. */
    bool shutdown() override;

    size_t getNumberOfGraphicsCards() override;

    /** The card at an index, or none out of range. */
    GraphicsCard* getGraphicsCard (size_t index) override;

    bool getCapabilityA() override  { return false; }
    int getCode() override          { return 2; }
    bool getCapabilityB() override  { return false; }

    /** Writes the mapped displays of adapter 0 to the standard output; true. */
    bool printDisplays() override;

    /** printDisplays() into any stream. */
    bool printDisplays (std::ostream& stream);

    /** Adapter counts above this are read as this many. */
    static constexpr int maximumNumberOfAdapters = 1024;

private:
    AMDDisplayLibrary library;
    adl::Context context = nullptr;
    std::vector<std::unique_ptr<AMDGraphicsCard>> cards;

    JUCE_DECLARE_NON_COPYABLE (AMDConcreteGraphicsEnvironment)
};

} // namespace pedid
