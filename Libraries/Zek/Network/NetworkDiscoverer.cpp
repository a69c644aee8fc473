#include "Zek/Network/NetworkDiscoverer.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/State.h"
#include "Zek/Network/native/SocketIo.h"

namespace zek
{

NetworkDiscoverer::NetworkDiscoverer() = default;

NetworkDiscoverer::~NetworkDiscoverer()
{
    unbind();
}

bool NetworkDiscoverer::bind (ExecutionContext& newContext, const juce::String& address, int port)
{
    boundAddress = address;
    boundPort = port;

    // JUCE refuses to bind a socket again after a shutdown: every bind starts from a new one.
    if (socket != nullptr)
        socket->shutdown();

    socket = std::make_unique<juce::DatagramSocket> (false);

    if (port < 0 || port > 65535 || ! socket->bindToPort (port, address))
    {
        bound = false;
        return false;
    }

    // A listener whose thread falls behind for a moment (a window being laid out, a burst of new
    // machines) must not lose the records of the machines it follows: the default queue of the
    // system holds only a few hundred.
    receiveBufferSize = socketio::setReceiveBufferSize (socket->getRawSocketHandle(), requestedReceiveBufferSize);
    receiveBlock.setSize ((size_t) receiveBlockSize, false);
    context.set (&newContext, false);
    bound = true;
    return true;
}

int NetworkDiscoverer::getBoundPort() const noexcept
{
    return bound && socket != nullptr ? socket->getBoundPort() : -1;
}

void NetworkDiscoverer::warn (const juce::String& text)
{
    if (auto* target = context.get())
        target->warning (text);
}

std::unique_ptr<NetworkServerInformation> NetworkDiscoverer::receive (Object* parent)
{
    bool datagramRead = false;
    return receive (parent, datagramRead);
}

std::unique_ptr<NetworkServerInformation> NetworkDiscoverer::receive (Object* parent, bool& datagramRead)
{
    Datagram datagram;
    datagramRead = receiveDatagram (datagram);

    if (! datagramRead || datagram.data == nullptr)
        return {};

    return readRecord (datagram.data, datagram.size, datagram.senderAddress, datagram.senderPort, parent, context.get());
}

bool NetworkDiscoverer::receiveDatagram (Datagram& datagram)
{
    datagram = {};

    if (! bound || socket == nullptr)
        return false;

    const auto ready = socket->waitUntilReady (true, 0);

    if (ready < 0)
    {
        warn ("Error waiting socket reading in NetworkDiscoverer");
        return false;
    }

    if (ready == 0)
        return false;

    const auto numRead = socket->read (receiveBlock.getData(), receiveBlockSize, false,
                                       datagram.senderAddress, datagram.senderPort);

    if (numRead < 0)
    {
        warn ("Error reading socket in NetworkDiscoverer");
        return false;
    }

    if (numRead == 0)
        return true;

    // A sender refused by its address costs a read, never a decoding.
    if (senderFilter && ! senderFilter (datagram.senderAddress))
        return true;

    if (numRead >= receiveBlockSize)
        warn ("Flooded / too large packet in NetworkDiscoverer");

    datagram.data = receiveBlock.getData();
    datagram.size = (size_t) juce::jmin (numRead, receiveBlockSize);
    return true;
}

void NetworkDiscoverer::unbind()
{
    if (socket != nullptr)
        socket->shutdown();

    bound = false;
}

//==============================================================================
namespace
{
    /** The class a received State would create, when it is a record class: a plain name (no template
        is generated and nothing is resolved beyond a look-up for bytes from the network) of a
        registered class that derives from NetworkServerInformation and can be created. */
    bool isRecordClass (State& state, bool& isForeign)
    {
        isForeign = false;
        auto* recordClass = NetworkServerInformationClass::getInstance();
        auto* expression = state.getClassExpression();

        if (recordClass == nullptr || expression == nullptr)
            return false;

        if (expression->getKind() != ClassExpression::Kind::plain)
        {
            isForeign = true;
            return false;
        }

        auto* cls = state.getClass();

        if (cls == nullptr || cls->isAbstract())
            return false;

        if (! cls->inheritsFrom (recordClass))
        {
            isForeign = true;
            return false;
        }

        return true;
    }
}

std::unique_ptr<NetworkServerInformation> NetworkDiscoverer::readRecord (const void* data, size_t size,
                                                                         const juce::String& senderAddress, int senderPort,
                                                                         Object* parent, ExecutionContext* warnings)
{
    if (data == nullptr || size == 0)
        return {};

    juce::MemoryInputStream stream (data, size, false);
    juce::String error;
    const auto state = State::readBinary (stream, error);

    if (state == nullptr)
        return {};

    bool isForeign = false;

    if (! isRecordClass (*state, isForeign))
    {
        if (isForeign && warnings != nullptr)
            warnings->warning ("Discovered object is not a network server information");

        return {};
    }

    // Creation problems (variables of unexpected types...) concern only this datagram.
    ToStringExecutionContext creationContext;
    std::unique_ptr<Object> created (createObjectFromState (creationContext, state, false, parent));
    auto* record = objectCast<NetworkServerInformation, NetworkServerInformationClass> (created.get());

    if (record == nullptr)
    {
        if (created != nullptr && warnings != nullptr)
            warnings->warning ("Discovered object is not a network server information");

        return {};
    }

    created.release();
    std::unique_ptr<NetworkServerInformation> result (record);
    result->address.host.setValue (senderAddress);
    result->address.port.setValue (senderPort);
    return result;
}

} // namespace zek
