#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <atomic>

namespace flox
{

//==============================================================================
/**
    The execution context of the user interface: besides telling its views, it shows every error and
    warning reported to it in a message box, unless its message boxes are suppressed (then errors and
    warnings only reach the views), and asks its questions in dialog boxes. Questions are asked even
    while message boxes are suppressed: the suppression keeps reports from piling up boxes (as while
    the UI service loads its configuration), whereas a question needs its answer.

    Boxes are shown only where a user can see them: on the message thread of a program with a
    display, synchronously; a report from another thread shows its box later, on the message thread,
    as modally as any other; without a display nothing is shown. Questions from another thread get the base context's answer.
    Every box shown synchronously runs inside a modal-loop scope of the calling thread's service
    (zek::ModalLoopScope): meanwhile the service holds back its asynchronous triggers and its
    object spaces record no transactions.
*/
class FloxExecutionContext : public zek::ExecutionContext
{
public:
    FloxExecutionContext() = default;

    /** Sections entered here also title the boxes shown while they last (see getDialogTitle). */
    void enterSection (const juce::String& name) override;
    void leaveSection() override;

    void warning (const juce::String& text) override;
    /** Like a warning, except that an error about an object that could not be found by its uid
        (the text begins "Could not find object with uid") only reaches the views: such errors come
        in bursts from loaders and are no news to the user. */
    void error (const juce::String& text) override;

    bool askQuestion (const juce::String& question, const juce::String& answer,
                      const juce::String& otherAnswer, bool answerFirst) override;
    /** A Yes/No/Cancel box: true for Yes; canceled is set by Cancel or by closing the box. The
        views are told "Yes" or "No" and whether it was canceled. */
    bool askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts = {}) override;
    /** The same box with first, second and third as its buttons (an empty text offers no button;
        the box can always be closed): true for first; canceled is set by third or by closing the
        box. The views are told "Yes" for first, otherwise "No", and whether it was canceled. */
    bool ask (const juce::String& question, bool& canceled, const juce::String& first,
              const juce::String& second = {}, const juce::String& third = {}) override;

    /** Asks for a new name for text, keeping its extension (from its last ".") out of the user's
        reach: "Untitled.preset" answered "Mine" becomes "Mine.preset". An empty answer asks again;
        a canceled box leaves text alone and answers false. */
    bool askText (const juce::String& question, juce::String& text, const juce::StringArray& furtherTexts = {}) override;

    /** Asks in which of the named libraries a preset should be saved: the index of the chosen
        name, or -1 when the box was closed or there is no name to choose. Where no box can be
        shown (another thread, no display) the answer is the base context's, -1. */
    int choosePresetLibrary (const juce::StringArray& libraryNames) override;

    /** The title of every box but the preset-library one: the newest section entered and not left,
        unless there is none or it is "[userinterface]"; then the running program's name. */
    juce::String getDialogTitle() const;

    //==============================================================================
    bool areMessageBoxesSuppressed() const noexcept         { return suppressed.load(); }
    void setMessageBoxesSuppressed (bool shouldBeSuppressed) noexcept { suppressed.store (shouldBeSuppressed); }

    /** Suppresses the message boxes of a context for its lifetime: it sets the flag when it is not
        set, and clears it at its end only when it was the one that set it. */
    class SuppressionScope
    {
    public:
        explicit SuppressionScope (FloxExecutionContext& context);
        ~SuppressionScope();

        SuppressionScope (const SuppressionScope&) = delete;
        SuppressionScope& operator= (const SuppressionScope&) = delete;

    private:
        FloxExecutionContext& context;
        bool setHere = false;
    };

protected:
    // The boxes themselves. Derived contexts (tests) replace them; the message box is called only
    // when not suppressed; each box answers -1 when it could not show itself.

    /** Shows one report to the user (isError false: a warning). */
    virtual void showMessageBox (bool isError, const juce::String& title, const juce::String& text);
    /** Asks the user to choose between two answers: 1 for the first, 0 for the second, -1 when the
        box could not be shown. */
    virtual int showQuestionBox (const juce::String& title, const juce::String& question,
                                 const juce::String& first, const juce::String& second);
    /** Asks a Yes/No/Cancel question with these button texts (an empty one offers no button): 1
        for yes, 2 for no, 0 for cancel or a closed box, -1 when the box could not be shown. */
    virtual int showYesNoCancelBox (const juce::String& title, const juce::String& question, const juce::String& yes,
                                    const juce::String& no, const juce::String& cancel);
    /** Asks for a name, proposing name: 1 with name set to what was entered, 0 when canceled, -1
        when the box could not be shown. */
    virtual int showTextBox (const juce::String& title, const juce::String& question, juce::String& name);
    /** Offers the names in a list: 1 with chosen set to the selected index (-1 for none), 0 when
        closed, -1 when the box could not be shown. */
    virtual int showLibraryBox (const juce::StringArray& names, int& chosen);

private:
    std::atomic<bool> suppressed { false };
    juce::StringArray sectionNames;     // newest last; guarded by the report lock
};

/** The meta-class "FloxExecutionContext": no variables; creates a new context. */
class FloxExecutionContextClass : public zek::CppClassOf<FloxExecutionContext, FloxExecutionContextClass>
{
public:
    FloxExecutionContextClass() : CppClassOf ({ "ExecutionContext" }) {}
};

} // namespace flox
