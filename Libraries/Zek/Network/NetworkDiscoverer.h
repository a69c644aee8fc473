#pragma once

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <functional>
#include <memory>

namespace zek
{

//==============================================================================
/**
    Listens for the datagrams of NetworkBroadcaster and turns each into the record it carries: a new
    NetworkServerInformation (or an object of a class derived from it) whose address is the datagram's
    source address and port, whatever the sender put there.

    Unbound -> bind -> bound -> unbind -> unbound. One thread uses it (the console's message thread);
    it never waits: the owner drains the socket by calling receive until it returns none. Not reflected.
*/
class NetworkDiscoverer
{
public:
    NetworkDiscoverer();
    ~NetworkDiscoverer();

    /** Binds the socket to (port, address); false on failure (nothing is reported). Receive warnings go
        to context while it lives. */
    bool bind (ExecutionContext& context, const juce::String& address, int port);

    /** The record of the next waiting datagram, created under parent and owned by the caller; none
        when no datagram is waiting, and for a datagram that is not a record (see readRecord). Socket
        errors are reported as warnings: "Error waiting socket reading in NetworkDiscoverer", "Error
        reading socket in NetworkDiscoverer"; a datagram that fills the whole 65536-byte block is
        reported as "Flooded / too large packet in NetworkDiscoverer" and still decoded. */
    std::unique_ptr<NetworkServerInformation> receive (Object* parent);

    /** The same, and datagramRead tells whether a datagram was taken off the socket at all: none
        comes back also for a datagram that held no record, or that the sender filter refused. A
        caller that drains the socket reads until nothing was read, not until the first none. */
    std::unique_ptr<NetworkServerInformation> receive (Object* parent, bool& datagramRead);

    /** A datagram taken off the socket, not decoded: its sender, and its bytes (none for a sender
        the filter refused, or an empty datagram), which stand in the listener's block until the next
        receive. */
    struct Datagram
    {
        juce::String senderAddress;
        int senderPort = 0;
        const void* data = nullptr;
        size_t size = 0;
    };

    /** Takes the next waiting datagram off the socket without decoding it: true when one was taken
        (its bytes left out when the sender filter refused it), false when none waits or the socket
        failed (reported as receive reports it). Reading costs a copy into the block; a caller that
        cannot decode all it reads (readRecord) still drains the socket, so that the system's queue
        never fills and drops what matters. */
    bool receiveDatagram (Datagram& datagram);

    /** Decides, from the sender's address alone, whether a datagram is decoded: a refused one is
        read and dropped before a byte of it is looked at. Without a filter (the default) every
        datagram is decoded. The filter runs on the thread that calls receive. */
    using SenderFilter = std::function<bool (const juce::String& senderAddress)>;
    void setSenderFilter (SenderFilter filter)              { senderFilter = std::move (filter); }

    /** Shuts the socket down; a later bind makes a new one. */
    void unbind();

    bool isBound() const noexcept                           { return bound; }
    /** The port the socket is bound to (the one the system chose for a bind to port 0); -1 unbound. */
    int getBoundPort() const noexcept;

    /** The size of the block every datagram is read into: the most a datagram may hold. */
    static constexpr int receiveBlockSize = 65536;
    /** The receive buffer asked of the system at bind (it may grant less): room for thousands of
        records while the owner's thread is busy elsewhere. */
    static constexpr int requestedReceiveBufferSize = 4 * 1024 * 1024;
    /** The receive buffer the system granted at the last bind (as it counts it), 0 unbound. */
    int getReceiveBufferSize() const noexcept                { return bound ? receiveBufferSize : 0; }

    /** Decodes one datagram received from (senderAddress, senderPort). Reads one State in the binary
        syntax from the start of the bytes; checks, before anything is created, that its class is
        NetworkServerInformation or a class derived from it (a plain name of a registered class that can
        be created); creates the object under parent, its creation problems going to an execution
        context of its own; sets its address from the sender. None for bytes that hold no State (without
        a report), for a State without a usable class, and for a State of another class (after the
        warning "Discovered object is not a network server information" into warnings, when given).
        Any bytes are safe to pass. */
    static std::unique_ptr<NetworkServerInformation> readRecord (const void* data, size_t size,
                                                                 const juce::String& senderAddress, int senderPort,
                                                                 Object* parent, ExecutionContext* warnings);

private:
    std::unique_ptr<juce::DatagramSocket> socket;
    juce::MemoryBlock receiveBlock;
    WeakPointer<ExecutionContext> context;
    juce::String boundAddress;
    int boundPort = 0;
    int receiveBufferSize = 0;
    bool bound = false;
    SenderFilter senderFilter;

    void warn (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE (NetworkDiscoverer)
};

} // namespace zek
