/*
 * Builds and owns the graphics cards that AMD's display library reports. initialize() loads the
 * library, creates the context that the later calls pass along, reads the adapter list and turns
 * it into cards; the getters then only look into that vector. shutdown() goes the other way, cards
 * before context, and the destructor runs it as well. A failed adapter listing returns at once and
 * leaves the context to a later shutdown(), while a card that fails to initialise triggers
 * shutdown() on the spot.
 */
#include "Pedid/AMDConcreteGraphicsEnvironment.h"

#include "Pedid/AMDGraphicsCard.h"

#include <cstring>
#include <iostream>

namespace pedid
{

AMDConcreteGraphicsEnvironment::AMDConcreteGraphicsEnvironment (juce::String libraryName)
    : library (std::move (libraryName))
{
}

AMDConcreteGraphicsEnvironment::~AMDConcreteGraphicsEnvironment()
{
    // The factory deletes a failed environment without shutdown(): its context (and any card)
    // must not outlive the library.
    shutdown();
}

bool AMDConcreteGraphicsEnvironment::initialize (juce::String& error)
{
    if (! library.load())
    {
        error = "No Support of AMD Display Library (for Vantor Outputs)";
        return false;
    }

    if (library.createContext (context) != 0)
    {
        error = "Your graphic card can't give the necessary environment";
        return false;
    }

    const auto& entries = library.entries();
    int count = 0;

    if (auto code = AMDDisplayLibrary::call (entries.numberOfAdaptersGet, context, &count))
    {
        error = "Faild to load the AMD graphics cards.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    // A negative count becomes 0, so the cast to size_t below cannot turn it into a huge
    // allocation. The byte size passed on is computed from the clamped vector, so it matches the
    // memory that is really there.
    count = juce::jlimit (0, maximumNumberOfAdapters, count);
    std::vector<adl::AdapterInfo> records ((size_t) count);

    if (count > 0)
    {
        const auto bytes = (int) (records.size() * sizeof (adl::AdapterInfo));

        if (auto code = AMDDisplayLibrary::call (entries.adapterInfoGet, context, records.data(), bytes))
        {
            error = "Faild to load the AMD graphics cards.\n" + AMDDisplayLibrary::getMessage (code);
            return false;
        }
    }

    for (int i = 0; i < count; ++i)
    {
        int identifier = 0;

        // One unreadable adapter does not stop the others. Each such failure overwrites the text
        // of the one before, so only the last is kept.
        if (auto code = AMDDisplayLibrary::call (entries.adapterIdGet, context, i, &identifier))
        {
            error = "Failed to initialize AMD graphic card " + juce::String (i) + ".\n"
                  + AMDDisplayLibrary::getMessage (code);
            continue;
        }

        // The library lists an adapter per output; the first index of a board makes its card.
        if (identifier == 0)
            continue;

        bool known = false;

        // The card's OS index is the adapter identifier it was built with. Identifiers 5, 5, 9 for
        // adapters 0, 1, 2 therefore give two cards, made from adapters 0 and 2.
        for (auto& card : cards)
            known = known || card->getOsIndex() == identifier;

        if (known)
            continue;

        const auto& record = records[(size_t) i];
        // strnlen stops at the end of the array, so a name that fills the whole field without a
        // terminator is not read beyond it.
        auto name = juce::String::fromUTF8 (record.strAdapterName,
                                            (int) strnlen (record.strAdapterName, sizeof (record.strAdapterName)));
        auto card = std::make_unique<AMDGraphicsCard> (library, i, identifier, name);

        // The new card is not in the vector yet, so shutdown() would not reach it. It is deleted
        // by hand first, while the library context still exists.
        if (! card->initialize())
        {
            error = "Failed to initialize AMD graphic card.\n" + AMDDisplayLibrary::getMessage (0);
            card.reset();
            shutdown();
            return false;
        }

        cards.push_back (std::move (card));
    }

    // When no adapter made a card the result is false, but the library and the context stay open
    // until shutdown() or the destructor.
    return ! cards.empty();
}

bool AMDConcreteGraphicsEnvironment::shutdown()
{
    bool released = true;

    // release() stands on the left of &&, so each card is released even after an earlier one has
    // failed; the other order would skip the rest.
    for (auto& card : cards)
        released = card->release() && released;

    cards.clear();
    // The same order matters here: the context is destroyed whatever the cards answered.
    return library.destroyContext (context) == 0 && released;
}

size_t AMDConcreteGraphicsEnvironment::getNumberOfGraphicsCards()
{
    return cards.size();
}

GraphicsCard* AMDConcreteGraphicsEnvironment::getGraphicsCard (size_t index)
{
    return index < cards.size() ? cards[index].get() : nullptr;
}

bool AMDConcreteGraphicsEnvironment::printDisplays()
{
    return printDisplays (std::cout);
}

bool AMDConcreteGraphicsEnvironment::printDisplays (std::ostream& stream)
{
    const auto& entries = library.entries();
    int count = 0;

    // A failure here is only written to the stream; the display query below does not use the count
    // and runs anyway.
    if (auto code = AMDDisplayLibrary::call (entries.numberOfAdaptersGet, context, &count))
        stream << AMDDisplayLibrary::getCodeName (code) << std::endl;

    int numberOfDisplays = 0;
    adl::DisplayInfo* returned = nullptr;
    const auto code = AMDDisplayLibrary::call (entries.displayInfoGet, context, 0, &numberOfDisplays, &returned, 0);
    // The returned array is handed to its owner before the code is checked, so the early returns
    // below go through the same clean-up.
    AMDLibraryArray<adl::DisplayInfo> displays (returned);

    if (code != 0)
    {
        stream << AMDDisplayLibrary::getCodeName (code) << std::endl;
        return true;
    }

    if (displays == nullptr)
        return true;

    // Bounds the text by the size of its field, for names that come without a terminator.
    const auto text = [] (const char* field, size_t size) { return std::string (field, strnlen (field, size)); };

    for (int i = 0; i < numberOfDisplays; ++i)
    {
        const auto& d = displays.get()[i];

        // Displays without the mapped bit are passed over, so the stream may stay empty although
        // displays were returned.
        if ((d.iDisplayInfoValue & adl::displayInfoMapped) == 0)
            continue;

        stream << "\n" << std::endl
               << "\tdisplayID : " << std::endl
               << "\t\tiDisplayLogicalIndex : " << d.displayID.iDisplayLogicalIndex << std::endl
               << "\t\tiDisplayPhysicalIndex : " << d.displayID.iDisplayPhysicalIndex << std::endl
               << "\t\tiDisplayLogicalAdapterIndex : " << d.displayID.iDisplayLogicalAdapterIndex << std::endl
               << "\t\tiDisplayPhysicalAdapterIndex : " << d.displayID.iDisplayPhysicalAdapterIndex << std::endl
               << "\tiDisplayControllerIndex : " << d.iDisplayControllerIndex << " (Deprecated) " << std::endl
               << "\tstrDisplayName : " << text (d.strDisplayName, sizeof (d.strDisplayName)) << std::endl
               << "\tstrDisplayManufacturerName : "
               << text (d.strDisplayManufacturerName, sizeof (d.strDisplayManufacturerName)) << std::endl
               << "\tiDisplayType : " << d.iDisplayType << std::endl
               << "\tiDisplayOutputType : " << d.iDisplayOutputType << std::endl
               << "\tiDisplayConnector : " << d.iDisplayConnector << std::endl
               << "\tiDisplayInfoMask : " << d.iDisplayInfoMask << std::endl
               << "\tiDisplayInfoValue : " << d.iDisplayInfoValue << std::endl
               << "\n" << std::endl;
    }

    return true;
}

} // namespace pedid
