#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Network/NetworkAddress.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    The record a server broadcasts about itself (see NetworkBroadcaster and NetworkDiscoverer). Its
    variables, in order: address (NetworkAddress), hostName (HostIdentifier), softwareVersion (of the
    class "SoftwareVersion") and preciseTimeSinceStartup (Seconds).

    The sender fills hostName, softwareVersion and preciseTimeSinceStartup (fill) and leaves address
    as constructed; the receiver sets address from the datagram's source, which gives the host and the
    TCP port to connect to. Derived records (an engine's announcement) go through the same sender and
    receiver. Used by one thread at a time, like every object.
*/
class NetworkServerInformation : public Object
{
public:
    /** An empty address (port 1), an empty host name, an empty version and 0 seconds. */
    NetworkServerInformation();
    ~NetworkServerInformation() override;

    NetworkAddress address;
    HostIdentifier hostName;
    Seconds preciseTimeSinceStartup;

    /** The version variable, an object of the class "SoftwareVersion" (the class of the program's
        version, which lives in a later module). */
    Object& getSoftwareVersion() noexcept                   { return *softwareVersion; }
    const Object& getSoftwareVersion() const noexcept       { return *softwareVersion; }

    /** Sets hostName to the computer's name, softwareVersion to a copy of the running program's
        version (left alone when there is no source or no program) and preciseTimeSinceStartup to the
        high-resolution millisecond counter / 1000, each as a change of the variable. address is not
        touched. The thread of the record's owner. */
    void fill();

    //==============================================================================
    /** Copies the running program's version into target; false when there is none. */
    using SoftwareVersionSource = bool (*) (Object& target);

    /** Installs the source of the running program's version (null removes it). The module that owns
        the program object installs it when the object model starts. Any thread. */
    static void setSoftwareVersionSource (SoftwareVersionSource source) noexcept;

    /** Makes a new bare object of the class "SoftwareVersion", owned by the caller, or null. The module
        that defines that class installs it with its library. */
    static Hook<Object* ()> softwareVersionMaker;

private:
    friend class NetworkServerInformationClass;

    // Created from the registered class "SoftwareVersion" (a plain Void while that class is missing,
    // so the variable is never null); owned here as an embedded variable.
    std::unique_ptr<Object> softwareVersion;
};

/** The meta-class "NetworkServerInformation". */
class NetworkServerInformationClass : public CppClassOf<NetworkServerInformation, NetworkServerInformationClass>
{
public:
    NetworkServerInformationClass();
};

} // namespace zek
