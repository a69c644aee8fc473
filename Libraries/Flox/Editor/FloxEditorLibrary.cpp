#include "Flox/Editor/FloxEditorLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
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

    zek::Class* getVariablesEditorClass()     { return VariablesEditorClass::getInstance(); }
}

FloxEditorLibrary::FloxEditorLibrary()
{
    addRegistrations (registrations);
    FloxLookAndFeel::variablesEditorClass.install (&getVariablesEditorClass);
}

FloxEditorLibrary::~FloxEditorLibrary()
{
    FloxLookAndFeel::variablesEditorClass.remove (&getVariablesEditorClass);
    removeRegistrations (registrations);
}

} // namespace flox
