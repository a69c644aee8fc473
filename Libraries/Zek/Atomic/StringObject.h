#pragma once

#include "Zek/Core/Object.h"

namespace zek
{

/** Whether a setter signals changed(). */
enum class Notify { no, yes };

//==============================================================================
/** A reflected text value. */
class StringObject : public Object
{
public:
    StringObject() = default;
    explicit StringObject (const juce::String& initialValue) : value (initialValue) {}

    const juce::String& get() const noexcept    { return value; }
    /** Stores the text and, when it differs and notify is yes, signals changed(). */
    void set (const juce::String& newValue, Notify notify = Notify::yes);

    bool copyTo (Object& target) const override;

private:
    juce::String value;
};

} // namespace zek
