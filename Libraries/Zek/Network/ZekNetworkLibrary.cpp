/*
 * Ties the registration of the network classes to the lifetime of one library object. A constant
 * table pairs class types with the names they are registered under; the constructor hands it to
 * addRegistrations and the destructor hands the same table to removeRegistrations, so a new class
 * needs one more row here and no change to either. After the registration the constructor also
 * installs what object spaces use from this module.
 */
#include "Zek/Network/ZekNetworkLibrary.h"

#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/LocalIp.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/LocalNetworkPort.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/NetworkBroadcaster.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkClientHelloMessage.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"
#include "Zek/Network/NetworkPort.h"
#include "Zek/Network/NetworkServer.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Network/ObjectSpaceMirrorer.h"
#include "Zek/Network/TransactionMakerObjectSpaceView.h"

namespace zek
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const LibraryRegistration registrations[] =
    {
        registerClass<HostIdentifierClass>           ("HostIdentifier"),
        registerClass<NetworkPortClass>              ("NetworkPort"),
        registerClass<NetworkAddressClass>           ("NetworkAddress"),
        registerClass<LocalIpClass>                  ("LocalIp"),
        registerClass<LocalNetworkPortClass>         ("LocalNetworkPort"),
        registerClass<LocalNetworkAddressClass>      ("LocalNetworkAddress"),
        registerClass<NetworkMessageProcessorClass>  ("NetworkMessageProcessor"),
        registerClass<NetworkConnectionClass>        ("NetworkConnection"),
        registerClass<MessageNetworkConnectionClass> ("MessageNetworkConnection"),
        registerClass<NetworkClientHelloMessageClass> ("NetworkClientHelloMessage"),
        registerClass<NetworkClientClass>            ("NetworkClient"),
        registerClass<NetworkServerClass>            ("NetworkServer"),
        registerClass<NetworkServerInformationClass> ("NetworkServerInformation"),
        registerClass<NetworkBroadcasterClass>       ("NetworkBroadcaster"),
    };
}

ZekNetworkLibrary::ZekNetworkLibrary()
{
    // Comes before the two installs, so the classes of the table are registered before object
    // spaces can ask this module for a mirrorer or a transaction maker.
    addRegistrations (registrations);

    // Object spaces (an earlier module) make their mirrorers through this module.
    ObjectSpaceMirrorer::install();
    // ... and their transaction makers.
    TransactionMakerObjectSpaceView::install();
}

ZekNetworkLibrary::~ZekNetworkLibrary()
{
    // Must be given the table the constructor used: walked backwards, it takes out
    // NetworkBroadcaster first and HostIdentifier last.
    removeRegistrations (registrations);
}

} // namespace zek
