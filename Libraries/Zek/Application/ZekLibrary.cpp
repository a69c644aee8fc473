#include "Zek/Application/ZekLibrary.h"

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekStandardLibrary.h"
#include "Zek/Atomic/ZekAtomicLibrary.h"
#include "Zek/Container/ZekContainerLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Network/ZekNetworkLibrary.h"
#include "Zek/Pointer/ZekPointerLibrary.h"

#include <functional>

namespace zek
{

//==============================================================================
namespace
{
    using LibraryFactory = std::function<std::unique_ptr<Library>()>;

    /** The sub-libraries of "Zek", in the order they are added and declared. Each module's library
        joins this list (in place) when it is written: Core, Atomic, Pointer, Container, Standard,
        Network. */
    std::vector<LibraryFactory> getZekSubLibraries()
    {
        return {
            [] { return std::make_unique<ZekCoreLibrary>(); },
            [] { return std::make_unique<ZekAtomicLibrary>(); },
            [] { return std::make_unique<ZekPointerLibrary>(); },
            [] { return std::make_unique<ZekContainerLibrary>(); },
            [] { return std::make_unique<ZekStandardLibrary>(); },
            [] { return std::make_unique<ZekNetworkLibrary>(); },
        };
    }

    /** What the presence records of the network module send as the running program's version. */
    bool copyRunningSoftwareVersion (Object& target)
    {
        auto* program = Program::getInstance();
        return program != nullptr && program->softwareVersion.copyTo (target);
    }

    /** Removed in the reverse order of adding; a name that is not there is skipped. */
    const char* const zekSubLibraryNamesInRemovalOrder[] = { "Network", "Standard", "Container", "Pointer", "Atomic", "Core" };
}

ZekLibrary::ZekLibrary()
{
    for (auto& factory : getZekSubLibraries())
        addLibrary (factory());

    NetworkServerInformation::setSoftwareVersionSource (copyRunningSoftwareVersion);
}

ZekLibrary::~ZekLibrary()
{
    NetworkServerInformation::setSoftwareVersionSource (nullptr);

    for (auto* name : zekSubLibraryNamesInRemovalOrder)
        removeLibrary (name);
}

//==============================================================================
TopLevelLibrary& initializeObjectModel()
{
    ClassRegistry::getInstance();
    auto* topLevel = TopLevelLibrary::getInstance();

    // Safe path for a second call without shutdown: the model is already up.
    jassert (topLevel->findLibrary ("Zek") == nullptr);

    if (topLevel->findLibrary ("Zek") == nullptr)
        topLevel->addLibrary (std::make_unique<ZekLibrary>());

    return *topLevel;
}

void shutdownObjectModel()
{
    // The meta-class "Class" caches its own object class ("CppClass"), which goes before it.
    if (auto* classClass = ClassClass::getInstance())
        classClass->setClass (nullptr);

    TopLevelLibrary::deleteInstance();
    ClassRegistry::deleteInstance();
}

} // namespace zek
