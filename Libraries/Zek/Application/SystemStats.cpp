#include "Zek/Application/SystemStats.h"

namespace zek
{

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
