#pragma once

//==============================================================================
/*
    The records and entry-point types of AMD's display library, as far as the AMD back-end uses them.

    These are this project's own declarations of the library's published binary interface: the
    records keep the library's field names and layout (plain C structs of 32-bit ints, chars and
    floats), the entry points their argument lists. Nothing else of the library is declared here.
    The fake library that the tests load includes this header too, so both sides agree by
    construction; only a real driver checks the layout against the vendor's.
*/

#include <cstdint>

#if defined (_WIN32) && ! defined (_WIN64)
 #define PEDID_ADL_CALL __stdcall
#else
 #define PEDID_ADL_CALL
#endif

namespace pedid
{
namespace adl
{

/** Lengths of the library's fixed text and byte fields. */
constexpr int maxPath = 256;
constexpr int maxRadLinkCount = 15;
constexpr int maxEdidDataSize = 1024;
constexpr int maxConnectionTypes = 32;

/** Connection property bits of ConnectionProperties::iValidProperties and of
    SupportedConnections::iSupportedProperties. */
enum ConnectionPropertyBit : int
{
    propertyBitRate = 1,
    propertyNumberOfLanes = 2,
    propertyStereo3dCaps = 4,
    propertyOutputBandwidth = 8,
    propertyColorDepth = 16
};

/** Query types of the connection-data call. */
enum ConnectionQuery : int
{
    queryRealData = 0,
    queryEmulatedData = 1,
    queryCurrentData = 2
};

/** Bit of DisplayInfo::iDisplayInfoValue: the display is mapped to the desktop. */
constexpr int displayInfoMapped = 4;

/** The library's connection types are 0 to 13. */
constexpr int lastConnectionType = 13;

struct AdapterInfo
{
    int iSize;
    int iAdapterIndex;
    char strUDID[maxPath];
    int iBusNumber;
    int iDeviceNumber;
    int iFunctionNumber;
    int iVendorID;
    char strAdapterName[maxPath];
    char strDisplayName[maxPath];
    int iPresent;
   #if defined (_WIN32)
    int iExist;
    char strDriverPath[maxPath];
    char strDriverPathExt[maxPath];
    char strPNPString[maxPath];
    int iOSDisplayIndex;
   #else
    int iXScreenNum;
    int iDrvIndex;
    char strXScreenConfigName[maxPath];
   #endif
};

struct DisplayID
{
    int iDisplayLogicalIndex;
    int iDisplayPhysicalIndex;
    int iDisplayLogicalAdapterIndex;
    int iDisplayPhysicalAdapterIndex;
};

struct DisplayInfo
{
    DisplayID displayID;
    int iDisplayControllerIndex;
    char strDisplayName[maxPath];
    char strDisplayManufacturerName[maxPath];
    int iDisplayType;
    int iDisplayOutputType;
    int iDisplayConnector;
    int iDisplayInfoMask;
    int iDisplayInfoValue;
};

struct BracketSlotInfo
{
    int iSlotIndex;
    int iLength;
    int iWidth;
};

struct ConnectorInfo
{
    int iConnectorIndex;
    int iConnectorId;
    int iSlotIndex;
    int iType;
    int iOffset;
    int iLength;
};

struct MSTRad
{
    int iLinkNumber;
    char rad[maxRadLinkCount];
};

struct DevicePort
{
    int iConnectorIndex;
    MSTRad aMSTRad;
};

struct ConnectionState
{
    int iEmulationStatus;
    int iEmulationMode;
    int iDisplayIndex;
};

struct ConnectionProperties
{
    int iValidProperties;
    int iBitrate;
    int iNumberOfLanes;
    int iColorDepth;
    int iStereo3DCaps;
    int iOutputBandwidth;
};

struct ConnectionData
{
    int iConnectionType;
    ConnectionProperties aConnectionProperties;
    int iNumberofPorts;
    int iActiveConnections;
    int iDataSize;
    char EdidData[maxEdidDataSize];
};

struct SupportedConnections
{
    int iSupportedConnections;
    int iSupportedProperties[maxConnectionTypes];
};

struct Mode
{
    int iAdapterIndex;
    DisplayID displayID;
    int iXPos;
    int iYPos;
    int iXRes;
    int iYRes;
    int iColourDepth;
    float fRefreshRate;
    int iOrientation;
    int iModeFlag;
    int iModeMask;
    int iModeValue;
};

struct DisplayMap
{
    int iDisplayMapIndex;
    Mode displayMode;
    int iNumDisplayTarget;
    int iFirstDisplayTargetArrayIndex;
    int iDisplayMapMask;
    int iDisplayMapValue;
};

struct DisplayTarget
{
    DisplayID displayID;
    int iDisplayMapIndex;
    int iDisplayTargetMask;
    int iDisplayTargetValue;
};

struct MemoryInfo
{
    long long iMemorySize;
    char strMemoryType[maxPath];
    long long iMemoryBandwidth;
};

/** A library context, made by the create entry point and ended by the destroy one. */
using Context = void*;

/** The allocator that the library calls for every array it returns; the caller frees them. */
using MallocCallback = void* (PEDID_ADL_CALL*) (int);

// The entry points, in the order of AMDDisplayLibrary's table.
using MainControlCreate         = int (PEDID_ADL_CALL*) (MallocCallback, int enumerateConnectedAdapters, Context*);
using MainControlRefresh        = int (PEDID_ADL_CALL*) (Context);
using MainControlDestroy        = int (PEDID_ADL_CALL*) (Context);
using NumberOfAdaptersGet       = int (PEDID_ADL_CALL*) (Context, int* count);
using AdapterInfoGet            = int (PEDID_ADL_CALL*) (Context, AdapterInfo*, int inputSize);
using ConnectionStateGet        = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort, ConnectionState*);
using ConnectionDataGet         = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort, int queryType, ConnectionData*);
using ConnectionDataSet         = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort, ConnectionData);
using SupportedConnectionsGet   = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort, SupportedConnections*);
using EmulationModeSet          = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort, int mode);
using ConnectionDataRemove      = int (PEDID_ADL_CALL*) (Context, int adapter, DevicePort);
using BoardLayoutGet            = int (PEDID_ADL_CALL*) (Context, int adapter, int* validFlags, int* numberOfSlots,
                                                         BracketSlotInfo** slots, int* numberOfConnectors,
                                                         ConnectorInfo** connectors);
using AdapterActiveGet          = int (PEDID_ADL_CALL*) (Context, int adapter, int* status);
using AdapterIdGet              = int (PEDID_ADL_CALL*) (Context, int adapter, int* identifier);
using AdapterActiveSet          = int (PEDID_ADL_CALL*) (Context, int adapter, int status, int* newlyActivated);
using AdapterPrimarySet         = int (PEDID_ADL_CALL*) (Context, int adapter);
using EdidManagementCaps        = int (PEDID_ADL_CALL*) (Context, int adapter, int* supported);
using DisplayInfoGet            = int (PEDID_ADL_CALL*) (Context, int adapter, int* count, DisplayInfo** records,
                                                         int forceDetect);
using DisplayModesGet           = int (PEDID_ADL_CALL*) (Context, int adapter, int display, int* count, Mode** modes);
using DisplayMapConfigGet       = int (PEDID_ADL_CALL*) (Context, int adapter, int* numberOfMaps, DisplayMap** maps,
                                                         int* numberOfTargets, DisplayTarget** targets, int options);
using DisplayMapConfigSet       = int (PEDID_ADL_CALL*) (Context, int adapter, int numberOfMaps, DisplayMap* maps,
                                                         int numberOfTargets, DisplayTarget* targets);
using DisplayModesSet           = int (PEDID_ADL_CALL*) (Context, int adapter, int display, int count, Mode* modes);
using MemoryInfoGet             = int (PEDID_ADL_CALL*) (Context, int adapter, MemoryInfo*);

} // namespace adl
} // namespace pedid
