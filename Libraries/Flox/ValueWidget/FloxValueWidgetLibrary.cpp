#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/ValueWidget/LabelStringWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelStringWidgetClass> ("LabelStringWidget"),
    };
}

FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    addRegistrations (registrations);
}

FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
