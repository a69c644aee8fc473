// A fake of AMD's display library for the AMD back-end's tests: it answers from the scenario that
// the tests fill through fakeAdlScenario(), allocates every array it returns through the caller's
// allocator, and records every call. Built with FAKE_ADL_WITHOUT_MODES_SET or
// FAKE_ADL_WITHOUT_MEMORY_INFO it lacks that entry point, as an old driver does.

#include "FakeAdlControl.h"

#include <algorithm>
#include <cstring>

#if defined (_WIN32)
 #define FAKE_ADL_EXPORT extern "C" __declspec (dllexport)
#else
 #define FAKE_ADL_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

namespace adl = pedid::adl;
using fakeadl::Scenario;

namespace
{
    // What the opaque context handle points to: created by ADL2_Main_Control_Create, deleted by
    // ADL2_Main_Control_Destroy, and carrying the allocator that copyOut needs on later calls.
    struct FakeContext
    {
        adl::MallocCallback allocate = nullptr;
    };

    // The single state behind the entry points, built on first use. Contexts do not separate it:
    // calls through different contexts read and change the same scenario.
    Scenario& scenario()
    {
        static Scenario instance;
        return instance;
    }

    /** Records the call and answers the forced code of the entry point once it has worked its
        allowed number of times; 0 when it may go on and do its work. */
    int enter (const char* name, int adapter = -1, int connector = -1, int value = 0)
    {
        auto& s = scenario();
        // Recorded before the forced code is looked at, so calls that are made to fail show up in
        // the list too.
        s.calls.push_back ({ name, adapter, connector, value });

        auto forced = s.forced.find (name);

        // With after = 1 and times = 2 the first call works, the next two return the code and the
        // fourth works again, since times has run down to 0. A negative times is not counted down,
        // so the failure then lasts.
        if (forced != s.forced.end() && s.worked[name] >= forced->second.after && forced->second.times != 0)
        {
            if (forced->second.times > 0)
                --forced->second.times;

            return forced->second.code;
        }

        ++s.worked[name];
        return 0;
    }

    // The index is the position in the scenario's list, the same number that
    // ADL2_Adapter_AdapterInfo_Get hands out. The pointer can go stale once adapters are added to
    // or removed from the list.
    fakeadl::Adapter* findAdapter (int index)
    {
        auto& adapters = scenario().adapters;

        if (index < 0 || index >= (int) adapters.size())
            return nullptr;

        return &adapters[(size_t) index];
    }

    /** The first adapter of the board that the adapter index belongs to (where the board's
        connectors, displays and maps are kept). */
    fakeadl::Adapter* findBoard (int index)
    {
        auto* adapter = findAdapter (index);

        if (adapter == nullptr)
            return nullptr;

        // Several adapters share a board by carrying the same identifier. With identifiers 5, 5, 8
        // index 1 leads to adapter 0 and index 2 to itself, so a test must put connectors,
        // displays and maps on the first of a group.
        for (auto& candidate : scenario().adapters)
            if (candidate.identifier == adapter->identifier)
                return &candidate;

        return adapter;
    }

    // Compares only the connector index of the port. An unknown adapter and an unknown connector
    // both give null, so callers answer the same code for either.
    fakeadl::Connector* findConnector (int adapterIndex, const adl::DevicePort& port)
    {
        if (auto* board = findBoard (adapterIndex))
            for (auto& connector : board->connectors)
                if (connector.connectorIndex == port.iConnectorIndex)
                    return &connector;

        return nullptr;
    }

    // Returns a block from the caller's allocator, which the caller then owns; the fake keeps no
    // pointer to it. An empty list gives null without calling the allocator, so the count returned
    // beside it must be looked at first.
    template <typename Record>
    Record* copyOut (adl::Context context, const std::vector<Record>& records)
    {
        auto* fake = static_cast<FakeContext*> (context);

        if (records.empty())
            return nullptr;

        auto* block = static_cast<Record*> (fake->allocate ((int) (records.size() * sizeof (Record))));
        std::copy (records.begin(), records.end(), block);
        return block;
    }

    // These must stay nonzero, because 0 means success throughout. An unknown connector is
    // answered with the invalid adapter code as well.
    constexpr int fakeInvalidParameter = -3;
    constexpr int fakeNullPointer = -9;
    constexpr int fakeInvalidAdapter = -5;
}

// Hands tests the live object, not a copy, so a change takes effect on the next call. The pointer
// is good only while the module that holds the static stays loaded.
FAKE_ADL_EXPORT Scenario* fakeAdlScenario()
{
    return &scenario();
}

FAKE_ADL_EXPORT int ADL2_Main_Control_Create (adl::MallocCallback allocate, int, adl::Context* context)
{
    if (auto code = enter ("Main_Control_Create"))
        return code;

    if (allocate == nullptr || context == nullptr)
        return fakeNullPointer;

    *context = new FakeContext { allocate };
    // Raised here and lowered in ADL2_Main_Control_Destroy, so a test can see whether each context
    // was given back.
    ++scenario().liveContexts;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Main_Control_Refresh (adl::Context)
{
    return enter ("Main_Control_Refresh");
}

FAKE_ADL_EXPORT int ADL2_Main_Control_Destroy (adl::Context context)
{
    // A forced failure returns before the delete, so the context stays alive and counted.
    if (auto code = enter ("Main_Control_Destroy"))
        return code;

    delete static_cast<FakeContext*> (context);
    --scenario().liveContexts;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_NumberOfAdapters_Get (adl::Context, int* count)
{
    if (auto code = enter ("Adapter_NumberOfAdapters_Get"))
        return code;

    *count = (int) scenario().adapters.size();
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_AdapterInfo_Get (adl::Context, adl::AdapterInfo* records, int inputSize)
{
    if (auto code = enter ("Adapter_AdapterInfo_Get", -1, -1, inputSize))
        return code;

    const auto& adapters = scenario().adapters;

    // The caller brings this buffer itself, sized in bytes: two adapters need at least 2 * sizeof
    // (AdapterInfo). A larger buffer is accepted and its tail left untouched.
    if (records == nullptr || inputSize < (int) (adapters.size() * sizeof (adl::AdapterInfo)))
        return fakeInvalidParameter;

    for (size_t i = 0; i < adapters.size(); ++i)
    {
        records[i] = {};
        records[i].iSize = (int) sizeof (adl::AdapterInfo);
        records[i].iAdapterIndex = (int) i;
        // strncpy adds no terminator to a name that fills its limit; the zeroed record and the one
        // character held back supply it.
        std::strncpy (records[i].strAdapterName, adapters[i].name.c_str(), adl::maxPath - 1);
    }

    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_ConnectionState_Get (adl::Context, int adapter, adl::DevicePort port,
                                                      adl::ConnectionState* state)
{
    if (auto code = enter ("Adapter_ConnectionState_Get", adapter, port.iConnectorIndex))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    *state = connector->state;
    return 0;
}

// Only queryRealData reads realData; any other query type gets the current data, which
// ADL2_Adapter_ConnectionData_Set may have replaced.
FAKE_ADL_EXPORT int ADL2_Adapter_ConnectionData_Get (adl::Context, int adapter, adl::DevicePort port, int queryType,
                                                     adl::ConnectionData* data)
{
    if (auto code = enter ("Adapter_ConnectionData_Get", adapter, port.iConnectorIndex, queryType))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    *data = queryType == adl::queryRealData ? connector->realData : connector->currentData;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_ConnectionData_Set (adl::Context, int adapter, adl::DevicePort port,
                                                     adl::ConnectionData data)
{
    if (auto code = enter ("Adapter_ConnectionData_Set", adapter, port.iConnectorIndex, data.iDataSize))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    // realData is left as it was, so ADL2_Adapter_ConnectionData_Remove can go back to it. dataSet
    // keeps the whole history, as currentData holds just the last one.
    connector->currentData = data;
    scenario().dataSet.push_back (data);
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_SupportedConnections_Get (adl::Context, int adapter, adl::DevicePort port,
                                                           adl::SupportedConnections* supported)
{
    if (auto code = enter ("Adapter_SupportedConnections_Get", adapter, port.iConnectorIndex))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    *supported = connector->supported;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_EmulationMode_Set (adl::Context, int adapter, adl::DevicePort port, int mode)
{
    if (auto code = enter ("Adapter_EmulationMode_Set", adapter, port.iConnectorIndex, mode))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    // An emulated display gets a display index of its own; without emulation and without a real
    // display the connector has none.
    connector->state.iEmulationMode = mode;

    // Connector 2 without a display gets index 102, while a connector that already has an index
    // keeps it. Turning emulation off drops the index to -1 only if the lowest status bit is
    // clear.
    if (mode != 0 && connector->state.iDisplayIndex < 0)
        connector->state.iDisplayIndex = 100 + connector->connectorIndex;
    else if (mode == 0 && (connector->state.iEmulationStatus & 1) == 0)
        connector->state.iDisplayIndex = -1;

    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_ConnectionData_Remove (adl::Context, int adapter, adl::DevicePort port)
{
    if (auto code = enter ("Adapter_ConnectionData_Remove", adapter, port.iConnectorIndex))
        return code;

    auto* connector = findConnector (adapter, port);

    if (connector == nullptr)
        return fakeInvalidAdapter;

    connector->currentData = connector->realData;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_BoardLayout_Get (adl::Context context, int adapter, int* validFlags,
                                                  int* numberOfSlots, adl::BracketSlotInfo** slots,
                                                  int* numberOfConnectors, adl::ConnectorInfo** connectors)
{
    if (auto code = enter ("Adapter_BoardLayout_Get", adapter))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    // Slots and connectors go out as separate blocks, each owned by the caller. A board without
    // connectors answers a count of 0 and null.
    std::vector<adl::ConnectorInfo> infos;

    for (auto& connector : board->connectors)
        infos.push_back ({ connector.connectorIndex, connector.connectorIndex, 0, 0, 0, 0 });

    *validFlags = 15;
    *numberOfSlots = 1;
    *slots = copyOut (context, std::vector<adl::BracketSlotInfo> { { 0, 100, 20 } });
    *numberOfConnectors = (int) infos.size();
    *connectors = copyOut (context, infos);
    return 0;
}

// Unless a code is forced, any index is reported active, even one that is not in the scenario.
FAKE_ADL_EXPORT int ADL2_Adapter_Active_Get (adl::Context, int adapter, int* status)
{
    if (auto code = enter ("Adapter_Active_Get", adapter))
        return code;

    *status = 1;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Adapter_ID_Get (adl::Context, int adapter, int* identifier)
{
    if (auto code = enter ("Adapter_ID_Get", adapter))
        return code;

    // A code set for one adapter is returned as it stands and leaves identifier unwritten; unlike
    // a code forced by name, it spares the other adapters.
    auto perAdapter = scenario().identifierCodes.find (adapter);

    if (perAdapter != scenario().identifierCodes.end())
        return perAdapter->second;

    auto* record = findAdapter (adapter);

    if (record == nullptr)
        return fakeInvalidAdapter;

    *identifier = record->identifier;
    return 0;
}

// Records the adapter only: the wanted status is ignored, the output pointer is not written and
// ADL2_Adapter_Active_Get keeps answering 1.
FAKE_ADL_EXPORT int ADL2_Adapter_Active_Set (adl::Context, int adapter, int, int*)
{
    return enter ("Adapter_Active_Set", adapter);
}

FAKE_ADL_EXPORT int ADL2_Adapter_Primary_Set (adl::Context, int adapter)
{
    return enter ("Adapter_Primary_Set", adapter);
}

FAKE_ADL_EXPORT int ADL2_Adapter_EDIDManagement_Caps (adl::Context, int adapter, int* supported)
{
    if (auto code = enter ("Adapter_EDIDManagement_Caps", adapter))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    *supported = board->edidCaps;
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Display_DisplayInfo_Get (adl::Context context, int adapter, int* count,
                                                  adl::DisplayInfo** records, int forceDetect)
{
    if (auto code = enter ("Display_DisplayInfo_Get", adapter, -1, forceDetect))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    *count = (int) board->displays.size();
    *records = copyOut (context, board->displays);
    return 0;
}

// The adapter is recorded but does not narrow the search: the maps of all adapters are matched by
// the logical index of the display. A display on no map gives success with count 0 and null.
FAKE_ADL_EXPORT int ADL2_Display_Modes_Get (adl::Context context, int adapter, int display, int* count,
                                            adl::Mode** modes)
{
    if (auto code = enter ("Display_Modes_Get", adapter, -1, display))
        return code;

    std::vector<adl::Mode> found;

    for (auto& board : scenario().adapters)
        for (auto& map : board.maps)
            if (map.displayMode.displayID.iDisplayLogicalIndex == display)
                found.push_back (map.displayMode);

    *count = (int) found.size();
    *modes = copyOut (context, found);
    return 0;
}

FAKE_ADL_EXPORT int ADL2_Display_DisplayMapConfig_Get (adl::Context context, int adapter, int* numberOfMaps,
                                                       adl::DisplayMap** maps, int* numberOfTargets,
                                                       adl::DisplayTarget** targets, int options)
{
    if (auto code = enter ("Display_DisplayMapConfig_Get", adapter, -1, options))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    *numberOfMaps = (int) board->maps.size();
    *maps = copyOut (context, board->maps);
    *numberOfTargets = (int) board->targets.size();
    *targets = copyOut (context, board->targets);
    return 0;
}

// Replaces the board's maps as a whole, so later calls for maps and modes answer the new ones. The
// targets are not stored, only their number is recorded, and ADL2_Display_DisplayMapConfig_Get
// goes on returning the scenario's.
FAKE_ADL_EXPORT int ADL2_Display_DisplayMapConfig_Set (adl::Context, int adapter, int numberOfMaps,
                                                       adl::DisplayMap* maps, int numberOfTargets,
                                                       adl::DisplayTarget*)
{
    if (auto code = enter ("Display_DisplayMapConfig_Set", adapter, -1, numberOfTargets))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    // A negative count is taken as 0, which empties the maps instead of forming a reversed range.
    scenario().lastMapsSet.assign (maps, maps + std::max (numberOfMaps, 0));
    board->maps = scenario().lastMapsSet;
    return 0;
}

#if ! defined (FAKE_ADL_WITHOUT_MODES_SET)
// Uses modes[0] and ignores the rest. The whole mode is copied into the matching maps, its display
// id included, so the caller must fill in the logical index of display there, or later calls for
// that display no longer find the map.
FAKE_ADL_EXPORT int ADL2_Display_Modes_Set (adl::Context, int adapter, int display, int count, adl::Mode* modes)
{
    if (auto code = enter ("Display_Modes_Set", adapter, -1, display))
        return code;

    if (count < 1 || modes == nullptr)
        return fakeInvalidParameter;

    scenario().modesSet.push_back (modes[0]);

    // The driver now shows that mode: the maps answer it.
    for (auto& board : scenario().adapters)
        for (auto& map : board.maps)
            if (map.displayMode.displayID.iDisplayLogicalIndex == display)
                map.displayMode = modes[0];

    return 0;
}
#endif

#if ! defined (FAKE_ADL_WITHOUT_MEMORY_INFO)
FAKE_ADL_EXPORT int ADL2_Adapter_MemoryInfo_Get (adl::Context, int adapter, adl::MemoryInfo* info)
{
    if (auto code = enter ("Adapter_MemoryInfo_Get", adapter))
        return code;

    auto* board = findBoard (adapter);

    if (board == nullptr)
        return fakeInvalidAdapter;

    *info = {};
    // Fields not set here read as zero. The size is the board's, so adapters sharing a board
    // report the same.
    info->iMemorySize = board->memorySize;
    std::strncpy (info->strMemoryType, "GDDR6", adl::maxPath - 1);
    return 0;
}
#endif
