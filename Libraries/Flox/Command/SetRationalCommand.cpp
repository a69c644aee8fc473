/*
 * Writes a stored fraction into a Rational target and ticks itself while the two are equal as
 * numbers. value holds the fraction as numerator and denominator: its text is the fallback
 * caption, updateState compares its quotient and execute copies it over.
 */
#include "Flox/Command/SetRationalCommand.h"

#include "Zek/Core/Accessor.h"

#include <typeinfo>

namespace flox
{

namespace
{
    /** p / q in single precision, 0 for a zero denominator. */
    float singlePrecisionQuotient (const zek::Rational& rational)
    {
        const auto q = rational.q.getValue();
        // The zero test keeps the division defined; 3/0 and 0/5 thus both count as 0.
        return q == 0 ? 0.0f : (float) rational.p.getValue() / (float) q;
    }
}

SetRationalCommand::SetRationalCommand()
{
    value.setParent (this);
}

SetRationalCommand::SetRationalCommand (zek::Rational* initialTarget, juce::int32 numerator, juce::int32 denominator,
                                        const juce::String& initialName)
    : Command (initialTarget, initialName)
{
    value.setParent (this);

    // A class's variable accessors fit only its own compiled type: value stays a plain Rational
    // beside a target of a derived compiled type.
    if (initialTarget != nullptr && typeid (*initialTarget) == typeid (value))
        value.setClass (initialTarget->getClass());

    value.p.setValue (numerator, zek::Notify::no);
    value.q.setValue (denominator, zek::Notify::no);
    synchronizeTarget();
    updateState();
}

juce::String SetRationalCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : value.toString();
}

void SetRationalCommand::updateState()
{
    auto* target = getTypedTarget();
    // Quotients are compared, not the pairs: a target of 2/4 ticks an entry for 1/2, as both give
    // 0.5. Single precision also merges close values: 16777217/1 and 16777216/1 become the same
    // float.
    ticked.setValue (target != nullptr && singlePrecisionQuotient (*target) == singlePrecisionQuotient (value),
                     zek::Notify::yes);
}

void SetRationalCommand::execute (zek::ExecutionContext&)
{
    if (auto* target = getTypedTarget())
    {
        // Opened before the copy and closed on leaving the block, so the change falls inside it.
        const zek::TransactionScope transaction (getSetDescription (value), *target);
        value.copyTo (*target);
    }
}

SetRationalCommandClass::SetRationalCommandClass()
    : CppClassOf ({ "Command(Rational)", false, {},
                    { ZEK_VARIABLE (SetRationalCommand, value, "Rational", false) } })
{
}

} // namespace flox
