#pragma once

// Answers the alert boxes a test brings up, from a timer, as a user would.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace flox::test
{

/** Answers the alert boxes that come up, in turn, with the given actions, and records each box: its
    description (title and message), its buttons' texts and whether it shows the question icon. A box
    without an action left gets the fallback action (dismissed with 0 unless one is given); after
    about five seconds the answerer stops looking, so that a test never hangs. */
class AlertBoxAnswerer : private juce::Timer
{
public:
    using Action = std::function<void (juce::AlertWindow&)>;

    struct Box
    {
        juce::String description;
        juce::StringArray buttons;
        bool question = false;
    };

    explicit AlertBoxAnswerer (std::vector<Action> answers, Action fallbackAction = {})
        : actions (std::move (answers)), fallback (std::move (fallbackAction))
    {
        startTimer (10);
    }

    ~AlertBoxAnswerer() override    { stopTimer(); }

    /** An action that clicks the button of this text. */
    static Action click (const juce::String& buttonText)
    {
        return [buttonText] (juce::AlertWindow& box) { box.triggerButtonClick (buttonText); };
    }

    /** Actions clicking these buttons in turn. */
    static std::vector<Action> clicks (const juce::StringArray& buttonTexts)
    {
        std::vector<Action> result;

        for (auto& text : buttonTexts)
            result.push_back (click (text));

        return result;
    }

    std::vector<Box> boxes;

private:
    std::vector<Action> actions;
    Action fallback;
    std::set<juce::Component*> handled;
    int ticks = 0;

    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i));

            if (alert == nullptr || handled.count (alert) > 0)
                continue;

            handled.insert (alert);
            Box box { alert->getDescription(), {}, alert->getAlertType() == juce::MessageBoxIconType::QuestionIcon };

            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    box.buttons.add (button->getButtonText());

            const auto index = boxes.size();
            boxes.push_back (box);

            if (index < actions.size())
                actions[index] (*alert);
            else if (fallback)
                fallback (*alert);
            else
                alert->exitModalState (0);

            return;
        }

        if (++ticks > 500)
            stopTimer();
    }
};

} // namespace flox::test
