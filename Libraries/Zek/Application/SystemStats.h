#pragma once

#include "Zek/Application/ExtentedProcessorStats.h"
#include "Zek/Application/ProcessorCapabilities.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek
{

//==============================================================================
/**
    A description of the machine a program runs on: operating system, name and addresses, processor
    counts and capabilities, memory, and what its firmware reports about BIOS, motherboard, chassis
    and processors. The variable names are those stored in documents and sent to peers, historical
    spellings included (IpAddresses, biosFrimwareVersion).
*/
class SystemStats : public Object
{
public:
    /** Unknown operating system, empty texts, false, zero counts, no processor stats. */
    SystemStats();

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
