#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

//==============================================================================
/**
    The library "Flox": the core classes of the user-interface library, in this order: Widget,
    NewWidget, LegacyWidget, ObjectValueWidget, the class generator "ValueWidget", TriggerValueWidget,
    BooleanValueWidget, PercentageValueWidget, ColorValueWidget, CompositeWidget, the enumerations
    Direction, SizeDependency, Alignment and UICoordinatesUnit, LayoutOptions, the abstract widget
    background (WidgetBackground; its kinds come with "Utilities"), FontChoice, SkinConfiguration, FloxExecutionContext and
    FloxService; then, as sub-libraries, "Utilities", "Window", "Command", "Menu", "Table",
    "ValueWidget", "Editor", "Layout" and "Static".

    Its destructor removes the sub-libraries first, last first, so that no class of theirs outlives
    a base class of this library; then its own classes in the reverse order of registration. Each
    meta-class's static accessor (WidgetBackgroundClass::getInstance()...) is null again afterwards.
*/
class FloxLibrary : public zek::Library
{
public:
    FloxLibrary();
    ~FloxLibrary() override;

    juce::String getLibraryName() const override    { return "Flox"; }
};

} // namespace flox
