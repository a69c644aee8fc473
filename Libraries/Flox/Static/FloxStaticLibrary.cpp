/*
 * Makes the static widgets available in two ways: as reflected classes registered by name, and
 * through maker functions installed in shared makers, through which a widget can be created
 * without naming its C++ class. Both last exactly as long as the library object, whose constructor
 * sets them up and whose destructor takes them down.
 */
#include "Flox/Static/FloxStaticLibrary.h"

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Static/GradientWidget.h"
#include "Flox/Static/GripWidget.h"
#include "Flox/Static/ImageWidget.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Static/LogoWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelWidgetClass>        ("LabelWidget"),
        zek::registerClass<ImageWidgetClass>        ("ImageWidget"),
        zek::registerClass<GradientWidgetClass>     ("GradientWidget"),
        zek::registerClass<GripWidgetClass>         ("GripWidget"),
        zek::registerClass<LogoWidgetClass>         ("LogoWidget"),
        zek::registerClass<EmptyPanelWidgetClass>   ("EmptyPanelWidget"),
    };

    // The makers return a freshly allocated widget and keep no pointer to it.
    Widget* makeStaticLabel (const juce::String& text)     { return new LabelWidget (text); }

    Widget* makeImageWidget (const juce::String& imagePath) { return new ImageWidget (imagePath); }
    Widget* makeGrip()      { return new GripWidget(); }

    Widget* makeEmptyPanel (const juce::String& caption)
    {
        auto* panel = new EmptyPanelWidget();
        // The constructor has already set "Empty panel"; the given caption replaces it, even when
        // it is empty.
        panel->caption.setValue (caption);
        return panel;
    }
}

FloxStaticLibrary::FloxStaticLibrary()
{
    addRegistrations (registrations);
    staticLabelMaker.install (&makeStaticLabel);
    emptyPanelWidgetMaker.install (&makeEmptyPanel);
    imageWidgetMaker.install (&makeImageWidget);
    gripWidgetMaker.install (&makeGrip);
}

FloxStaticLibrary::~FloxStaticLibrary()
{
    // The makers go before the registrations, the reverse of construction, so that none is left
    // installed for a class already unregistered. Each call names the same function that was
    // installed.
    imageWidgetMaker.remove (&makeImageWidget);
    gripWidgetMaker.remove (&makeGrip);
    emptyPanelWidgetMaker.remove (&makeEmptyPanel);
    staticLabelMaker.remove (&makeStaticLabel);
    removeRegistrations (registrations);
}

} // namespace flox
