#include "Zek/Application/ZekLibrary.h"

#include "Zek/Application/ZekStandardLibrary.h"
#include "Zek/Atomic/ZekAtomicLibrary.h"
#include "Zek/Container/ZekContainerLibrary.h"
#include "Zek/Core/ClassRegistry.h"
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
        };
    }

    /** Removed in the reverse order of adding; a name that is not there is skipped. */
    const char* const zekSubLibraryNamesInRemovalOrder[] = { "Network", "Standard", "Container", "Pointer", "Atomic", "Core" };
}

ZekLibrary::ZekLibrary()
{
    for (auto& factory : getZekSubLibraries())
        addLibrary (factory());
}

ZekLibrary::~ZekLibrary()
{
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
