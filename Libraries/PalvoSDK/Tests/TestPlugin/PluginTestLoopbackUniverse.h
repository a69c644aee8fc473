#pragma once

// A universe interface for the tests: it receives universes as UDP datagrams on 127.0.0.1 (see
// LoopbackUniverseDatagram.h), on a thread of its own, and pushes each as one message.

#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Tests/TestPlugin/LoopbackUniverseDatagram.h"

#include <memory>

namespace palvotestplugin
{

/**
    The "Loopback Universe" device: `port` (PositiveInteger), the UDP port on 127.0.0.1 it listens on
    while open. Its pending status counts what arrived ("Received n datagrams, refused m"), so that a
    test can wait for its datagrams; a port it cannot bind fails the open with an error status. It
    sends nothing.
*/
class LoopbackUniverseDevice : public palvo::UniverseControlDevice
{
public:
    LoopbackUniverseDevice()                        { port.setParent (this); }
    ~LoopbackUniverseDevice() override              { stopReceiving(); }

    zek::PositiveInteger port;

    bool open() override
    {
        socket = std::make_unique<juce::DatagramSocket> (false);

        if (! socket->bindToPort (port.getValue(), "127.0.0.1"))
        {
            socket.reset();
            setStatus (zek::SuccessStatus (false, "Cannot listen on UDP port " + port.toString()));
            return false;
        }

        receiver = std::make_unique<Receiver> (*this);
        receiver->startThread();
        return true;
    }

    void close() override
    {
        stopReceiving();
        UniverseControlDevice::close();
    }

    bool sendUniverse (juce::uint16, const juce::uint8*, int) override  { return false; }
    void refreshUniverses() override {}

private:
    /** Reads datagrams until asked to stop; each wait lasts at most 50 ms so that a stop is seen. */
    class Receiver : public juce::Thread
    {
    public:
        explicit Receiver (LoopbackUniverseDevice& d) : juce::Thread ("Loopback Universe"), device (d) {}

        void run() override
        {
            // One byte more than the largest datagram, so that a longer one is seen and refused.
            juce::uint8 buffer[LoopbackUniverseDatagram::maxSize + 1];
            int received = 0, refused = 0;

            while (! threadShouldExit())
            {
                if (device.socket->waitUntilReady (true, 50) != 1)
                    continue;

                const auto size = device.socket->read (buffer, (int) sizeof (buffer), false);

                if (size < 0)
                    break;

                LoopbackUniverseDatagram datagram;

                if (datagram.read (buffer, size))
                {
                    device.pushUniverse (datagram.universe, datagram.channels, datagram.numChannels);
                    ++received;
                }
                else
                {
                    ++refused;
                }

                device.setPendingStatus (zek::SuccessStatus (true, "Received " + juce::String (received)
                                                                   + " datagrams, refused " + juce::String (refused)));
            }
        }

    private:
        LoopbackUniverseDevice& device;
    };

    std::unique_ptr<juce::DatagramSocket> socket;
    std::unique_ptr<Receiver> receiver;

    void stopReceiving()
    {
        if (receiver != nullptr)
        {
            receiver->signalThreadShouldExit();
            receiver->stopThread (2000);
            receiver.reset();
        }

        if (socket != nullptr)
            socket->shutdown();

        socket.reset();
    }
};

class LoopbackUniverseDeviceClass : public zek::CppClassOf<LoopbackUniverseDevice, LoopbackUniverseDeviceClass>
{
public:
    LoopbackUniverseDeviceClass()
        : CppClassOf ({ "UniverseControlDevice", false, {}, { ZEK_VARIABLE (LoopbackUniverseDevice, port, "PositiveInteger", false) } }) {}
};

} // namespace palvotestplugin
