#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek
{

//==============================================================================
/**
    The outcome of an operation as a value: a success state (success, warning or error) and a
    message saying what went wrong. Long operations fill one through their execution context so
    that what they reported can be shown, saved and sent with the object they worked on.
    Its variables, in order: state (SuccessState), message (String).

    Like every object it is used by one thread at a time.
*/
class SuccessStatus : public Object
{
public:
    /** State success, empty message. */
    SuccessStatus();
    /** The given state (one of SuccessState's elements) and message. */
    SuccessStatus (int initialState, const juce::String& initialMessage);
    /** Not ok: an error with the message (even an empty one); ok with a message: a warning; ok
        without a message: a success with an empty message. */
    SuccessStatus (bool ok, const juce::String& initialMessage);

    bool isSuccess() const noexcept     { return state.getValue() == SuccessState::success; }
    bool isWarning() const noexcept     { return state.getValue() == SuccessState::warning; }
    bool isError() const noexcept       { return state.getValue() == SuccessState::error; }

    juce::int64 getState() const noexcept               { return state.getValue(); }
    const juce::String& getMessage() const noexcept     { return message.get(); }

    /** Nothing when both equal the current ones; otherwise sets the state, then the message, each
        signalling its own change. */
    void set (juce::int64 newState, const juce::String& newMessage);
    void setSuccess (const juce::String& newMessage)    { set (SuccessState::success, newMessage); }
    void setWarning (const juce::String& newMessage)    { set (SuccessState::warning, newMessage); }
    void setError (const juce::String& newMessage)      { set (SuccessState::error, newMessage); }

    //==============================================================================
    /** Gives a target without class this class, then sets it to this state and message. False for
        a target that is not a status. */
    bool copyTo (Object& target) const override;
    /** State and message both equal. */
    bool equals (const Object& other) const override;
    /** The state's element name ("warning"), then ": " and the message when there is one. */
    juce::String toString() const override;

    /** The outcome. */
    SuccessState state;
    /** What was reported; empty on success. */
    StringObject message;
};

/** Reports a status into a context: nothing for an empty message; otherwise information for a
    success, a warning for a warning and an error for an error, with the message as the text.
    (The context sits below the status in the module order, so this is a function of the status.) */
void reportStatus (ExecutionContext& context, const SuccessStatus& status);

/** The meta-class "SuccessStatus", friendly name "Object's errors and warnings". */
class SuccessStatusClass : public CppClassOf<SuccessStatus, SuccessStatusClass>
{
public:
    SuccessStatusClass();
};

} // namespace zek
