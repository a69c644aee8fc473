#include "Zek/Network/NetworkServerInformation.h"

#include "Zek/Atomic/Void.h"

#include <atomic>
#include <mutex>

namespace zek
{

namespace
{
    std::atomic<NetworkServerInformation::SoftwareVersionSource> softwareVersionSource { nullptr };

    std::unique_ptr<Object> createSoftwareVersionVariable()
    {
        // The bare instance: the owner's class copies the defaults into its variables.
        if (auto* version = NetworkServerInformation::softwareVersionMaker.callOr (nullptr))
            return std::unique_ptr<Object> (version);

        jassertfalse;   // the library that installs the maker is declared before this class is used
        return std::make_unique<Void>();
    }

    /** The computer's name, asked of the system at most once a minute: records are filled once a
        second by every announcer, and the name seldom changes. */
    juce::String getCachedComputerName()
    {
        static std::mutex mutex;
        static juce::String name;
        static double askedAt = 0.0;
        constexpr double refreshMilliseconds = 60000.0;

        const auto now = juce::Time::getMillisecondCounterHiRes();
        const std::lock_guard<std::mutex> lock (mutex);

        if (askedAt == 0.0 || now - askedAt >= refreshMilliseconds)
        {
            name = juce::SystemStats::getComputerName();
            askedAt = now;
        }

        return name;
    }
}

Hook<Object* ()> NetworkServerInformation::softwareVersionMaker;

NetworkServerInformation::NetworkServerInformation()
    : softwareVersion (createSoftwareVersionVariable())
{
    address.setParent (this);
    hostName.setParent (this);
    softwareVersion->setParent (this);
    preciseTimeSinceStartup.setParent (this);
}

NetworkServerInformation::~NetworkServerInformation() = default;

void NetworkServerInformation::fill()
{
    hostName.setValue (getCachedComputerName());

    if (auto source = softwareVersionSource.load())
        source (*softwareVersion);

    preciseTimeSinceStartup.setValue (juce::Time::getMillisecondCounterHiRes() / 1000.0);
}

void NetworkServerInformation::setSoftwareVersionSource (SoftwareVersionSource source) noexcept
{
    softwareVersionSource.store (source);
}

NetworkServerInformationClass::NetworkServerInformationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (NetworkServerInformation, address, "NetworkAddress", false),
                      ZEK_VARIABLE (NetworkServerInformation, hostName, "HostIdentifier", false),
                      VariableSpec { "SoftwareVersion", "softwareVersion",
                                     [] (Object& o) -> Object* { return static_cast<NetworkServerInformation&> (o).softwareVersion.get(); } },
                      ZEK_VARIABLE (NetworkServerInformation, preciseTimeSinceStartup, "Seconds", false) } })
{
}

} // namespace zek
