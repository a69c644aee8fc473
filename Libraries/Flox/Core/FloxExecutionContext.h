#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <atomic>

namespace flox
{

//==============================================================================
/**
    The execution context of the user interface: besides telling its views, it shows every error and
    warning reported to it in a message box, and asks its questions in dialog boxes, unless its
    message boxes are suppressed (then it reports like any context and answers questions as the base
    context does, negatively).

    Boxes are shown only where a user can see them: on the message thread of a program with a
    display, synchronously; a report from another thread shows its box later, on the message thread;
    without a display nothing is shown. Questions from another thread get the base context's answer.
    Every box shown synchronously runs inside a modal-loop scope of the calling thread's service
    (zek::ModalLoopScope): meanwhile the service holds back its asynchronous triggers and its
    object spaces record no transactions.
*/
class FloxExecutionContext : public zek::ExecutionContext
{
public:
    FloxExecutionContext() = default;

    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;

    bool askQuestion (const juce::String& question, const juce::String& answer,
                      const juce::String& otherAnswer, bool answerFirst) override;
    bool askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts = {}) override;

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
    /** Shows one report to the user (isError false: a warning). Called only when not suppressed. */
    virtual void showMessageBox (bool isError, const juce::String& text);
    /** Asks the user to choose between two answers: 1 for the first, 0 for the second, -1 when the
        box was dismissed or could not be shown. Called only when not suppressed. */
    virtual int showQuestionBox (const juce::String& question, const juce::String& first, const juce::String& second);

private:
    std::atomic<bool> suppressed { false };
};

/** The meta-class "FloxExecutionContext": no variables; creates a new context. */
class FloxExecutionContextClass : public zek::CppClassOf<FloxExecutionContext, FloxExecutionContextClass>
{
public:
    FloxExecutionContextClass() : CppClassOf ({ "ExecutionContext" }) {}
};

} // namespace flox
