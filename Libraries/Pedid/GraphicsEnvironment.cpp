/*
 * Holds one back-end environment and answers questions about its cards, either by forwarding to it
 * or by scanning its cards in index order. Without an environment each query falls back to a fixed
 * answer instead of dereferencing null. The card pointers handed out belong to the environment, so
 * they must not be used after release().
 */
#include "Pedid/GraphicsEnvironment.h"

#include "Pedid/GraphicsCard.h"
#include "Pedid/Vendor.h"

namespace pedid
{

GraphicsEnvironment::GraphicsEnvironment() = default;
GraphicsEnvironment::~GraphicsEnvironment()
{
    // Does nothing when the user has already released, since release() leaves the pointer null.
    release();
}

bool GraphicsEnvironment::release()
{
    if (environment == nullptr)
        return false;

    // The shutdown has to come before the reset that deletes the object, and its answer is kept in
    // a local because nothing is left to ask afterwards.
    const bool released = environment->shutdown();
    environment.reset();
    return released;
}

size_t GraphicsEnvironment::getNumberOfGraphicsCards()
{
    // Only valid while an environment is held: callers check hasEnvironment() or the factory's answer.
    jassert (environment != nullptr);
    return environment != nullptr ? environment->getNumberOfGraphicsCards() : 0;
}

GraphicsCard* GraphicsEnvironment::getGraphicsCard (size_t index)
{
    jassert (environment != nullptr);
    return environment != nullptr ? environment->getGraphicsCard (index) : nullptr;
}

GraphicsCard* GraphicsEnvironment::findGraphicsCardByName (const juce::String& name, bool fallbackToFirst)
{
    if (environment == nullptr)
        return nullptr;

    const size_t count = environment->getNumberOfGraphicsCards();

    for (size_t i = 0; i < count; ++i)
        if (auto* card = environment->getGraphicsCard (i); card != nullptr && card->getName() == name)
            return card;

    // With cards "A" and "B", a search for "C" gives card 0 when falling back and null otherwise.
    return fallbackToFirst && count > 0 ? environment->getGraphicsCard (0) : nullptr;
}

int GraphicsEnvironment::findGraphicsCardIndexByOsIdentifier (const juce::String& identifier)
{
    if (environment == nullptr)
        return -1;

    const size_t count = environment->getNumberOfGraphicsCards();

    for (size_t i = 0; i < count; ++i)
        if (auto* card = environment->getGraphicsCard (i); card != nullptr && card->getOsIdentifier() == identifier)
            return (int) i;

    return -1;
}

GraphicsCard* GraphicsEnvironment::findLargestNonIntelGraphicsCard()
{
    if (environment == nullptr)
        return nullptr;

    GraphicsCard* largest = nullptr;
    uint64_t largestMemory = 0;

    for (size_t i = 0, count = environment->getNumberOfGraphicsCards(); i < count; ++i)
    {
        auto* card = environment->getGraphicsCard (i);

        if (card == nullptr || isVendorIntel (card->getName()))
            continue;

        const uint64_t memory = card->getDedicatedMemory();

        // The null test admits the first candidate even when it reports 0 bytes, the base answer.
        // The strict comparison keeps the earlier card on a tie: memories of 0, 8 and 8 GB select
        // the second card.
        if (largest == nullptr || memory > largestMemory)
        {
            largest = card;
            largestMemory = memory;
        }
    }

    return largest;
}

bool GraphicsEnvironment::getCapabilityA() { return environment != nullptr && environment->getCapabilityA(); }
int GraphicsEnvironment::getCode() { return environment != nullptr ? environment->getCode() : 2; }
bool GraphicsEnvironment::getCapabilityB() { return environment != nullptr && environment->getCapabilityB(); }
bool GraphicsEnvironment::printDisplays() { return environment != nullptr && environment->printDisplays(); }

} // namespace pedid
