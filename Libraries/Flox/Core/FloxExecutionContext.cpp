#include "Flox/Core/FloxExecutionContext.h"

#include "Zek/Core/ModalLoopScope.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

namespace
{
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    bool canShowSynchronously()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread() && hasDisplay();
    }
}

void FloxExecutionContext::warning (const juce::String& text)
{
    ExecutionContext::warning (text);

    if (! areMessageBoxesSuppressed())
        showMessageBox (false, text);
}

void FloxExecutionContext::error (const juce::String& text)
{
    ExecutionContext::error (text);

    if (! areMessageBoxesSuppressed())
        showMessageBox (true, text);
}

bool FloxExecutionContext::askQuestion (const juce::String& question, const juce::String& answer,
                                        const juce::String& otherAnswer, bool answerFirst)
{
    if (areMessageBoxesSuppressed())
        return ExecutionContext::askQuestion (question, answer, otherAnswer, answerFirst);

    const auto& first = answerFirst ? answer : otherAnswer;
    const auto& second = answerFirst ? otherAnswer : answer;
    const auto choice = showQuestionBox (question, first, second);

    if (choice < 0)
        return ExecutionContext::askQuestion (question, answer, otherAnswer, answerFirst);

    const bool chosen = (choice == 1) == answerFirst;
    notifyAsked (question, chosen ? answer : otherAnswer, false);
    return chosen;
}

bool FloxExecutionContext::askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts)
{
    if (areMessageBoxesSuppressed())
        return ExecutionContext::askYesNo (question, canceled, furtherTexts);

    auto text = question;

    for (auto& further : furtherTexts)
        text << juce::newLine << further;

    const auto choice = showQuestionBox (text, "Yes", "No");

    if (choice < 0)
        return ExecutionContext::askYesNo (question, canceled, furtherTexts);

    canceled = false;
    notifyAsked (question, choice == 1 ? "Yes" : "No", false);
    return choice == 1;
}

void FloxExecutionContext::showMessageBox (bool isError, const juce::String& text)
{
    const auto icon = isError ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon;
    const juce::String title (isError ? "Error" : "Warning");

    if (canShowSynchronously())
    {
        const zek::ModalLoopScope modalLoop;
        juce::AlertWindow::showMessageBox (icon, title, text);
        return;
    }

    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    juce::MessageManager::callAsync ([icon, title, text]
    {
        if (hasDisplay())
            juce::AlertWindow::showMessageBoxAsync (icon, title, text);
    });
}

int FloxExecutionContext::showQuestionBox (const juce::String& question, const juce::String& first, const juce::String& second)
{
    if (! canShowSynchronously())
        return -1;

    const zek::ModalLoopScope modalLoop;
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Question", question,
                                               first, second, nullptr, nullptr) ? 1 : 0;
}

//==============================================================================
FloxExecutionContext::SuppressionScope::SuppressionScope (FloxExecutionContext& c)
    : context (c)
{
    if (! context.areMessageBoxesSuppressed())
    {
        context.setMessageBoxesSuppressed (true);
        setHere = true;
    }
}

FloxExecutionContext::SuppressionScope::~SuppressionScope()
{
    if (setHere)
        context.setMessageBoxesSuppressed (false);
}

} // namespace flox
