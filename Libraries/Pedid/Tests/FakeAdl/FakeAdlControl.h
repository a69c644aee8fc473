#pragma once

//==============================================================================
/*
    The steering of the fake AMD display library that the AMD back-end's tests load in place of the
    driver's. The fake (FakeAdl.cpp, built as a loadable module) exports the 23 entry points and
    fakeAdlScenario(), which hands the tests its one scenario: the adapters, connectors, displays and
    maps it reports, the codes it answers, and a record of what it was called with. The tests open
    the same module, so the back-end and the test share the scenario.
*/

#include "Pedid/AMDDisplayLibraryTypes.h"

#include <map>
#include <string>
#include <vector>

namespace fakeadl
{

/** One connector of a board. */
struct Connector
{
    int connectorIndex = 0;
    pedid::adl::ConnectionState state { 0, 0, -1 };     // no display
    pedid::adl::ConnectionData realData {};             // answered for the real-data query
    pedid::adl::ConnectionData currentData {};          // answered for the current-data query, replaced by a set
    pedid::adl::SupportedConnections supported {};
};

/** One adapter index. Adapters with the same identifier are one board; its connectors, displays
    and maps are kept on its first adapter. */
struct Adapter
{
    int identifier = 0;
    std::string name;
    long long memorySize = 0;
    int edidCaps = 1;
    std::vector<Connector> connectors;
    std::vector<pedid::adl::DisplayInfo> displays;
    std::vector<pedid::adl::DisplayMap> maps;
    std::vector<pedid::adl::DisplayTarget> targets;
};

/** One call the fake received: the entry point without its "ADL2_" prefix, the adapter, the
    connector (-1 when none) and one value (the emulation mode, the query type, the display...). */
struct Call
{
    std::string name;
    int adapter = -1;
    int connector = -1;
    int value = 0;
};

/** A code an entry point answers in place of its work, once it has worked `after` times; `times`
    answers in all (-1: every call from then on). */
struct ForcedCode
{
    int code = -1;
    int after = 0;
    int times = -1;
};

struct Scenario
{
    std::vector<Adapter> adapters;
    std::map<std::string, ForcedCode> forced;   // keyed by the name without "ADL2_"
    std::map<int, int> identifierCodes;         // code of "Adapter_ID_Get" per adapter index

    std::vector<Call> calls;
    std::map<std::string, int> worked;          // calls that did their work, per name
    int liveContexts = 0;

    std::vector<pedid::adl::Mode> modesSet;                 // every mode received by "Display_Modes_Set"
    std::vector<pedid::adl::DisplayMap> lastMapsSet;        // the maps of the last "DisplayMapConfig_Set"
    std::vector<pedid::adl::ConnectionData> dataSet;        // every "ConnectionData_Set"

    /** The calls of one entry point (name without "ADL2_"). */
    std::vector<Call> callsOf (const std::string& name) const
    {
        std::vector<Call> found;

        for (auto& call : calls)
            if (call.name == name)
                found.push_back (call);

        return found;
    }
};

} // namespace fakeadl

/** The name under which the fake exports its scenario. */
#define FAKE_ADL_SCENARIO_FUNCTION "fakeAdlScenario"
using FakeAdlScenarioFunction = fakeadl::Scenario* (*)();
