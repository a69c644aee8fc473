#include "Launcher/UI/SoftwareVersionChoiceDialog.h"

#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/LabelLayout.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"
#include "Zek/Core/ModalLoopScope.h"

namespace launcher
{

namespace
{
    constexpr int versionChoiceLabelWidth = 150;
    constexpr int versionChoiceMargin = 10;
}

bool runSoftwareVersionChoiceDialog (const juce::String& labelText, SoftwareVersionDatabase& versions,
                                     zek::WeakPointer<zek::SoftwareVersion>& choice)
{
    auto* combo = new SoftwareVersionWeakPointerDefaultWidget();
    combo->database.set (&versions, false);
    combo->setTarget (&choice, true);

    auto* line = new flox::LabelLayout (combo, labelText, flox::LabelPosition::left);
    line->labelWidth.setValue (versionChoiceLabelWidth, zek::Notify::no);

    auto* form = new flox::StackLayout (flox::StackLayout::vertical, versionChoiceMargin);
    form->addReference();
    form->addWidget (line, true);
    form->initialize();
    form->fitToDefaultSize();

    auto window = std::make_unique<juce::AlertWindow> (juce::String(), juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);

    if (auto* component = form->getComponent())
        window->addCustomComponent (component);

    window->addButton ("Ok", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    int result = 0;

    {
        const zek::ModalLoopScope modalLoop;
        result = window->runModalLoop();
    }

    // The form's component leaves the window before the window goes; the combo lets the pointer go.
    form->deinitialize();
    window.reset();
    form->releaseReference();
    return result > 0;
}

} // namespace launcher
