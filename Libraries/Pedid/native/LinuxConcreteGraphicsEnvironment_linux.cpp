/*
 * Builds the list of graphics cards and their outputs from two sources read afresh by each
 * initialize: the DRM folders under a root and one snapshot of the X server's RandR state. Folder
 * names are parsed into cards and connectors, both lists are sorted, and each card then collects
 * the connectors bearing its number. A connector gets its desktop placement by looking up its name
 * among the RandR outputs. The RandR monitors become a card of their own only when no DRM card was
 * found. The environment owns the cards, so initialize and shutdown end the life of those handed
 * out before.
 */
#include "Pedid/native/LinuxConcreteGraphicsEnvironment.h"

#include "Pedid/native/RandrScreen.h"
#include "Pedid/native/SysfsAttribute.h"

#include <algorithm>

namespace pedid
{

namespace
{

/** A card or a connector folder of the DRM root: cardN or cardN-<connector>. */
struct DrmEntry
{
    juce::File folder;
    int cardNumber = -1;
    juce::String connector;     // empty for a card
};

// Splits a folder name at its first dash: "card0" gives number 0 and no connector,
// "card1-HDMI-A-1" gives 1 and "HDMI-A-1". On false the entry may be partly filled, so the caller
// must drop it.
bool parseDrmEntryName (const juce::String& name, DrmEntry& entry)
{
    if (! name.startsWith ("card"))
        return false;

    const auto rest = name.substring (4);
    const auto number = rest.upToFirstOccurrenceOf ("-", false, false);

    // At most six digits, so the number fits an int.
    if (number.isEmpty() || number.length() > 6 || ! number.containsOnly ("0123456789"))
        return false;

    entry.cardNumber = number.getIntValue();

    // Equal lengths mean there was no dash, hence a card. A dash with nothing after it, as in
    // "card0-", is refused below.
    if (number.length() == rest.length())
        return true;

    entry.connector = rest.fromFirstOccurrenceOf ("-", false, false);
    return entry.connector.isNotEmpty();
}

/** The RandR output of a connector's name, if the X server has one. */
const native::RandrScreen::Output* findRandrOutput (const native::RandrScreen& screen, const juce::String& name)
{
    for (auto& output : screen.outputs)
        if (juce::String::fromUTF8 (output.name.c_str()) == name)
            return &output;

    return nullptr;
}

std::unique_ptr<LinuxDeviceOutput> makeDrmOutput (const DrmEntry& connector, int index,
                                                  const native::RandrScreen& screen)
{
    LinuxDeviceOutput::State state;
    state.index = index;
    state.connectorName = connector.connector;
    state.plugged = SysfsAttribute::readText (connector.folder.getChildFile ("status")) == "connected";

    // The kernel gives the base block and its extensions; the record keeps the first 256 bytes.
    const auto edidBytes = SysfsAttribute::readBytes (connector.folder.getChildFile ("edid"), Edid::maximumSize);

    if (edidBytes.getSize() > 0)
        state.edid = Edid (edidBytes.getData(), edidBytes.getSize());

    // Without a RandR output of the same name, placement, rate, orientation and colour depth keep
    // the defaults of State.
    if (auto* placed = findRandrOutput (screen, connector.connector))
    {
        state.position = { placed->x, placed->y };
        state.resolution = { placed->width, placed->height };
        state.refreshRate = placed->refreshRate;
        state.orientation = placed->orientation;
        state.colorDepth = screen.depth;
    }

    return std::make_unique<LinuxDeviceOutput> (std::move (state));
}

std::unique_ptr<LinuxGraphicsCard> makeDrmCard (const DrmEntry& card, const std::vector<DrmEntry>& connectors,
                                                const native::RandrScreen& screen)
{
    const auto device = card.folder.getChildFile ("device");

    LinuxGraphicsCard::Description description;
    description.name = LinuxConcreteGraphicsEnvironment::makeCardName (
        SysfsAttribute::readHexadecimal (device.getChildFile ("vendor")),
        SysfsAttribute::readHexadecimal (device.getChildFile ("device")),
        SysfsAttribute::readLinkName (device.getChildFile ("driver")));

    // The name is empty only when vendor, device id and driver are all missing; the folder's name,
    // such as "card0", then takes its place.
    if (description.name.isEmpty())
        description.name = card.folder.getFileName();

    description.osIdentifier = SysfsAttribute::readLinkName (device);
    description.osIndex = card.cardNumber;
    description.dedicatedMemory = SysfsAttribute::readUnsigned (device.getChildFile ("mem_info_vram_total"));
    description.sharedSystemMemory = SysfsAttribute::readUnsigned (device.getChildFile ("mem_info_gtt_total"));
    // The memory in use is passed on as files, whereas the totals above are read once, here.
    description.usedDedicatedMemoryFile = device.getChildFile ("mem_info_vram_used");
    description.usedSharedMemoryFile = device.getChildFile ("mem_info_gtt_used");

    std::vector<std::unique_ptr<LinuxDeviceOutput>> outputs;

    // The index is the number of outputs collected so far, so it counts from 0 within each card
    // and follows the sorted order of the connectors.
    for (auto& connector : connectors)
        if (connector.cardNumber == card.cardNumber)
            outputs.push_back (makeDrmOutput (connector, (int) outputs.size(), screen));

    return std::make_unique<LinuxGraphicsCard> (std::move (description), std::move (outputs));
}

std::unique_ptr<LinuxGraphicsCard> makeXScreenCard (const native::RandrScreen& screen)
{
    LinuxGraphicsCard::Description description;
    description.name = "X screen " + juce::String (screen.screenNumber);
    description.osIndex = screen.screenNumber;

    std::vector<std::unique_ptr<LinuxDeviceOutput>> outputs;

    for (auto& monitor : screen.monitors)
    {
        LinuxDeviceOutput::State state;
        state.index = (int) outputs.size();
        state.connectorName = juce::String::fromUTF8 (monitor.name.c_str());
        state.plugged = true;
        state.position = { monitor.x, monitor.y };
        state.resolution = { monitor.width, monitor.height };
        state.colorDepth = screen.depth;

        // A monitor the server made for an output carries the output's name.
        if (auto* output = findRandrOutput (screen, state.connectorName))
        {
            // A monitor that shares no output's name, such as one half of a split output, keeps
            // the default rate and orientation.
            state.refreshRate = output->refreshRate;
            state.orientation = output->orientation;
        }

        outputs.push_back (std::make_unique<LinuxDeviceOutput> (std::move (state)));
    }

    return std::make_unique<LinuxGraphicsCard> (std::move (description), std::move (outputs));
}

} // namespace

LinuxConcreteGraphicsEnvironment::LinuxConcreteGraphicsEnvironment (juce::File root, juce::String display)
    : drmRoot (std::move (root)), displayName (std::move (display))
{
}

LinuxConcreteGraphicsEnvironment::~LinuxConcreteGraphicsEnvironment() = default;

// Joins only the parts that are known, so a missing one leaves no gap: vendor 0x8086, device 0x46
// and no driver give "Intel 0046". An id of -1 counts as unknown.
juce::String LinuxConcreteGraphicsEnvironment::makeCardName (int64_t vendorId, int64_t deviceId,
                                                             const juce::String& driver)
{
    juce::StringArray parts;

    switch (vendorId)
    {
        case -1:     break;
        case 0x1002: parts.add ("AMD"); break;
        case 0x10de: parts.add ("NVIDIA"); break;
        case 0x8086: parts.add ("Intel"); break;
        default:     parts.add (juce::String::toHexString ((int) vendorId).paddedLeft ('0', 4).toUpperCase()); break;
    }

    if (deviceId >= 0)
        parts.add (juce::String::toHexString ((int) deviceId).paddedLeft ('0', 4).toUpperCase());

    if (driver.isNotEmpty())
        parts.add ("(" + driver + ")");

    return parts.joinIntoString (" ");
}

bool LinuxConcreteGraphicsEnvironment::initialize (juce::String&)
{
    // Destroys the cards of an earlier call, so pointers from getGraphicsCard must not be kept
    // across initialize.
    cards.clear();

    std::vector<DrmEntry> drmCards, connectors;

    // The pattern lets through names that merely begin with "card"; parseDrmEntryName does the
    // exact check.
    for (const auto& entry : juce::RangedDirectoryIterator (drmRoot, false, "card*",
                                                            juce::File::findFilesAndDirectories))
    {
        DrmEntry parsed;
        parsed.folder = entry.getFile();

        if (parseDrmEntryName (parsed.folder.getFileName(), parsed))
            (parsed.connector.isEmpty() ? drmCards : connectors).push_back (parsed);
    }

    // Directory order is not defined, and comparing numbers puts card2 before card10, which
    // comparing names would not.
    std::sort (drmCards.begin(), drmCards.end(), [] (const DrmEntry& a, const DrmEntry& b)
    {
        return a.cardNumber < b.cardNumber;
    });

    // Natural order puts "DP-2" before "DP-10". Card numbers can be ignored here because
    // makeDrmCard picks out its own connectors.
    std::sort (connectors.begin(), connectors.end(), [] (const DrmEntry& a, const DrmEntry& b)
    {
        return a.connector.compareNatural (b.connector) < 0;
    });

    // Read once and shared, so that the outputs of all cards are placed from the same state of the
    // desktop.
    const auto screen = native::RandrScreen::read (displayName.toStdString());

    for (auto& card : drmCards)
        cards.push_back (makeDrmCard (card, connectors, screen));

    if (cards.empty() && screen.connected)
        cards.push_back (makeXScreenCard (screen));

    return true;
}

bool LinuxConcreteGraphicsEnvironment::shutdown()
{
    cards.clear();
    return true;
}

size_t LinuxConcreteGraphicsEnvironment::getNumberOfGraphicsCards()
{
    return cards.size();
}

// The environment keeps ownership: the pointer is valid until the next initialize or shutdown, and
// null for an index past the end.
GraphicsCard* LinuxConcreteGraphicsEnvironment::getGraphicsCard (size_t index)
{
    return index < cards.size() ? cards[index].get() : nullptr;
}

} // namespace pedid
