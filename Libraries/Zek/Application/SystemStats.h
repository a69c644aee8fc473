#pragma once

#include "Zek/Application/ExtentedProcessorStats.h"
#include "Zek/Application/ProcessorCapabilities.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <functional>

namespace zek
{

//==============================================================================
/**
    A description of the machine a program runs on: operating system, name and addresses, processor
    counts and capabilities, memory, and what its firmware reports about BIOS, motherboard, chassis
    and processors. The variable names are those stored in documents and sent to peers, historical
    spellings included (IpAddresses, biosFrimwareVersion).

    Where the values come from on Linux: the OS name is the distribution's PRETTY_NAME of
    /etc/os-release (else the kernel's name and release); the 64-bit flag is that of the build; core
    and thread counts, capabilities and memory are JUCE's (/proc/cpuinfo, cpuid, sysinfo); the
    firmware values come from /sys/firmware/dmi/tables/DMI, which only root may read: for other
    users they stay empty and there are no processor entries. A processor entry's logical
    processors are those whose /sys/devices/system/cpu/cpuN/ names the entry's NUMA node.
*/
class SystemStats : public Object
{
public:
    /** Unknown operating system, empty texts, false, zero counts, no processor stats. */
    SystemStats();

    /** How the logical processors of the machine sit on its NUMA nodes: the number of logical
        processors and the node of each (-1 when it cannot be read). */
    struct ProcessorTopology
    {
        int numProcessors = 0;
        std::function<int (int processor)> getNode;

        /** The running machine's. */
        static ProcessorTopology ofThisMachine();
    };

    /** Fills every variable of a freshly constructed record from the running machine: operating
        system, computer name, IpAddresses, core and thread counts, capabilities, memory, then the
        firmware table when the system gives one (else the firmware variables stay empty). Every
        variable is set with change notification. Processor entries are appended, so call it once.
        Never fails. Runs on the thread that owns the record. */
    void update();

    /** The machine's IPv4 addresses without 127.0.0.1, joined by ", "; empty when none is left. */
    static juce::String getIpAddressesText();
    /** The same text for a given list of addresses (IPv6 ones are left out too). */
    static juce::String formatIpAddresses (const juce::Array<juce::IPAddress>& addresses);

    /** Reads the firmware structures of a table (the structure data, no header) into the firmware
        variables: BIOS, system, baseboard, chassis, and one processorsStats entry per processor
        structure, whose logicalProcessors are those on the NUMA node numbered like the entry.
        Nothing is read outside [data, data + size); a structure too short for a field leaves it
        "Unknown" (strings) or empty (versions, UUID, speeds). */
    void parseSmbiosTable (const void* data, size_t size, const ProcessorTopology& topology);
    void parseSmbiosTable (const void* data, size_t size)    { parseSmbiosTable (data, size, ProcessorTopology::ofThisMachine()); }

    /** The system report: host name, addresses, OS, processors, then the firmware's description. */
    juce::String toString() const override;

    OperatingSystemType operatingSystemType;
    StringObject operatingSystemName;
    Boolean operatingSystem64Bit;
    StringObject computerName;
    StringObject IpAddresses;
    PositiveInteger numCpuCores;
    PositiveInteger numCpuThreads;
    ProcessorCapabilities cpuCapabilities;
    PositiveInteger memorySizeInMegabytes;
    StringObject biosVendor;
    StringObject biosReleaseDate;
    StringObject biosVersion;
    StringObject biosSystemVersion;
    StringObject biosFrimwareVersion;
    StringObject motherBoardManufacturer;
    StringObject motherBoardProductName;
    StringObject motherBoardRevision;
    StringObject motherBoardSerialNumber;
    StringObject chassisAssetTag;
    StringObject systemSerialNumber;
    StringObject systemUUID;
    OwnedVector<ExtentedProcessorStats> processorsStats;
};

/** The meta-class "SystemStats". */
class SystemStatsClass : public CppClassOf<SystemStats, SystemStatsClass>
{
public:
    SystemStatsClass();
};

} // namespace zek
