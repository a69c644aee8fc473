#include "Flox/Application/FloxLibrary.h"

#include "Flox/Core/Alignment.h"
#include "Flox/Core/Direction.h"
#include "Flox/Core/LayoutOptions.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/UICoordinatesUnit.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<DirectionClass>         ("Direction"),
        zek::registerClass<SizeDependencyClass>    ("SizeDependency"),
        zek::registerClass<AlignmentClass>         ("Alignment"),
        zek::registerClass<UICoordinatesUnitClass> ("UICoordinatesUnit"),
        zek::registerClass<LayoutOptionsClass>     ("LayoutOptions"),
    };
}

FloxLibrary::FloxLibrary()
{
    addRegistrations (registrations);
}

FloxLibrary::~FloxLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
