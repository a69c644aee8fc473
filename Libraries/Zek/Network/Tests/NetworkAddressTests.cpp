#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/native/NetworkAdapters.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using declarationstest::ExpectedClass;
using declarationstest::expectDeclaration;
using standardtest::expectRoundTrips;

using NetworkAddressTest = standardtest::StandardModelTest;

//==============================================================================
TEST (NetworkAddressText, TextToIpReadsFourDecimalPartsWithoutRangeChecks)
{
    const struct { const char* text; juce::uint32 expected; } cases[] =
    {
        { "10.0.0.1",         10u * (1u << 24) + 1u },
        { "192.168.1.1",      0xc0a80101u },
        { "255.255.255.255",  0xffffffffu },
        { "0.0.0.0",          0u },
        { "1.2.3.256",        0x01020400u },    // 256 carries into the part before it
        { "0.0.1.-1",         0x000000ffu },    // wraps modulo 2^32
        { "10.0.0",           0u },
        { "1.2.3.4.5",        0u },
        { "",                 0u },
        { "localhost",        0u },
        { "a.b.c.d",          0u },
        { "1..2.3",           0x01000203u },    // an empty part reads as 0
    };

    for (auto& c : cases)
        EXPECT_EQ (textToIp (c.text), c.expected) << c.text;
}

TEST (NetworkAddressText, IpToTextWritesTheBytesMostSignificantFirst)
{
    // The integer holds the first part in its top byte whatever the machine's byte order, so
    // 0x0a000005 reads 10, 0, 0, 5.
    const struct { juce::uint32 ip; const char* expected; } cases[] =
    {
        { 192u * (1u << 24) + 168u * (1u << 16) + 1u * (1u << 8) + 1u, "192.168.1.1" },
        { 0u,           "0.0.0.0" },
        { 0xffffffffu,  "255.255.255.255" },
        { 0x7f000001u,  "127.0.0.1" },
        { 0x0a000005u,  "10.0.0.5" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (ipToText (c.ip), juce::String (c.expected)) << c.expected;
        EXPECT_EQ (textToIp (ipToText (c.ip)), c.ip) << c.expected;
    }
}

TEST (NetworkAddressText, LocalAddressesAreExactlyTheMachinesIPv4Addresses)
{
    const struct { const char* text; bool expected; } cases[] =
    {
        { "127.0.0.1",        true },
        { "",                 false },
        { "0.0.0.0",          false },
        { "127.0.0.01",       false },     // the comparison is on the exact text
        { " 127.0.0.1",       false },
        { "::1",              false },     // IPv6 addresses are not offered
        { "localhost",        false },
        { "203.0.113.77",     false },     // a documentation address no machine here has
        // The loopback adapter owns its whole network (127.0.0.1/8 here): launchers of one machine
        // bind an address of it each.
        { "127.0.0.2",        true },
        { "127.255.255.254",  true },
        { "127.0.0.02",       false },
        { "128.0.0.2",        false },
    };

    for (auto& c : cases)
        EXPECT_EQ (isLocalAddress (c.text), c.expected) << "\"" << c.text << "\"";

    // The table can only name addresses known in advance; this loop covers whatever IPv4 addresses
    // the machine running the test has. The false argument leaves IPv6 out.
    for (auto& address : juce::IPAddress::getAllAddresses (false))
        EXPECT_TRUE (isLocalAddress (address.toString())) << address.toString();
}

TEST (NetworkAddressText, ResolveLocalIpFallsBackToEveryAdapterWithAWarning)
{
    // The rejected text is quoted between two spaces, which is why an empty address leaves a
    // double space in the warning. The accepted addresses must report nothing at all.
    const struct { const char* text; const char* expected; const char* report; } cases[] =
    {
        { "0.0.0.0",       "0.0.0.0",   "" },
        { "127.0.0.1",     "127.0.0.1", "" },
        { "127.0.0.3",     "127.0.0.3", "" },
        { "",              "0.0.0.0",   "Warning: Bad local ip:  Fallback to any adapters.\n" },
        { "203.0.113.77",  "0.0.0.0",   "Warning: Bad local ip: 203.0.113.77 Fallback to any adapters.\n" },
        { "my-host",       "0.0.0.0",   "Warning: Bad local ip: my-host Fallback to any adapters.\n" },
    };

    for (auto& c : cases)
    {
        // A fresh context for each case keeps an earlier warning out of the next comparison, which
        // is against the whole collected text.
        ToStringExecutionContext context;
        EXPECT_EQ (resolveLocalIp (context, c.text), juce::String (c.expected)) << c.text;
        EXPECT_EQ (context.getText(), juce::String (c.report)) << c.text;
    }
}

TEST (NetworkAddressText, AdapterDisplayNamesOfTheSpecialAddressesAndOfEachAdapter)
{
    EXPECT_EQ (getAdapterDisplayName (juce::IPAddress ("0.0.0.0")), "Any Interface");
    EXPECT_EQ (getAdapterDisplayName (juce::IPAddress ("127.0.0.1")), "Local Host");
    EXPECT_EQ (getAdapterDisplayName (juce::IPAddress::local (true)), "Local Host");
    // An address that no adapter has gets an empty name, which LocalIp relies on to show no
    // description.
    EXPECT_EQ (getAdapterDisplayName (juce::IPAddress ("203.0.113.77")), "");

    // Every other address is named after the first adapter that has it.
    for (auto& entry : native::getAdapterAddresses())
    {
        // The loopback addresses are named "Local Host" rather than after their adapter, so the
        // rule below does not apply to them.
        if (entry.address == juce::IPAddress::local (false) || entry.address == juce::IPAddress::local (true))
            continue;

        // Two adapters may share an address. The name must then be that of the earlier one in list
        // order, so the search stops at the first match.
        juce::String firstOwner;

        for (auto& other : native::getAdapterAddresses())
            if (other.address == entry.address) { firstOwner = other.adapterName; break; }

        EXPECT_EQ (getAdapterDisplayName (entry.address), firstOwner) << entry.address.toString();
        EXPECT_TRUE (firstOwner.isNotEmpty());
    }
}

TEST (NetworkAddressText, TheAdapterListHasTheLoopbackAddressWithItsMask)
{
    // The tests run where lo is up (CI runs them in a namespace holding only lo).
    bool found = false;

    for (auto& entry : native::getAdapterAddresses())
    {
        if (entry.address == juce::IPAddress ("127.0.0.1"))
        {
            found = true;
            EXPECT_TRUE (entry.adapterName.isNotEmpty());
            EXPECT_EQ (entry.netmask.toString(), "255.0.0.0");
        }
    }

    // Without this check an empty adapter list would pass, as the loop would test nothing.
    EXPECT_TRUE (found);
}

TEST (NetworkAddressText, BroadcastAddressOfEachKindOfLocalAddress)
{
    const struct { const char* local; const char* expected; } cases[] =
    {
        { "0.0.0.0",       "255.255.255.255" },
        { "127.0.0.1",     "127.0.0.1" },
        { "127.0.0.2",     "127.0.0.2" },     // another address of the loopback's network
        { "203.0.113.77",  "0.0.0.0" },
        { "",              "0.0.0.0" },
        { "not an ip",     "0.0.0.0" },
    };

    for (auto& c : cases)
        EXPECT_EQ (getBroadcastAddressOf (c.local), juce::String (c.expected)) << c.local;

    // An adapter's IPv4 address with every host bit set.
    for (auto& entry : native::getAdapterAddresses())
    {
        // Loopback addresses are left out because they return themselves, not 127.255.255.255. A
        // null mask is left out because its complement would turn the whole address into
        // 255.255.255.255.
        if (entry.address.isIPv6 || entry.address.address[0] == 127 || entry.netmask.isNull())
            continue;

        const auto ip = textToIp (entry.address.toString());
        const auto mask = textToIp (entry.netmask.toString());
        EXPECT_EQ (getBroadcastAddressOf (entry.address.toString()), ipToText (ip | ~mask)) << entry.address.toString();
    }
}

//==============================================================================
TEST_F (NetworkAddressTest, AddressObjectsShowTheirHostOrAdapterAndPort)
{
    const struct { const char* ip; int port; const char* expected; } localCases[] =
    {
        { "0.0.0.0",     1911, "Any:1911" },
        { "127.0.0.1",   1911, "127.0.0.1:1911" },
        { "",            0,    ":0" },
        { "10.0.0.5",    65535, "10.0.0.5:65535" },
    };

    for (auto& c : localCases)
        EXPECT_EQ (LocalNetworkAddress (c.ip, c.port).toString(), juce::String (c.expected)) << c.expected;

    // The default ports differ: 0 for a local address and 1 for a remote one, each the minimum of
    // its port class.
    EXPECT_EQ (LocalNetworkAddress().toString(), ":0");
    EXPECT_EQ (NetworkAddress ("10.0.0.5", 1911).toString(), "10.0.0.5:1911");
    EXPECT_EQ (NetworkAddress ("launcher-3", 777).toString(), "launcher-3:777");
    EXPECT_EQ (NetworkAddress().toString(), ":1");
}

TEST_F (NetworkAddressTest, ValuesNameTheirOwnClassesAndRoundTrip)
{
    HostIdentifier host ("launcher-3");
    LocalIp ip ("127.0.0.1");

    EXPECT_EQ (host.getClassName(), "HostIdentifier");
    EXPECT_EQ (ip.getClassName(), "LocalIp");
    EXPECT_EQ (StringObject ("x").getClassName(), "String");

    EXPECT_EQ (Object::exportState (host, false, true)->toText().trim(), "'HostIdentifier \"launcher-3\"");
    EXPECT_EQ (Object::exportState (ip, false, true)->toText().trim(), "'LocalIp \"127.0.0.1\"");

    expectRoundTrips (host, [] { return std::make_unique<HostIdentifier>(); });
    expectRoundTrips (ip, [] { return std::make_unique<LocalIp>(); });
    expectRoundTrips (NetworkPort (1911), [] { return std::make_unique<NetworkPort>(); });
    // The target starts at 5 because 0 is the default: starting from the default, a load that did
    // nothing would go unnoticed.
    expectRoundTrips (LocalNetworkPort (0), [] { return std::make_unique<LocalNetworkPort> (5); });
    expectRoundTrips (NetworkAddress ("10.0.0.5", 1911), [] { return std::make_unique<NetworkAddress>(); });
    expectRoundTrips (LocalNetworkAddress ("0.0.0.0", 1911), [] { return std::make_unique<LocalNetworkAddress>(); });
}

TEST_F (NetworkAddressTest, PortsTakeTheRangesOfTheirBasesUpTo65535)
{
    const struct { Integer* port; double minimum; juce::int32 defaultValue; } cases[] =
    {
        { new NetworkPort(),      1.0, 1 },
        { new LocalNetworkPort(), 0.0, 0 },
    };

    for (auto& c : cases)
    {
        // Takes ownership of the raw pointer from the table, so the table can be walked only once.
        std::unique_ptr<Integer> port (c.port);
        SCOPED_TRACE (port->getClassName().toStdString());

        EXPECT_EQ (port->getValue(), c.defaultValue);
        EXPECT_EQ (port->getMinimum(), c.minimum);
        EXPECT_EQ (port->getMaximum(), 65535.0);

        // A value above 65535 lies out of the class's range; constraining brings it back.
        port->setValue (70000);
        // setValue keeps 70000 as it is; the limit is applied only by constrain.
        EXPECT_GT (port->getValueAsDouble(), port->getMaximum());
        EXPECT_EQ (port->constrain (70000.0), 65535.0);
        // The lower bound depends on the class: -5 becomes 1 for NetworkPort and 0 for
        // LocalNetworkPort.
        EXPECT_EQ (port->constrain (-5.0), c.minimum);
    }
}

TEST_F (NetworkAddressTest, LocalIpOffersEveryAdapterFirstThenTheMachinesAddresses)
{
    LocalIp ip;
    EXPECT_EQ (ip.getValue(), "");

    // The leftover entry shows that getChoices replaces the contents of the array instead of
    // adding to them.
    juce::StringArray choices { "stale" };
    ip.getChoices (choices);

    ASSERT_FALSE (choices.isEmpty());
    EXPECT_EQ (choices[0], "0.0.0.0");
    EXPECT_TRUE (choices.contains ("127.0.0.1"));
    EXPECT_FALSE (choices.contains ("stale"));

    const auto machine = juce::IPAddress::getAllAddresses (false);
    ASSERT_EQ (choices.size(), machine.size() + 1);

    for (int i = 0; i < machine.size(); ++i)
    {
        EXPECT_EQ (choices[i + 1], machine[i].toString());
        EXPECT_FALSE (machine[i].isIPv6);
    }

    // The description is the adapter display name in parentheses. An empty name gives an empty
    // description, not "()".
    const struct { const char* choice; const char* description; } cases[] =
    {
        { "0.0.0.0",       "(Any Interface)" },
        { "127.0.0.1",     "(Local Host)" },
        { "203.0.113.77",  "" },
        { "",              "" },
        { "garbage",       "" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (ip.getChoiceDescription (c.choice), juce::String (c.description)) << c.choice;
        EXPECT_EQ (ip.getChoiceName (c.choice), juce::String (c.choice));
    }
}

TEST_F (NetworkAddressTest, LocalIpConvertsAndTestsItsValue)
{
    const struct { const char* value; juce::uint32 integer; bool valid; } cases[] =
    {
        { "127.0.0.1",    0x7f000001u, true },
        { "0.0.0.0",      0u,          false },
        { "203.0.113.77", 0xcb00714du, false },
        { "",             0u,          false },
    };

    for (auto& c : cases)
    {
        LocalIp ip (c.value);
        EXPECT_EQ (ip.toInteger(), c.integer) << c.value;
        EXPECT_EQ (ip.isValid(), c.valid) << c.value;
    }
}

TEST_F (NetworkAddressTest, AddressClassesAreDeclaredWithTheirBasesAndVariables)
{
    // The bases carry the lower limits of the ports: StrictlyPositiveInteger starts at 1,
    // PositiveInteger at 0.
    const ExpectedClass table[] =
    {
        { "HostIdentifier", "String", false, {} },
        { "NetworkPort", "StrictlyPositiveInteger", false, {} },
        { "NetworkAddress", "Object", false, { { "host", "HostIdentifier" }, { "port", "NetworkPort" } } },
        { "LocalIp", "ConfigurableString", false, {} },
        { "LocalNetworkPort", "PositiveInteger", false, {} },
        { "LocalNetworkAddress", "Object", false, { { "localIp", "LocalIp" }, { "localPort", "LocalNetworkPort" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // The upper limit comes from a class attribute. The fallback of 0 makes a missing attribute
    // fail the comparison.
    for (auto* name : { "NetworkPort", "LocalNetworkPort" })
        EXPECT_EQ (findClass (name)->getIntegerAttribute ("maximum", 0), 65535) << name;
}

TEST_F (NetworkAddressTest, AddressVariablesBelongToTheirAddress)
{
    NetworkAddress remote ("10.0.0.5", 1911);
    LocalNetworkAddress local ("0.0.0.0", 1911);

    EXPECT_EQ (remote.host.getParent(), &remote);
    EXPECT_EQ (remote.port.getParent(), &remote);
    EXPECT_EQ (local.localIp.getParent(), &local);
    EXPECT_EQ (local.localPort.getParent(), &local);
    // The lookup by declared name must return the member itself, so that a change made through it
    // reaches the address object.
    EXPECT_EQ (remote.findVariable ("host"), &remote.host);
    EXPECT_EQ (local.findVariable ("localPort"), &local.localPort);
}

} // namespace
} // namespace zek
