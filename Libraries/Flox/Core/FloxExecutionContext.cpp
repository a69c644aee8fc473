/*
 * Turns reports and questions into modal alert boxes. A report goes to the base context first and
 * then, unless suppressed, to showMessageBox. A question goes through one of the box methods; a
 * negative answer from it means that no box could be shown and hands the question to the base
 * context. Otherwise the outcome of every question but the preset-library one is passed to
 * notifyAsked. The boxes share the check of canShowSynchronously and run inside a ModalLoopScope,
 * and the section names that title them are read and changed under the report lock.
 */
#include "Flox/Core/FloxExecutionContext.h"

#include "Zek/Application/Program.h"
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

    // The order of the tests matters: without a message manager there is no thread to compare
    // with, and the displays are queried only once the caller is known to be the message thread.
    bool canShowSynchronously()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread() && hasDisplay();
    }

    /** A report's box, run modally inside a modal loop of the calling thread's service. */
    void runWarningBox (const juce::String& title, const juce::String& text)
    {
        // Declared first, so that it spans the whole modal loop and ends after the box is gone.
        const zek::ModalLoopScope modalLoop;
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, text);
    }
}

void FloxExecutionContext::enterSection (const juce::String& name)
{
    // Held across both calls, so a thread that takes the same lock sees the new name and the base
    // call as one step.
    const juce::ScopedLock sl (getReportLock());
    sectionNames.add (name);
    ExecutionContext::enterSection (name);
}

void FloxExecutionContext::leaveSection()
{
    const juce::ScopedLock sl (getReportLock());
    ExecutionContext::leaveSection();

    // An unmatched leave finds the list empty here and removes nothing.
    if (! sectionNames.isEmpty())
        sectionNames.remove (sectionNames.size() - 1);
}

juce::String FloxExecutionContext::getDialogTitle() const
{
    {
        // The block ends the lock before the program is asked for its name; the returned title is
        // copied while the lock is still held.
        const juce::ScopedLock sl (getReportLock());

        if (! sectionNames.isEmpty() && sectionNames[sectionNames.size() - 1] != "[userinterface]")
            return sectionNames[sectionNames.size() - 1];
    }

    if (auto* program = zek::Program::getInstance())
        return program->getProgramName();

    return {};
}

void FloxExecutionContext::warning (const juce::String& text)
{
    ExecutionContext::warning (text);

    if (! areMessageBoxesSuppressed())
        showMessageBox (false, getDialogTitle(), text);
}

void FloxExecutionContext::error (const juce::String& text)
{
    ExecutionContext::error (text);

    // Tested after the base call, so the base context still gets the report; the match is
    // case-sensitive and only at the beginning of the text.
    if (text.startsWith ("Could not find object with uid"))
        return;

    if (! areMessageBoxesSuppressed())
        showMessageBox (true, getDialogTitle(), text);
}

bool FloxExecutionContext::askQuestion (const juce::String& question, const juce::String& answer,
                                        const juce::String& otherAnswer, bool answerFirst)
{
    const auto& first = answerFirst ? answer : otherAnswer;
    const auto& second = answerFirst ? otherAnswer : answer;
    const auto choice = showQuestionBox (getDialogTitle(), question, first, second);

    if (choice < 0)
        return ExecutionContext::askQuestion (question, answer, otherAnswer, answerFirst);

    // Box answer 1 means the first button. With answerFirst false the first button is otherAnswer,
    // so 1 gives (true == false), not chosen, and 0 gives (false == false), chosen.
    const bool chosen = (choice == 1) == answerFirst;
    notifyAsked (question, chosen ? answer : otherAnswer, false);
    return chosen;
}

namespace
{
    juce::String questionWithFurtherTexts (juce::String text, const juce::StringArray& furtherTexts)
    {
        for (auto& further : furtherTexts)
            text << juce::newLine << further;

        return text;
    }
}

bool FloxExecutionContext::askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts)
{
    const auto choice = showYesNoCancelBox (getDialogTitle(), questionWithFurtherTexts (question, furtherTexts), "Yes", "No", "Cancel");

    if (choice < 0)
        return ExecutionContext::askYesNo (question, canceled, furtherTexts);

    // Only 1 and 2 stand for Yes and No; 0 counts as canceled, so a plain No returns false with
    // canceled false.
    canceled = choice != 1 && choice != 2;
    notifyAsked (question, choice == 1 ? "Yes" : "No", canceled);
    return choice == 1;
}

bool FloxExecutionContext::ask (const juce::String& question, bool& canceled, const juce::String& first,
                                const juce::String& second, const juce::String& third)
{
    // Without a first answer there is nothing to say yes with.
    const auto choice = first.isEmpty() ? -1 : showYesNoCancelBox (getDialogTitle(), question, first, second, third);

    if (choice < 0)
        return ExecutionContext::ask (question, canceled, first, second, third);

    canceled = choice != 1 && choice != 2;
    notifyAsked (question, choice == 1 ? "Yes" : "No", canceled);
    return choice == 1;
}

bool FloxExecutionContext::askText (const juce::String& question, juce::String& text, const juce::StringArray& furtherTexts)
{
    // The text is split at its last dot: "Untitled.preset" gives the name "Untitled" and the
    // extension ".preset", "a.b.c" gives "a.b" and ".c", and a text without a dot has an empty
    // extension.
    const auto dot = text.lastIndexOfChar ('.');
    const auto extension = dot < 0 ? juce::String() : text.substring (dot);
    auto name = dot < 0 ? text : text.substring (0, dot);
    const auto message = questionWithFurtherTexts (question, furtherTexts);

    for (;;)
    {
        const auto result = showTextBox (getDialogTitle(), message, name);

        // text is still unchanged here, so the base context gets the original name with its
        // extension when no box can be shown.
        if (result < 0)
            return ExecutionContext::askText (question, text, furtherTexts);

        if (result == 0)
        {
            notifyAsked (question, {}, true);
            return false;
        }

        if (name.isNotEmpty())
            break;

        // An empty answer is asked again, from the empty editor.
    }

    text = name + extension;
    notifyAsked (question, text, false);
    return true;
}

int FloxExecutionContext::choosePresetLibrary (const juce::StringArray& libraryNames)
{
    int chosen = -1;
    const auto result = showLibraryBox (libraryNames, chosen);

    if (result < 0)
        return ExecutionContext::choosePresetLibrary (libraryNames);

    // With no names the range is -1 to -1, so any chosen index becomes -1; with three names 0 to 2
    // pass unchanged.
    return result == 0 ? -1 : juce::jlimit (-1, libraryNames.size() - 1, chosen);
}

void FloxExecutionContext::showMessageBox (bool /*isError*/, const juce::String& title, const juce::String& text)
{
    if (canShowSynchronously())
    {
        runWarningBox (title, text);
        return;
    }

    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // Shown when the message thread gets to it, as modally as a box of its own.
    juce::MessageManager::callAsync ([title, text]
    {
        // Checked again because the display may have gone by the time the message is handled. The
        // lambda holds copies of the two strings and not this, so it doesn't depend on the context
        // still existing.
        if (canShowSynchronously())
            runWarningBox (title, text);
    });
}

int FloxExecutionContext::showQuestionBox (const juce::String& title, const juce::String& question,
                                           const juce::String& first, const juce::String& second)
{
    if (! canShowSynchronously())
        return -1;

    const zek::ModalLoopScope modalLoop;
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, question,
                                               first, second, nullptr, nullptr) ? 1 : 0;
}

int FloxExecutionContext::showYesNoCancelBox (const juce::String& title, const juce::String& question, const juce::String& yes,
                                              const juce::String& no, const juce::String& cancel)
{
    if (! canShowSynchronously())
        return -1;

    // As JUCE's own Yes/No/Cancel box: the first letters of yes and no (when they differ) and Escape
    // for cancel, which closing the box answers too.
    const juce::KeyPress yesKey ((int) juce::CharacterFunctions::toLowerCase (yes[0]), 0, 0);
    juce::KeyPress noKey ((int) juce::CharacterFunctions::toLowerCase (no[0]), 0, 0);

    // One shortcut can't press two buttons: for "Yes" and "Yep" both keys would be y, so the
    // second button goes without.
    if (noKey == yesKey)
        noKey = juce::KeyPress();

    juce::AlertWindow window (title, question, juce::MessageBoxIconType::WarningIcon);

    if (yes.isNotEmpty())
        window.addButton (yes, 1, yesKey);

    if (no.isNotEmpty())
        window.addButton (no, 2, noKey);

    if (cancel.isNotEmpty())
        window.addButton (cancel, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Declared after the window, so it ends before the window is destroyed.
    const zek::ModalLoopScope modalLoop;
    return window.runModalLoop();
}

int FloxExecutionContext::showTextBox (const juce::String& title, const juce::String& question, juce::String& name)
{
    if (! canShowSynchronously())
        return -1;

    juce::AlertWindow window (title, question, juce::MessageBoxIconType::QuestionIcon);
    window.addTextEditor ("name", name, {}, false);
    window.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    const zek::ModalLoopScope modalLoop;

    // name is written only after OK, so a canceled box leaves the caller's proposal as it was.
    if (window.runModalLoop() == 0)
        return 0;

    name = window.getTextEditorContents ("name");
    return 1;
}

int FloxExecutionContext::showLibraryBox (const juce::StringArray& names, int& chosen)
{
    if (! canShowSynchronously())
        return -1;

    juce::AlertWindow window ("Choose a preset library", "What preset library should we save that preset in?",
                              juce::MessageBoxIconType::QuestionIcon);
    window.addComboBox ("Library", names, {});
    window.addButton ("OK", 1);

    const zek::ModalLoopScope modalLoop;

    if (window.runModalLoop() == 0)
        return 0;

    auto* combo = window.getComboBoxComponent ("Library");
    chosen = combo != nullptr ? combo->getSelectedItemIndex() : -1;
    return 1;
}

//==============================================================================
FloxExecutionContext::SuppressionScope::SuppressionScope (FloxExecutionContext& c)
    : context (c)
{
    // With nested scopes the inner one finds the flag set, keeps setHere false and leaves the
    // clearing to the outer one, so boxes stay suppressed until the outermost scope ends.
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
