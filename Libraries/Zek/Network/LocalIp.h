#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace zek
{

class ExecutionContext;

/** The local address that stands for every adapter of the machine. */
inline constexpr const char* anyAddressText = "0.0.0.0";
inline constexpr const char* anyLocalIp = anyAddressText;
/** The limited broadcast address: the default target of the presence broadcaster. */
inline constexpr const char* broadcastAddressText = "255.255.255.255";

//==============================================================================
/**
    The address of one of this machine's adapters in text form, or "0.0.0.0" for every adapter; empty
    by default. Its choices are "0.0.0.0" and the machine's IPv4 addresses, each described by the
    adapter that owns it. It names its own class, "LocalIp", in exports.
*/
class LocalIp : public ConfigurableString
{
public:
    LocalIp() = default;
    explicit LocalIp (const juce::String& text) : ConfigurableString (text) {}

    /** "0.0.0.0", then the text of every IPv4 address of the machine in the order the system lists
        them. IPv6 addresses are not offered. */
    void getChoices (juce::StringArray& choices) const override;
    /** "(" + the display name of the adapter owning the address + ")"; empty when no adapter has a name
        for it (or the choice is no address). */
    juce::String getChoiceDescription (const juce::String& choice) const override;

    /** textToIp of the value. */
    juce::uint32 toInteger() const;
    /** isLocalAddress of the value. */
    bool isValid() const;
};

/** The meta-class "LocalIp": base "ConfigurableString". */
class LocalIpClass : public CppClassOf<LocalIp, LocalIpClass>
{
public:
    LocalIpClass();
};

//==============================================================================
// Operations on addresses in text form. Any thread.

/** The address to bind to: address itself when it is "0.0.0.0" or an address of this machine; else
    "0.0.0.0", after the warning "Bad local ip: <address> Fallback to any adapters." into context. */
juce::String resolveLocalIp (ExecutionContext& context, const juce::String& address);

/** True when address is exactly the text of one of the machine's IPv4 addresses, or of an address of
    the network a loopback adapter owns (127.0.0.2 where the loopback is 127.0.0.1/8); false when empty. */
bool isLocalAddress (const juce::String& address);

/** "Any Interface" for 0.0.0.0, "Local Host" for 127.0.0.1 and ::1; else the name of the first adapter
    (in the system's order) that has the address among its unicast addresses; empty when none has. */
juce::String getAdapterDisplayName (const juce::IPAddress& address);

/** The dotted text of an IPv4 address held most significant byte first: 0xc0a80101 is "192.168.1.1". */
juce::String ipToText (juce::uint32 address);

/** The reverse of ipToText: with exactly four parts between dots, each read as a decimal integer,
    ((a * 256 + b) * 256 + c) * 256 + d, computed modulo 2^32 and without a range check on the parts
    ("1.2.3.256" is 0x01020400); 0 for any other number of parts. */
juce::uint32 textToIp (const juce::String& text);

/** The address to send broadcasts to from the adapter that owns localAddress: "255.255.255.255" for
    "0.0.0.0"; the loopback address itself for a loopback address (any of the loopback's network); the adapter's address with every host
    bit set for an adapter's IPv4 address; "0.0.0.0" for an address that no adapter owns. */
juce::String getBroadcastAddressOf (const juce::String& localAddress);

} // namespace zek
