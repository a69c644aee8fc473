// Feeds arbitrary bytes to the presence discoverer's reading of a datagram, as any machine on the
// network could send them. Any input must give a record or nothing: no crash, no leak, no unbounded
// recursion or allocation. A record must be a NetworkServerInformation (or of a class derived from
// it) whose address is the sender's; and what it exports must read back as a record again.

#include "FuzzInput.h"

#include "Zek/Core/State.h"
#include "Zek/Network/NetworkDiscoverer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    // The discoverer never reads more than its block.
    if (size > (size_t) zek::NetworkDiscoverer::receiveBlockSize)
        return 0;

    zek::ToStringExecutionContext warnings;
    auto record = zek::NetworkDiscoverer::readRecord (data, size, "10.0.0.5", 1911, nullptr, &warnings);

    if (record == nullptr)
        return 0;

    auto* recordClass = zek::NetworkServerInformationClass::getInstance();

    if (record->getClass() == nullptr || ! record->getClass()->inheritsFrom (recordClass))
        std::abort();

    if (record->address.host.getValue() != "10.0.0.5" || record->address.port.getValue() != 1911)
        std::abort();

    if (warnings.getText().isNotEmpty())
        std::abort();

    // Sent on, the record is heard again as the same kind of record.
    juce::MemoryOutputStream out;

    if (zek::Object::exportState (*record, false, true)->writeBinary (out))
    {
        auto again = zek::NetworkDiscoverer::readRecord (out.getData(), out.getDataSize(), "127.0.0.1", 2, nullptr, nullptr);

        if (again == nullptr || again->getClass() != record->getClass()
             || again->hostName.getValue() != record->hostName.getValue())
            std::abort();
    }

    return 0;
}
