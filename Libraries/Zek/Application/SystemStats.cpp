/*
 * Collects a description of the running machine into one record and prints it as a report.
 * update() takes the general values from JUCE and the native helpers, then passes the firmware
 * table, if it can be read, to parseSmbiosTable, which picks fields by structure type and byte
 * offset. Single values are overwritten while processor entries accumulate, and the number of
 * entries already present decides which NUMA node the next one gets. toString() works from the
 * stored values alone and queries nothing.
 */
#include "Zek/Application/SystemStats.h"

#include "Zek/Application/FirmwareTables.h"
#include "Zek/Application/native/SystemInformation.h"

namespace zek
{

// The list of variables here and the table in SystemStatsClass are kept by hand and name the same
// members in the same order; a new variable belongs in both, or it stays without a parent or
// unknown to the meta-class.
SystemStats::SystemStats()
    : operatingSystemType (OperatingSystemType::unknownOS)
{
    for (auto* variable : std::initializer_list<Object*> { &operatingSystemType, &operatingSystemName, &operatingSystem64Bit, &computerName,
                                                           &IpAddresses, &numCpuCores, &numCpuThreads, &cpuCapabilities,
                                                           &memorySizeInMegabytes, &biosVendor, &biosReleaseDate, &biosVersion,
                                                           &biosSystemVersion, &biosFrimwareVersion, &motherBoardManufacturer, &motherBoardProductName,
                                                           &motherBoardRevision, &motherBoardSerialNumber, &chassisAssetTag, &systemSerialNumber,
                                                           &systemUUID, &processorsStats })
        variable->setParent (this);
}

// The node lookup is a function, not a stored table, so each node is read at the moment
// parseSmbiosTable asks for it. The lambda captures nothing, so the result may be copied and kept
// freely.
SystemStats::ProcessorTopology SystemStats::ProcessorTopology::ofThisMachine()
{
    return { native::getNumConfiguredProcessors(), [] (int processor) { return native::getNumaNodeOfProcessor (processor); } };
}

void SystemStats::update()
{
    operatingSystemType.setValue ((juce::int64) juce::SystemStats::getOperatingSystemType(), Notify::yes);
    // JUCE names every Linux "Linux": the distribution's name says more.
    operatingSystemName.setValue (native::getOperatingSystemName(), Notify::yes);
    operatingSystem64Bit.setValue (juce::SystemStats::isOperatingSystem64Bit(), Notify::yes);
    computerName.setValue (juce::SystemStats::getComputerName(), Notify::yes);
    IpAddresses.setValue (getIpAddressesText(), Notify::yes);
    // The clamp to 0 keeps a negative count from reaching a PositiveInteger; the thread count and
    // memory size below get the same treatment.
    numCpuCores.setValue (juce::jmax (0, juce::SystemStats::getNumPhysicalCpus()), Notify::yes);
    numCpuThreads.setValue (juce::jmax (0, juce::SystemStats::getNumCpus()), Notify::yes);
    cpuCapabilities.update();
    memorySizeInMegabytes.setValue (juce::jmax (0, juce::SystemStats::getMemorySizeInMegabytes()), Notify::yes);

    juce::MemoryBlock table;

    // When the table cannot be read, the firmware variables are not touched and keep the values
    // they had before. The two-argument overload used here pairs the table with this machine's own
    // processor topology.
    if (readSmbiosTable (table))
        parseSmbiosTable (table.getData(), table.getSize());
}

juce::String SystemStats::getIpAddressesText()
{
    return formatIpAddresses (juce::IPAddress::getAllAddresses (false));
}

// IPv6 addresses are filtered here as well, since a caller may pass any list. Only the one
// standard loopback address is dropped; others from the loopback range stay. The order of the list
// is kept.
juce::String SystemStats::formatIpAddresses (const juce::Array<juce::IPAddress>& addresses)
{
    juce::StringArray texts;

    for (auto& address : addresses)
        if (! address.isIPv6 && address != juce::IPAddress::local (false))
            texts.add (address.toString());

    return texts.joinIntoString (", ");
}

namespace
{
    // Joins two neighbouring bytes as decimal numbers: 2 and 17 give "2.17". It does no length
    // check of its own, so callers test has (offset, 2) first.
    juce::String twoBytesVersion (const SmbiosStructure& structure, size_t offset)
    {
        return juce::String ((int) structure.getByte (offset)) + "." + juce::String ((int) structure.getByte (offset + 1));
    }

    // A word of 3600 gives "3600MHz". A structure too short for the word gives an empty text,
    // while a stored 0 gives "0MHz", so the two cases remain distinguishable.
    juce::String speedText (const SmbiosStructure& structure, size_t offset)
    {
        return structure.has (offset, 2) ? juce::String ((int) structure.getWord (offset)) + "MHz" : juce::String();
    }
}

// Offsets count from the start of the structure, whose first four bytes are the SMBIOS header, so
// 4 is the first field. A text field holds the number of a string stored behind the structure,
// which getString looks up. If a table has several structures of type 0 to 3, the later one
// overwrites the earlier one's values; each structure of type 4 adds an entry instead.
void SystemStats::parseSmbiosTable (const void* data, size_t size, const ProcessorTopology& topology)
{
    forEachSmbiosStructure (data, size, [&] (const SmbiosStructure& structure)
    {
        switch (structure.type)
        {
            // BIOS information.
            case 0:
                biosVendor.setValue (structure.getString (4), Notify::yes);
                biosReleaseDate.setValue (structure.getString (8), Notify::yes);
                biosVersion.setValue (structure.getString (5), Notify::yes);

                // Each version only when its two bytes are inside the structure.
                if (structure.length > 20 && structure.has (20, 2))
                    biosSystemVersion.setValue (twoBytesVersion (structure, 20), Notify::yes);

                // Tested apart from the pair above because tables differ in length: a structure of
                // 22 bytes ends after bytes 20 and 21, so it gives the system version but no
                // firmware version.
                if (structure.length > 20 && structure.has (22, 2))
                    biosFrimwareVersion.setValue (twoBytesVersion (structure, 22), Notify::yes);
                break;

            // System information.
            case 1:
                systemSerialNumber.setValue (structure.getString (7), Notify::yes);

                // The UUID takes 16 bytes: a shorter structure has none.
                if (structure.has (8, 16))
                {
                    // The bytes are printed in the order they are stored, with no field swapped: a
                    // UUID that begins with the bytes 33 22 11 00 reads "33221100-...".
                    const auto* u = structure.formatted + 8;
                    systemUUID.setValue (juce::String::formatted ("%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                                                                  u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7],
                                                                  u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]),
                                         Notify::yes);
                }
                break;

            // Baseboard information.
            case 2:
                motherBoardManufacturer.setValue (structure.getString (4), Notify::yes);
                motherBoardProductName.setValue (structure.getString (5), Notify::yes);
                motherBoardRevision.setValue (structure.getString (6), Notify::yes);
                motherBoardSerialNumber.setValue (structure.getString (7), Notify::yes);
                break;

            // Chassis information.
            case 3:
                chassisAssetTag.setValue (structure.getString (8), Notify::yes);
                break;

            // Processor information, one structure per socket. The structure's status is not
            // looked at, so an unpopulated socket gets an entry and takes up a node number too.
            case 4:
            {
                // The fields are set without notification because the entry is not yet part of the
                // record; appending it below announces it once, complete.
                auto processor = std::make_unique<ExtentedProcessorStats>();
                processor->manufacturer.setValue (structure.getString (7), Notify::no);
                processor->version.setValue (structure.getString (16), Notify::no);
                processor->socketDesignation.setValue (structure.getString (4), Notify::no);
                processor->externalClockSpeed.setValue (speedText (structure, 18), Notify::no);
                processor->maxSpeed.setValue (speedText (structure, 20), Notify::no);
                processor->currentSpeed.setValue (speedText (structure, 22), Notify::no);

                // The n-th socket is taken to be NUMA node n.
                const int node = processorsStats.getNumElements();

                // A default ProcessorTopology has no function, and calling an empty std::function
                // throws; the entry is then added without logical processors. A node of -1,
                // meaning unreadable, matches no entry because counting starts at 0.
                if (topology.getNode != nullptr)
                    for (int i = 0; i < topology.numProcessors; ++i)
                        if (topology.getNode (i) == node)
                            processor->logicalProcessors.append (new PositiveInteger (i), false);

                // release() hands ownership to the vector, so processor is null from here on.
                processorsStats.append (processor.release(), true);
                break;
            }

            default:
                break;
        }
    });
}

// The address line is left out when there are no addresses. The firmware lines are always written,
// so an unreadable table shows as labels with whatever the variables hold, and no processor block.
juce::String SystemStats::toString() const
{
    juce::String text;
    text << "Host Name: " << computerName.getValue() << "\n";

    if (IpAddresses.getValue().isNotEmpty())
        text << "IP(s): " << IpAddresses.getValue() << "\n";

    text << "OS Type: " << operatingSystemName.getValue() << " " << (operatingSystem64Bit.getValue() ? "64" : "32") << " bits\n"
         << "CPU Core: " << numCpuCores.getValue() << " (Threads: " << numCpuThreads.getValue() << ")\n"
         << "CPU Features: " << cpuCapabilities.toString() << "\n\n";

    // The index runs in append order, so processors appear in the order of their structures in the
    // firmware table. An element that is not available as ExtentedProcessorStats is skipped.
    for (int i = 0; i < processorsStats.getNumElements(); ++i)
        if (auto* processor = processorsStats.getTypedElement (i))
            text << processor->toString();

    text << "\n"
         << "BIOS Vendor: " << biosVendor.getValue() << "\n"
         << "BIOS Release Date: " << biosReleaseDate.getValue() << "\n"
         << "BIOS Version: " << biosVersion.getValue() << "\n"
         << "BIOS System Version: " << biosSystemVersion.getValue() << "\n"
         << "BIOS Firmware Version: " << biosFrimwareVersion.getValue() << "\n\n"
         << "Mother Board Manufacturer: " << motherBoardManufacturer.getValue() << "\n"
         << "Mother Board Name: " << motherBoardProductName.getValue() << "\n"
         << "Mother Board Revision: " << motherBoardRevision.getValue() << "\n"
         << "Mother Board Id: " << motherBoardSerialNumber.getValue() << "\n\n"
         << "Chassis Asset Tag: " << chassisAssetTag.getValue() << "\n"
         << "System Id: " << systemSerialNumber.getValue() << "\n"
         << "System UUId: " << systemUUID.getValue();

    return text;
}

// Each row ties a member to its name and to the name of its type as text. The compiler cannot
// check that text against the member's declaration, so changing a member's type means changing its
// row as well.
SystemStatsClass::SystemStatsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SystemStats, operatingSystemType, "OperatingSystemType", false),
                      ZEK_VARIABLE (SystemStats, operatingSystemName, "String", false),
                      ZEK_VARIABLE (SystemStats, operatingSystem64Bit, "Boolean", false),
                      ZEK_VARIABLE (SystemStats, computerName, "String", false),
                      ZEK_VARIABLE (SystemStats, IpAddresses, "String", false),
                      ZEK_VARIABLE (SystemStats, numCpuCores, "PositiveInteger", false),
                      ZEK_VARIABLE (SystemStats, numCpuThreads, "PositiveInteger", false),
                      ZEK_VARIABLE (SystemStats, cpuCapabilities, "ProcessorCapabilities", false),
                      ZEK_VARIABLE (SystemStats, memorySizeInMegabytes, "PositiveInteger", false),
                      ZEK_VARIABLE (SystemStats, biosVendor, "String", false),
                      ZEK_VARIABLE (SystemStats, biosReleaseDate, "String", false),
                      ZEK_VARIABLE (SystemStats, biosVersion, "String", false),
                      ZEK_VARIABLE (SystemStats, biosSystemVersion, "String", false),
                      ZEK_VARIABLE (SystemStats, biosFrimwareVersion, "String", false),
                      ZEK_VARIABLE (SystemStats, motherBoardManufacturer, "String", false),
                      ZEK_VARIABLE (SystemStats, motherBoardProductName, "String", false),
                      ZEK_VARIABLE (SystemStats, motherBoardRevision, "String", false),
                      ZEK_VARIABLE (SystemStats, motherBoardSerialNumber, "String", false),
                      ZEK_VARIABLE (SystemStats, chassisAssetTag, "String", false),
                      ZEK_VARIABLE (SystemStats, systemSerialNumber, "String", false),
                      ZEK_VARIABLE (SystemStats, systemUUID, "String", false),
                      ZEK_VARIABLE (SystemStats, processorsStats, "OwnedVector(ExtentedProcessorStats)", false) } })
{
}

} // namespace zek
