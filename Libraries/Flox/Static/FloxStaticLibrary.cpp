#include "Flox/Static/FloxStaticLibrary.h"

#include "Flox/Static/LabelWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelWidgetClass> ("LabelWidget"),
    };
}

FloxStaticLibrary::FloxStaticLibrary()
{
    addRegistrations (registrations);
}

FloxStaticLibrary::~FloxStaticLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
