/*
 * Walks the first count components of one or two objects through getComponent() and leaves the
 * copying, comparing or printing to each component's own class. The last two functions turn a
 * single numeric component into a double and back, and accept null.
 */
#include "Graphics/Type/VectorComponents.h"

namespace graphics
{

namespace
{
    // getComponent() is not const (it hands out a component to write into); reading through it
    // changes nothing.
    zek::Object& mutableVector (const zek::Object& o) noexcept    { return const_cast<zek::Object&> (o); }
}

bool copyVectorComponents (const zek::Object& source, zek::Object& target, int count)
{
    if (&source == &target)
        return true;

    bool ok = true;

    for (int i = 0; i < count; ++i)
    {
        auto* from = mutableVector (source).getComponent (i);
        auto* to = target.getComponent (i);

        // A missing component makes the result false, but the loop goes on, so later components
        // are still copied.
        if (from == nullptr || to == nullptr)
        {
            ok = false;
            continue;
        }

        // copyTo stands left of && so that it runs even after an earlier failure.
        ok = from->copyTo (*to) && ok;
    }

    return ok;
}

bool vectorComponentsEqual (const zek::Object& a, const zek::Object& b, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto* mine = mutableVector (a).getComponent (i);
        auto* theirs = mutableVector (b).getComponent (i);

        if (mine == nullptr || theirs == nullptr)
        {
            // Two missing components count as equal, one missing against one present does not.
            if (mine != theirs)
                return false;

            continue;
        }

        if (! mine->equals (*theirs))
            return false;
    }

    return true;
}

juce::String joinVectorComponentTexts (const zek::Object& vector, int count, const juce::String& separator)
{
    juce::String text;

    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text << separator;

        // A missing component adds no text but keeps its separator: with "," and the middle one of
        // three missing, "1,,3".
        if (auto* component = mutableVector (vector).getComponent (i))
            text << component->toString();
    }

    return text;
}

double getVectorComponentValue (const zek::Object* component) noexcept
{
    if (auto* number = dynamic_cast<const zek::Number*> (component))
        return number->getValueAsDouble();

    return 0.0;
}

void setVectorComponentValue (zek::Object* component, double value)
{
    if (auto* real = dynamic_cast<zek::Real*> (component))
        real->setValue (value, zek::Notify::yes);
    else if (auto* number = dynamic_cast<zek::Number*> (component))
        number->setValueFromDouble (value);
}

} // namespace graphics
