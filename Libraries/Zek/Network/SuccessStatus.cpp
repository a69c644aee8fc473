/*
 * Holds a result as a state plus a message, and turns it into text or a context report. The
 * constructors first attach both variables to the status as their parent, then fill them without
 * notification. Later changes made through set(), including those of copyTo(), are signalled and
 * skipped when nothing differs.
 */
#include "Zek/Network/SuccessStatus.h"

namespace zek
{

SuccessStatus::SuccessStatus()
    : state (SuccessState::success)
{
    state.setParent (this);
    message.setParent (this);
}

SuccessStatus::SuccessStatus (int initialState, const juce::String& initialMessage)
    : SuccessStatus()
{
    state.setValue (initialState, Notify::no);
    message.setValue (initialMessage, Notify::no);
}

// The text decides between the two good outcomes: (true, "") gives success, (true, "file skipped")
// a warning, (false, "") an error.
SuccessStatus::SuccessStatus (bool ok, const juce::String& initialMessage)
    : SuccessStatus (! ok ? (int) SuccessState::error
                          : (initialMessage.isNotEmpty() ? (int) SuccessState::warning
                                                         : (int) SuccessState::success),
                     initialMessage)
{
}

void SuccessStatus::set (juce::int64 newState, const juce::String& newMessage)
{
    if (state.getValue() == newState && message.get() == newMessage)
        return;

    // The message is replaced only after this call, so code reacting to the state's signal still
    // reads the old text.
    state.setValue (newState, Notify::yes);
    message.setValue (newMessage, Notify::yes);
}

bool SuccessStatus::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    // Tested before anything is written, so a refused target stays unchanged.
    auto* other = dynamic_cast<SuccessStatus*> (&target);

    if (other == nullptr)
        return false;

    copyClassTo (target);
    other->set (state.getValue(), message.get());
    return true;
}

bool SuccessStatus::equals (const Object& other) const
{
    auto* status = dynamic_cast<const SuccessStatus*> (&other);
    return status != nullptr
        && status->state.getValue() == state.getValue()
        && status->message.get() == message.get();
}

juce::String SuccessStatus::toString() const
{
    auto text = state.toString();

    if (message.get().isNotEmpty())
        text << ": " << message.get();

    return text;
}

// The empty text is tested before the state, so a status built as (false, "") is an error yet
// reports nothing.
void reportStatus (ExecutionContext& context, const SuccessStatus& status)
{
    const auto& text = status.getMessage();

    if (text.isEmpty())
        return;

    if (status.isError())
        context.error (text);
    else if (status.isWarning())
        context.warning (text);
    else
        context.information (text);
}

SuccessStatusClass::SuccessStatusClass()
    : CppClassOf ({ "Object", false,
                    { { "friendlyName", "\"Object's errors and warnings\"" } },
                    { ZEK_VARIABLE (SuccessStatus, state, "SuccessState", false),
                      ZEK_VARIABLE (SuccessStatus, message, "String", false) } })
{
}

} // namespace zek
