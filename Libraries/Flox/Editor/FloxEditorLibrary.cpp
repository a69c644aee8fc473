#include "Flox/Editor/FloxEditorLibrary.h"

#include "Flox/Editor/VariablesEditor.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<VariablesEditorClass> ("VariablesEditor"),
    };
}

FloxEditorLibrary::FloxEditorLibrary()
{
    addRegistrations (registrations);
}

FloxEditorLibrary::~FloxEditorLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
