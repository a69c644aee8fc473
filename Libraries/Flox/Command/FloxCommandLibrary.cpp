#include "Flox/Command/FloxCommandLibrary.h"

#include "Flox/Command/ObjectCommand.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<ObjectCommandClass> ("ObjectCommand"),
    };
}

FloxCommandLibrary::FloxCommandLibrary()
{
    addRegistrations (registrations);
}

FloxCommandLibrary::~FloxCommandLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
