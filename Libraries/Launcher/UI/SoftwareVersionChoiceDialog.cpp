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

    /** Return ends the dialog with Ok and Escape with Cancel, from wherever the focus is inside it.
        The buttons have no shortcuts of their own: a button's shortcut is polled on every key
        change, also one meant for the version list while it is open, whose Escape then cancelled
        the whole dialog. */
    class VersionChoiceWindow : public juce::AlertWindow,
                                private juce::KeyListener
    {
    public:
        VersionChoiceWindow() : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr) {}

        ~VersionChoiceWindow() override
        {
            if (listenedBox != nullptr)
                listenedBox->removeKeyListener (this);
        }

        /** Return on the closed box ends the dialog instead of opening the list again (the box
            opens it on Return itself). */
        void listenTo (juce::Component& box)
        {
            listenedBox = &box;
            box.addKeyListener (this);
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey))
            {
                exitModalState (key.isKeyCode (juce::KeyPress::returnKey) ? 1 : 0);
                return true;
            }

            return juce::AlertWindow::keyPressed (key);
        }

    private:
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            if (! key.isKeyCode (juce::KeyPress::returnKey))
                return false;

            exitModalState (1);
            return true;
        }

        juce::Component::SafePointer<juce::Component> listenedBox;
    };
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

    auto window = std::make_unique<VersionChoiceWindow>();

    if (auto* component = form->getComponent())
        window->addCustomComponent (component);

    if (auto* box = combo->getContentComponent())
        window->listenTo (*box);

    window->addButton ("Ok", 1);
    window->addButton ("Cancel", 0);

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
