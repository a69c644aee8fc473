#include "Flox/Static/FloxStaticLibrary.h"

#include "Flox/Core/StackBasedValueWidget.h"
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

    Widget* makeStaticLabel (const juce::String& text)     { return new LabelWidget (text); }
}

FloxStaticLibrary::FloxStaticLibrary()
{
    addRegistrations (registrations);
    staticLabelMaker.install (&makeStaticLabel);
}

FloxStaticLibrary::~FloxStaticLibrary()
{
    staticLabelMaker.remove (&makeStaticLabel);
    removeRegistrations (registrations);
}

} // namespace flox
