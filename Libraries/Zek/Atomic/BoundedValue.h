#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <type_traits>

namespace zek
{

//==============================================================================
/**
    What the values that carry their bound with them share (BoundedPositiveInteger, BoundedMemorySize):
    the value lies in [0, bound - 1], or is 0 when the bound is 0; the State is { value = n, bound = b };
    the typed text is "value bound"; in a comparison a bound of 0 matches any bound.

    Each class keeps what differs between them: the type of its value and how a value is limited to a
    bound (a static Bounded::limitToBound (Count, juce::uint64)), how a token of text is read, and its
    name in reports. Count is the type a value from outside is taken as: juce::int64 for a signed value,
    whose negative saved values are refused; juce::uint64 for a count, whose counts from 2^63 on are
    saved as negative integers. ValueClass is the unbounded class whose getValue() equals compares.

    Bounded names this template a friend: it works on the value (held by its base) and on the bound.
*/
template <class Bounded, class ValueClass, typename Count>
struct BoundedValue
{
    /** Stores a new bound, moving the value to bound - 1 when it is not below it; one changed(). */
    static void setBound (Bounded& object, juce::uint64 newBound)
    {
        if (object.bound == newBound)
            return;

        object.bound = newBound;

        // A value of 0 or below is below every bound but 0.
        if (newBound == 0)
            object.value = 0;
        else if (object.value > 0 && (juce::uint64) object.value >= newBound)
            object.value = Bounded::limitToBound ((Count) newBound - 1, newBound);

        object.changed();
    }

    /** Stores both (the value limited to the new bound); one changed() when either differs from what
        was asked. A value that had to be limited signals even when the limit is the value already held,
        so that an editor showing the refused input shows the stored value again. */
    static void setValueAndBound (Bounded& object, Count newValue, juce::uint64 newBound)
    {
        if (newValue == (Count) object.value && newBound == object.bound)
            return;

        object.value = Bounded::limitToBound (newValue, newBound);
        object.bound = newBound;
        object.changed();
    }

    /** Two blank-separated tokens, value and bound, each read by readToken (const juce::String&). */
    template <typename ReadToken>
    static bool parseText (Bounded& object, const juce::String& text, juce::String& message, ReadToken&& readToken)
    {
        juce::StringArray tokens;

        // Every blank separates: two neighbouring blanks give an empty token, which reads as 0.
        if (text.isNotEmpty())
            tokens.addTokens (text, " ", {});

        if (tokens.size() < 2)
        {
            message = "Not enough tokens";
            return false;
        }

        setValueAndBound (object, (Count) readToken (tokens[0]), (juce::uint64) readToken (tokens[1]));
        return true;
    }

    /** Copies value and bound with one changed() into a target of the same class (true at once for the
        source itself). False, with nothing done, for a target of another class: the caller hands that
        one to its base. */
    static bool copyToSameClass (const Bounded& source, Object& target)
    {
        if (&target == &source)
            return true;

        auto* other = dynamic_cast<Bounded*> (&target);

        if (other == nullptr)
            return false;

        copyClassToSameType (source, target);

        if (other->value != source.value || other->bound != source.bound)
        {
            other->value = source.value;
            other->bound = source.bound;
            other->changed();
        }

        return true;
    }

    /** Values equal, and bounds equal or either of them 0 (an unbounded value has no bound to differ). */
    static bool equals (const Bounded& object, const Object& other)
    {
        auto* unbounded = dynamic_cast<const ValueClass*> (&other);

        if (unbounded == nullptr || unbounded->getValue() != object.value)
            return false;

        auto* bounded = dynamic_cast<const Bounded*> (&other);
        return bounded == nullptr || bounded->bound == object.bound || bounded->bound == 0 || object.bound == 0;
    }

    static void exportTo (const Bounded& object, ObjectExporter& exporter)
    {
        exporter.writeIntegerVariable ("value", (juce::int64) object.value);
        exporter.writeIntegerVariable ("bound", (juce::int64) object.bound);
    }

    /** { value = n, bound = b }; a value not below a non-zero bound is the error "value is too large"
        that changes nothing. className names the class in the warnings and the error. */
    static bool load (Bounded& object, ObjectImporter& importer, const juce::String& className)
    {
        // Only a variables node (or nothing) describes a bounded value; anything else is reported.
        if (importer.getStateType() != State::Type::voidType && ! importer.checkType (State::Type::variables))
            return false;

        juce::int64 savedValue = 0, savedBound = 0;
        bool ok = true;

        for (int i = 0; i < importer.getNumVariables(); ++i)
        {
            const auto name = importer.getVariableName (i);
            ObjectImporter::VariableScope scope (importer, i);

            if (name == "value")
                ok = importer.readInteger (savedValue) && ok;
            else if (name == "bound")
                ok = importer.readInteger (savedBound) && ok;
            else
                importer.sendUnknownVariableWarning (className, name);
        }

        // Compared as what they are: an unsigned count must not slip below a bound by the sign it was
        // saved with, and a signed value below 0 is never below a bound.
        const auto newValue = (Count) savedValue;
        const auto newBound = (juce::uint64) savedBound;

        if (isBelow (newValue, newBound) || (newValue == 0 && newBound == 0))
        {
            setValueAndBound (object, newValue, newBound);
            return ok;
        }

        importer.reportError (className + "::load", "value is too large");
        return false;
    }

private:
    static bool isBelow (Count v, juce::uint64 bound) noexcept
    {
        if constexpr (std::is_signed_v<Count>)
            if (v < 0)
                return false;

        return (juce::uint64) v < bound;
    }
};

} // namespace zek
