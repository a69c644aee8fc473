#include "Zek/Atomic/StringObject.h"

namespace zek
{

void StringObject::set (const juce::String& newValue, Notify notify)
{
    // Texts compare exactly: a change of letter case is a change.
    if (value == newValue)
        return;

    value = newValue;

    if (notify == Notify::yes)
        changed();
}

bool StringObject::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    if (auto* text = dynamic_cast<StringObject*> (&target))
    {
        text->set (value);
        return true;
    }

    return false;
}

} // namespace zek
