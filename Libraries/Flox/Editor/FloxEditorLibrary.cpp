#include "Flox/Editor/FloxEditorLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Editor/ContextualEditor.h"
#include "Flox/Editor/ObjectOwnedPointerEditor.h"
#include "Flox/Editor/ObjectOwnedVectorEditor.h"
#include "Flox/Editor/OwnedPointerContextualEditor.h"
#include "Flox/Editor/SelectionHistoryWidget.h"
#include "Flox/Editor/SkinChoiceEditor.h"
#include "Flox/Editor/SourceCodeEditor.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<VariablesEditorClass> ("VariablesEditor"),

        // Contextual editors.
        zek::registerClass<ContextualEditorClass>             ("ContextualEditor"),
        zek::registerClass<WeakPointerContextualEditorClass>  ("WeakPointerContextualEditor"),
        zek::registerClass<OwnedPointerContextualEditorClass> ("OwnedPointerContextualEditor"),

        // Editors of the owning containers.
        zek::registerClass<ObjectOwnedPointerEditorClass> ("ObjectOwnedPointerEditor"),
        zek::registerClass<ObjectOwnedVectorEditorClass>  ("ObjectOwnedVectorEditor"),
        // Source code.
        zek::registerClass<SourceCodeEditorClass> ("SourceCodeEditor"),

        // Selection history and skin choice.
        zek::registerClass<SelectionHistoryWidgetClass> ("SelectionHistoryWidget"),
        zek::registerClass<SkinChoiceEditorClass>       ("SkinChoiceEditor"),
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
