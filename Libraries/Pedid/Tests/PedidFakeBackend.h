/*
 * Answers display queries from data in memory instead of from hardware. An Environment keeps a
 * copy of its EnvironmentDescription and turns the card descriptions into Card objects only when
 * initialize succeeds; each Card then builds one Output per OutputState. The pointers handed out
 * for cards and outputs stay owned by these objects and end with shutdown or destruction. The log
 * belongs to the caller and is held by reference, so it must outlive the environments, whose
 * destructors still write to it. Outputs keep a separate list of queries, which shows the order in
 * which a reader asked.
 */
#pragma once

// A back-end for the tests, built from plain descriptions: cards with names, identifiers and memory,
// outputs with their state. Every environment writes what happens to it (made, initialised, shut
// down, destroyed) into a shared log, so that the factory's choices can be followed.

#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"
#include "Pedid/GraphicsCard.h"

#include <memory>
#include <string>
#include <vector>

namespace pedid::fake
{

// A default state is an output that is neither plugged nor forced and has an empty EDID, so a test
// sets only the fields it is about.
struct OutputState
{
    bool plugged = false;
    bool forced = false;
    Position position;
    Resolution resolution;
    float refreshRate = 0.0f;
    Edid edid;
    int connectionType = 0;
    int lanes = 0, bitRate = 0, bandwidth = 0, colorDepth = 0;
};

/** An output that answers from its state and notes every query it receives. */
class Output final : public DeviceOutput
{
public:
    Output (int indexToUse, OutputState stateToUse) : index (indexToUse), state (std::move (stateToUse)) {}

    int getIndex() override { return index; }
    // The comma operator runs note first and then yields the state's value, so the query is
    // recorded before it is answered. Getters without note, such as getIndex and
    // getNativeResolution, leave no entry in queries.
    bool hasForcedEdid() override { return note ("forced"), state.forced; }
    bool isPlugged() override { return note ("plugged"), state.plugged; }
    int getConnectionType() override { return note ("connection"), state.connectionType; }
    int getNumberOfLanes() override { return note ("lanes"), state.lanes; }
    int getBitRate() override { return note ("bitRate"), state.bitRate; }
    int getOutputBandwidth() override { return note ("bandwidth"), state.bandwidth; }
    int getLinkColorDepth() override { return note ("colorDepth"), state.colorDepth; }

    bool getEdid (Edid& edid) override
    {
        note ("edid");

        // An empty EDID stands for an output that has none: the query is still noted, but the
        // caller's argument stays as it was.
        if (state.edid.isEmpty())
            return false;

        edid = state.edid;
        return true;
    }

    Position getPosition() override { return note ("position"), state.position; }
    Resolution getResolution() override { return note ("resolution"), state.resolution; }
    int getColorDepth() override { return 32; }
    float getRefreshRate() override { return note ("refreshRate"), state.refreshRate; }
    int getOrientation() override { return 0; }
    Resolution getNativeResolution() override { return state.resolution; }
    float getNativeRefreshRate() override { return 0.0f; }
    int getMaximumPixelClock() override { return 0; }
    bool getSupportedRefreshRates (std::set<float>&) override { return false; }
    bool getResolutionsAtRefreshRate (float, std::vector<Resolution>&) override { return false; }
    bool getSupportedModes (std::vector<DisplayMode>&) override { return false; }
    juce::String getName() override { return state.edid.getName(); }

    std::vector<std::string> queries;

private:
    void note (const char* query) { queries.push_back (query); }

    int index;
    OutputState state;
};

// Tests fill this by position, so the order of the members matters: { "A", "00-1A-2B", 0, {} }
// gives name, identifier, memory and no outputs.
struct CardDescription
{
    juce::String name;
    juce::String osIdentifier;
    uint64_t dedicatedMemory = 0;
    std::vector<OutputState> outputs;
};

class Card final : public GraphicsCard
{
public:
    explicit Card (const CardDescription& descriptionToUse) : description (descriptionToUse)
    {
        // An output's index is its position in the description, so getOutput (i) returns the
        // output whose getIndex is i.
        for (size_t i = 0; i < description.outputs.size(); ++i)
            outputs.push_back (std::make_unique<Output> ((int) i, description.outputs[i]));
    }

    juce::String getOsIdentifier() override { return description.osIdentifier; }
    int getOsIndex() override { return -1; }
    juce::String getName() override { return description.name; }
    size_t getNumberOfOutputs() override { return outputs.size(); }
    DeviceOutput* getOutput (size_t index) override { return index < outputs.size() ? outputs[index].get() : nullptr; }
    uint64_t getDedicatedMemory() override { return description.dedicatedMemory; }

private:
    CardDescription description;
    std::vector<std::unique_ptr<Output>> outputs;
};

struct EnvironmentDescription
{
    std::string name;
    bool initialises = true;
    juce::String failureMessage; // written into the error text when it fails (unless empty)
    std::vector<CardDescription> cards;
};

class Environment final : public ConcreteGraphicsEnvironment
{
public:
    Environment (EnvironmentDescription descriptionToUse, std::vector<std::string>& logToUse)
        : description (std::move (descriptionToUse)), log (logToUse)
    {
        log.push_back (description.name + " made");
    }

    ~Environment() override { log.push_back (description.name + " destroyed"); }

    bool initialize (juce::String& error) override
    {
        // Logged before the outcome is decided, so a failing environment leaves the same entry as
        // a working one.
        log.push_back (description.name + " initialised");

        if (! description.initialises)
        {
            if (description.failureMessage.isNotEmpty())
                error = description.failureMessage;

            return false;
        }

        // Cards are appended, so one initialize per shutdown keeps the indices equal to those in
        // the description.
        for (const auto& card : description.cards)
            cards.push_back (std::make_unique<Card> (card));

        return true;
    }

    bool shutdown() override
    {
        log.push_back (description.name + " shut down");
        // Destroys the cards and their outputs; pointers obtained from getGraphicsCard dangle from
        // here on.
        cards.clear();
        return true;
    }

    size_t getNumberOfGraphicsCards() override { return cards.size(); }
    GraphicsCard* getGraphicsCard (size_t index) override
    {
        if (index < cards.size())
            return cards[index].get();

        // The entry lets a test prove that a search stayed within the number of cards, which a
        // null result alone would not show.
        log.push_back (description.name + " asked for card " + std::to_string (index) + " out of range");
        return nullptr;
    }

    const std::string& getName() const { return description.name; }

private:
    EnvironmentDescription description;
    std::vector<std::string>& log;
    std::vector<std::unique_ptr<Card>> cards;
};

} // namespace pedid::fake
