/*
 * Holds what numeric values share: conversion between doubles and text, look-up of ranges and
 * other attributes, conversion of a number into other kinds of object, and evaluation of typed
 * arithmetic. Limits come from attributes of the declaration and the class; they feed isBounded,
 * constrain and getNormalizedPosition, which assignTo combines to map a value onto the target's
 * range or choices. The expression evaluator keeps its operands as text and goes through
 * readLeadingDouble and doubleToText for each operation, so it follows the same number format as
 * the rest.
 */
#include "Zek/Atomic/Number.h"

#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/StringWithChoices.h"
#include "Zek/Core/CompilerHints.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>

namespace zek
{

//==============================================================================
// Number texts. std::to_chars and std::from_chars never look at the C library's locale, so a number
// written under a locale with a decimal comma still reads back everywhere.

juce::String doubleToText (double x, int significantDigits)
{
    char buffer[64];
    // The digit count decides between exact and readable text: 0.1 gives "0.1" with 15 digits and
    // "0.10000000000000001" with 17, which is enough to read back the same double.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x, std::chars_format::general,
                                       juce::jlimit (1, 17, significantDigits));
    jassert (result.ec == std::errc());
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String doubleToFixedText (double x, int decimals)
{
    decimals = juce::jlimit (0, 17, decimals);

    // The fixed form of a huge double has hundreds of digits.
    char buffer[400];
    // The longest finite result has a sign, 309 digits, a point and 17 decimals, 328 characters in
    // all, so it fits the buffer.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x, std::chars_format::fixed, decimals);

    if (result.ec != std::errc())
        return doubleToText (x, 17);

    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

namespace
{
    bool isDigit (char c) noexcept      { return c >= '0' && c <= '9'; }

    /** The length of the decimal number at the start of s (digits, point, exponent), or 0. */
    size_t scanDecimalNumber (const char* s, size_t length, size_t& mantissaLength)
    {
        // Accepts "5", "5." and ".5", but not a lone point. mantissaLength is written only when a
        // number was found, and the sign is left to the caller.
        size_t i = 0;
        bool digits = false;

        while (i < length && isDigit (s[i])) { ++i; digits = true; }

        if (i < length && s[i] == '.')
        {
            ++i;
            while (i < length && isDigit (s[i])) { ++i; digits = true; }
        }

        if (! digits)
            return 0;

        mantissaLength = i;

        if (i < length && (s[i] == 'e' || s[i] == 'E'))
        {
            auto j = i + 1;

            if (j < length && (s[j] == '+' || s[j] == '-'))
                ++j;

            // An exponent counts only when a digit follows: "2e3" has length 3, while in "2em"
            // just the "2" is taken and the rest is left as trailing text.
            if (j < length && isDigit (s[j]))
            {
                while (j < length && isDigit (s[j]))
                    ++j;

                i = j;
            }
        }

        return i;
    }
}

double readLeadingDouble (const juce::String& text)
{
    // The pointer refers to the characters inside text and is used only while text is alive.
    const auto utf8 = text.toRawUTF8();
    const auto total = std::strlen (utf8);
    size_t start = 0;

    while (start < total && (utf8[start] == ' ' || utf8[start] == '\t' || utf8[start] == '\r' || utf8[start] == '\n'))
        ++start;

    bool negative = false;

    // The sign is taken off by hand because std::from_chars does not accept a leading plus; a
    // minus is applied to the result at the end.
    if (start < total && (utf8[start] == '+' || utf8[start] == '-'))
        negative = utf8[start++] == '-';

    size_t mantissaLength = 0;
    const auto length = scanDecimalNumber (utf8 + start, total - start, mantissaLength);

    // Text that does not start with a number, the empty text included, gives 0.
    if (length == 0)
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars (utf8 + start, utf8 + start + length, value, std::chars_format::general);

    // On this error std::from_chars leaves value untouched, so the choice between infinity and 0
    // has to be made from the text itself.
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the range of a double: an overflow when the leading digit sits at a positive power of
        // ten, an underflow otherwise (out of range only happens hundreds of decades away from 0).
        const auto* mantissa = utf8 + start;
        // Both positions start at the end of the mantissa, which stands for "no point" and "no
        // non-zero digit".
        size_t point = mantissaLength, firstNonZero = mantissaLength;

        for (size_t i = 0; i < mantissaLength; ++i)
        {
            if (mantissa[i] == '.')
                point = i;
            else if (mantissa[i] != '0' && firstNonZero == mantissaLength)
                firstNonZero = i;
        }

        const auto exponent = length > mantissaLength ? readLeadingInteger (juce::String (mantissa + mantissaLength + 1, length - mantissaLength - 1)) : 0;
        // The power of ten of the first non-zero digit within the mantissa: 2 for "123", 0 for
        // "1.5" and -3 for "0.001".
        const auto leading = firstNonZero < point ? (juce::int64) (point - firstNonZero) - 1
                                                  : -(juce::int64) (firstNonZero - point);
        // "1e400" gives 400 + 0 and so infinity; "0.001e-400" gives -400 - 3 and so 0. The
        // exponent is limited first because readLeadingInteger may return a 64-bit limit, and
        // adding to that could overflow.
        const auto magnitude = juce::jlimit ((juce::int64) -1000000, (juce::int64) 1000000, exponent) + leading;
        value = (firstNonZero < mantissaLength && magnitude > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (result.ec != std::errc())
    {
        return 0.0;
    }

    return negative ? -value : value;
}

// Reads an optional sign and the digits after it, stopping at the first other character: "12ab"
// gives 12. Blanks are not skipped, so " 5" gives 0. Values beyond 64 bits saturate.
juce::int64 readLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';

    constexpr auto limit = std::numeric_limits<juce::uint64>::max() / 10;
    juce::uint64 magnitude = 0;
    bool saturated = false;

    while (*p >= '0' && *p <= '9')
    {
        const auto digit = (juce::uint64) (p.getAndAdvance() - '0');

        // The first test keeps magnitude * 10 from wrapping, and the second covers the added
        // digit. After saturation the remaining digits are still consumed, but the flag alone
        // decides the result.
        if (magnitude > limit || magnitude * 10 > std::numeric_limits<juce::uint64>::max() - digit)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }

    constexpr auto maxPositive = (juce::uint64) std::numeric_limits<juce::int64>::max();

    // A magnitude of exactly 2^63 also takes the saturated branch, which returns the right value
    // and avoids a cast that does not fit.
    if (negative)
        return (saturated || magnitude > maxPositive) ? std::numeric_limits<juce::int64>::min()
                                                      : -(juce::int64) magnitude;

    return (saturated || magnitude > maxPositive) ? std::numeric_limits<juce::int64>::max()
                                                  : (juce::int64) magnitude;
}

double roundToWholeNumber (double x)
{
    // NaN, the infinities and very large values come back unchanged, so limits such as
    // lowestDouble and highestDouble survive.
    if (std::isnan (x) || std::abs (x) >= 4.5e15)
        return x;

    return std::round (x);
}

//==============================================================================
Class* Number::getNumberClass() const
{
    // The class is a cache computed on first use; reading it does not change the value.
    return const_cast<Number*> (this)->getClass();
}

const juce::String& Number::minimumAttributeName()
{
    // Built once and returned by reference, so that frequent range look-ups do not construct a
    // String each time.
    static const juce::String name ("minimum");
    return name;
}

const juce::String& Number::maximumAttributeName()
{
    static const juce::String name ("maximum");
    return name;
}

StatePtr Number::getAttributeState (const juce::String& name) const
{
    if (auto* cls = getNumberClass())
        return cls->getAttributeState (getDeclaration(), name);

    return {};
}

// Reads a State as a number; a null State or one of another type, such as a string, yields the
// default instead of an error.
double Number::numericValueOf (const State* state, double defaultValue) noexcept
{
    if (state == nullptr)
        return defaultValue;

    // A declaration may write a limit as an integer ("minimum = 0") or a real ("minimum = 0.0").
    switch (state->getType())
    {
        case State::Type::integer:  return (double) state->getInteger();
        case State::Type::real:     return state->getReal();
        default:                    return defaultValue;
    }
}

double Number::getNumericAttribute (const juce::String& name, double defaultValue) const
{
    // Read in place: taking a reference to the State would cost two atomic operations each time.
    auto* cls = getNumberClass();
    return numericValueOf (cls != nullptr ? cls->findAttributeState (getDeclaration(), name) : nullptr, defaultValue);
}

// Returns the minimum and maximum States, from this object's cache when possible. Both are null
// when the object has no class.
Number::RangeStates Number::findRangeStates() const
{
    auto* cls = getNumberClass();

    if (cls == nullptr)
        return {};

    const auto* declaration = getDeclaration();
    const auto generation = AttributesHost::getGeneration();

    // The cached pair is valid only for the same class, the same declaration and the same
    // attribute generation; a difference in one of them forces a new look-up.
    if (rangeLookup.generation == generation && rangeLookup.cls == cls && rangeLookup.declaration == declaration)
        return rangeLookup.states;

    return lookUpRangeStates (*cls, declaration, generation);
}

ZEK_NOINLINE Number::RangeStates Number::lookUpRangeStates (Class& cls, const VariableDeclaration* declaration, juce::uint64 generation) const
{
    const RangeStates states { cls.findAttributeState (declaration, minimumAttributeName()),
                               cls.findAttributeState (declaration, maximumAttributeName()) };

    // An object flagged as a default instance is not written to here; it repeats the look-up on
    // each call.
    if (! hasFlag (defaultInstance))
        rangeLookup = { &cls, declaration, generation, states };

    return states;
}

// An attribute that exists but is not a boolean State counts as absent.
bool Number::getBooleanAttribute (const juce::String& name, bool defaultValue) const
{
    const auto state = getAttributeState (name);
    return state != nullptr && state->getType() == State::Type::boolean ? state->getBoolean() : defaultValue;
}

//==============================================================================
bool Number::isBounded() const
{
    // Both ends must be set: a number with a minimum of 0 and no maximum is unbounded.
    return getMinimum() != lowestDouble && getMaximum() != highestDouble;
}

double Number::getDefaultStep() const
{
    // A thousandth of the range, 0.1 for 0 to 100; 0 when there is no complete range to divide.
    return isBounded() ? (getMaximum() - getMinimum()) / 1000.0 : 0.0;
}

double Number::getIncrement (double magnitude, double& factor) const
{
    factor = 10.0;

    if (! (magnitude > 0.0))
    {
        factor = 1.0;
        return 0.0;
    }

    // Picks the nearest power of ten on a logarithmic scale: 30 gives 10 and 40 gives 100. The
    // result is then forced into the number's own range.
    return constrain (std::pow (10.0, std::round (std::log10 (magnitude))));
}

juce::String Number::getUnit() const
{
    const auto state = getAttributeState ("unit");
    return state != nullptr && state->getType() == State::Type::string ? state->getString() : juce::String();
}

double Number::constrain (double value) const
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();

    // A NaN stays a NaN: clamping would turn it into one of the limits.
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

bool Number::parseText (const juce::String& text, juce::String& message)
{
    // The context writes to message, and reading the text and loading the State both use it, so
    // either step can report there.
    ToStringExecutionContext context (message);
    const auto state = State::readFromText (context, text, "string");

    if (state == nullptr)
        return false;

    return loadObjectFromState (*this, context, state, getSpace() != nullptr);
}

//==============================================================================
double Number::getNormalizedPosition() const
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();

    // An empty or reversed range has no positions; returning here also avoids a division by zero.
    if (! (maximum > minimum))
        return 0.0;

    // The width of a range from the lowest to the highest double overflows to infinity.
    const auto position = (getValueAsDouble() - minimum) / (maximum - minimum);
    // In a range of 0 to 100, 25 gives 0.25. A NaN, from the value itself or from dividing
    // infinity by infinity, becomes 0.
    return std::isnan (position) ? 0.0 : juce::jlimit (0.0, 1.0, position);
}

double Number::getDefaultSmallValue() const
{
    const auto minimum = getMinimum();
    // The attribute comes first, then the minimum if there is one, then 0; getDefaultLargeValue
    // does the same with the maximum and 1.
    return getNumericAttribute ("defaultSmallValue", minimum != lowestDouble ? minimum : 0.0);
}

double Number::getDefaultLargeValue() const
{
    const auto maximum = getMaximum();
    return getNumericAttribute ("defaultLargeValue", maximum != highestDouble ? maximum : 1.0);
}

void Number::setConstrainedValue (double value)
{
    // Applies the range before storing; setValueFromDouble on its own does not consult it.
    setValueFromDouble (constrain (value));
}

std::unique_ptr<Number> Number::createWithValue (Class& cls, double value)
{
    std::unique_ptr<Object> object (cls.createObject (nullptr));
    // A class whose objects are not numbers gives null, and the object just created is deleted
    // with its pointer.
    auto* number = dynamic_cast<Number*> (object.get());

    if (number == nullptr)
        return {};

    object.release();
    std::unique_ptr<Number> result (number);
    result->setConstrainedValue (value);
    return result;
}

//==============================================================================
namespace
{
    bool classInheritsFrom (Class* cls, Class* base)
    {
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    /** The index of a choice for a number at normalized position p (bounded) or holding value
        (unbounded), among count choices. */
    int choiceIndexFor (bool bounded, double position, double value, int count)
    {
        jassert (count > 0);
        const auto maxIndex = (double) (count - 1);
        // A bounded number divides its range into equal parts: with 3 choices, position 0.5 gives
        // 1.5 and so index 1. An unbounded one is used as the index itself, so 1.9 gives 1 and 7
        // is limited to 2.
        const auto x = bounded ? position * (double) count : juce::jlimit (0.0, maxIndex, value);

        // The conversion of a NaN or of a negative value to an unsigned index gives no meaningful
        // index; both are read as the first choice.
        if (! (x >= 0.0))
            return 0;

        // Position 1.0 gives x equal to count, one past the end; the limit brings it back to the
        // last choice.
        return (int) juce::jmin (x, maxIndex);
    }
}

bool Number::isConvertibleTo (Object& target)
{
    auto* targetClass = target.getClass();

    // Accepts the kinds of target that assignTo handles itself, so the two must change together.
    // Boolean and StringWithChoices have to match exactly, while classes derived from Number or
    // Enumeration are accepted too.
    if (targetClass != nullptr && (targetClass == getClass()
                                    || targetClass == BooleanClass::getInstance()
                                    || targetClass == StringWithChoicesClass::getInstance()
                                    || classInheritsFrom (targetClass, NumberClass::getInstance())
                                    || classInheritsFrom (targetClass, EnumerationClass::getInstance())))
        return true;

    return Object::isConvertibleTo (target);
}

// Tries the targets in the order number, boolean, list of choices, enumeration, and leaves the
// rest to Object. Each branch tests the C++ type as well as the class, because it needs the type's
// methods and the class's meaning.
bool Number::assignTo (Object& target) const
{
    auto* targetClass = target.getClass();
    auto* sourceClass = getNumberClass();

    // Each bound is a look-up of the declaration and of an attribute: the position (which reads both)
    // is only worked out on the paths that use it.
    const auto position = [this] { return getNormalizedPosition(); };

    // A target of this very type is a number without asking the cast, which costs more than the
    // rest of a plain copy.
    auto* number = typeid (target) == typeid (*this) ? static_cast<Number*> (&target) : dynamic_cast<Number*> (&target);

    if (number != nullptr && targetClass != nullptr
        && (targetClass == sourceClass || classInheritsFrom (targetClass, NumberClass::getInstance())))
    {
        // The source's range only matters to a bounded target or an angle: an unbounded number
        // takes the value through its constrain whatever range the source has.
        const auto targetBounded = number->isBounded();
        // An unbounded angle still needs the source's range, because a bounded source is spread
        // over a turn from -pi to pi: position 0.5 gives 0 and 0.75 gives pi / 2.
        const auto bounded = (targetBounded || targetClass == AngleClass::getInstance()) && isBounded();

        if (bounded && targetBounded)
        {
            const auto minimum = number->getMinimum();
            const auto maximum = number->getMaximum();
            const auto sourceMinimum = getMinimum();
            const auto sourceMaximum = getMaximum();

            // Equal ranges copy the value directly, sparing it the rounding errors of a trip
            // through the position. Otherwise it is rescaled: 127 from a range of 0 to 127 becomes
            // 255 in a range of 0 to 255.
            if (minimum == sourceMinimum && maximum == sourceMaximum)
                number->setValueFromDouble (number->constrain (getValueAsDouble()));
            else
                number->setValueFromDouble (number->constrain (minimum + position() * (maximum - minimum)));
        }
        else if (bounded && targetClass == AngleClass::getInstance() && dynamic_cast<Angle*> (&target) != nullptr)
        {
            // The range maps onto one turn centred on 0.
            static_cast<Angle&> (target).Real::setValue ((2.0 * position() - 1.0) * juce::MathConstants<double>::pi, Notify::yes);
        }
        else
        {
            // Without two ranges to map between, the value itself is passed on, limited only by
            // the target's range.
            number->setValueFromDouble (number->constrain (getValueAsDouble()));
        }

        return true;
    }

    const auto bounded = isBounded();

    if (auto* boolean = dynamic_cast<Boolean*> (&target); boolean != nullptr && targetClass == BooleanClass::getInstance())
    {
        const auto value = getValueAsDouble();
        // A bounded number is true from the middle of its range upwards, so 50 in 0 to 100 is
        // true; an unbounded one is true when it is not 0.
        boolean->setValue (bounded ? position() >= 0.5 : value != 0.0, Notify::yes);
        return true;
    }

    if (auto* choices = dynamic_cast<StringWithChoices*> (&target);
        choices != nullptr && targetClass == StringWithChoicesClass::getInstance())
    {
        const auto& list = choices->getChoiceList();

        // choiceIndexFor needs at least one choice, so an empty list is handled separately and
        // clears the text.
        if (list.isEmpty())
            choices->setValue ({}, Notify::yes);
        else
            choices->setValue (list[choiceIndexFor (bounded, bounded ? position() : 0.0, getValueAsDouble(), list.size())], Notify::yes);

        return true;
    }

    if (auto* enumeration = dynamic_cast<Enumeration*> (&target);
        enumeration != nullptr && classInheritsFrom (targetClass, EnumerationClass::getInstance()))
    {
        if (auto* enumerationClass = dynamic_cast<EnumerationClass*> (targetClass))
        {
            const auto count = enumerationClass->getNumElements();

            // An enumeration without elements keeps its current value, yet the assignment still
            // counts as handled.
            if (count > 0)
            {
                const auto index = choiceIndexFor (bounded, bounded ? position() : 0.0, getValueAsDouble(), count);
                // The index selects an element, but the element's value is stored; the two need
                // not be equal.
                enumeration->setValue (enumerationClass->getElementValue (index), Notify::yes);
            }
        }

        return true;
    }

    return Object::assignTo (target);
}

//==============================================================================
NumberClass::NumberClass()
    : CppClassOf ({ "Object", true, { { "learnable", "true" } } })
{
}

//==============================================================================
namespace
{
    bool isOperator (juce::juce_wchar c) noexcept       { return c == '+' || c == '-' || c == '*' || c == '/'; }
    bool isNumberChar (juce::juce_wchar c) noexcept     { return (c >= '0' && c <= '9') || c == '.'; }

    // Nesting of parentheses is evaluated by recursion; a typed text cannot need more than this, and a
    // pasted one must not exhaust the stack.
    constexpr int maxParenthesisDepth = 200;

    juce::String applyOperator (const juce::String& left, juce::juce_wchar op, const juce::String& right)
    {
        // Operands are texts, either typed or produced by an earlier operation, and are converted
        // afresh here.
        const auto a = readLeadingDouble (left);
        const auto b = readLeadingDouble (right);
        double result = 0.0;

        switch (op)
        {
            case '*': result = a * b; break;
            case '/': result = a / b; break;
            case '+': result = a + b; break;
            default:  result = a - b; break;
        }

        // Fifteen significant digits keep whole numbers whole ("1000000", not "1e+06") and give back
        // what the user meant for sums of decimals (0.1 + 0.2 gives "0.3").
        return doubleToText (result, 15);
    }

    /** Folds the operators of one precedence level, left to right. */
    void reduce (juce::StringArray& tokens, juce::juce_wchar first, juce::juce_wchar second)
    {
        // Tokens alternate between operands at even positions and operators at odd ones, so k
        // starts at 1 and moves in steps of two.
        int k = 1;

        while (k + 1 < tokens.size())
        {
            const auto op = tokens[k][0];

            if (op == first || op == second)
            {
                // The result replaces the left operand, and the operator and right operand are
                // removed. The next operator then sits at k, so k stays put and 8/4/2 is computed
                // as (8/4)/2 = 1.
                tokens.set (k - 1, applyOperator (tokens[k - 1], op, tokens[k + 1]));
                tokens.removeRange (k, 2);
            }
            else
            {
                k += 2;
            }
        }
    }

    using Text = std::u32string;

    juce::String toString (const Text& text)
    {
        juce::String result;
        // A code point takes at most four bytes in UTF-8; the extra byte is for the terminator.
        result.preallocateBytes (text.size() * 4 + 1);

        for (auto c : text)
            result << juce::String::charToString ((juce::juce_wchar) c);

        return result;
    }

    juce::String charText (char32_t c)
    {
        return juce::String::charToString ((juce::juce_wchar) c);
    }

    // The text is held as code points: indexing a UTF-8 string is not constant-time, and a long pasted
    // text must not make the evaluation quadratic in each scan.
    juce::String evaluate (const Text& s, juce::String& error, int depth)
    {
        // The outermost text has depth 0, so 200 nested levels are evaluated and the next one is
        // refused. A non-empty error is the sign of failure; the returned text is then empty.
        if (depth > maxParenthesisDepth)
        {
            error = "too many nested parentheses";
            return {};
        }

        juce::StringArray tokens;
        // current is the operand being collected, and rest is the text after the expression, such
        // as a unit. afterGroup records that current came from parentheses and may not be extended
        // by digits.
        juce::String current, rest;
        bool afterGroup = false;
        const auto length = s.size();

        for (size_t i = 0; i < length; ++i)
        {
            const auto c = (juce::juce_wchar) s[i];

            if (isOperator (c))
            {
                // A plus or minus is a sign when no operand has begun and a digit or point
                // follows: "3*-2" is split into 3, * and -2. Before a parenthesis it is not a
                // sign, so "-(5)" is an error.
                if (current.isEmpty() && (c == '-' || c == '+') && i + 1 < length && isNumberChar ((juce::juce_wchar) s[i + 1]))
                {
                    current << charText (c);
                }
                else if (current.isEmpty())
                {
                    error = "unexcepted operator '" + charText (c) + "'";
                    return {};
                }
                else
                {
                    // The operator ends the current operand; adding both together keeps the
                    // alternation that reduce relies on.
                    tokens.add (current);
                    tokens.add (charText (c));
                    current.clear();
                    afterGroup = false;
                }
            }
            else if (isNumberChar (c))
            {
                if (c == '.' && current.containsChar ('.'))
                    return toString (s);   // a version number or an address: passed through as typed

                // Digits right after a closing parenthesis, as in "(2)3", are refused rather than
                // appended to the group's result.
                if (afterGroup)
                {
                    error = "unexcepted token '" + charText (c) + "'";
                    return {};
                }

                current << charText (c);
            }
            else if (c == '(' && current.isEmpty())
            {
                int nesting = 0;
                size_t closing = Text::npos;

                for (auto j = i + 1; j < length; ++j)
                {
                    // Finds the matching parenthesis by counting inner pairs. In "(1+(2*3))" the
                    // inner opening raises nesting to 1, the first closing lowers it to 0, and the
                    // second closing, met at 0, is the match.
                    if (s[j] == '(')
                        ++nesting;
                    else if (s[j] == ')' && nesting-- == 0)
                    {
                        closing = j;
                        break;
                    }
                }

                if (closing == Text::npos)
                {
                    error = "missing closing parenthesis";
                    return {};
                }

                const auto inner = evaluate (s.substr (i + 1, closing - i - 1), error, depth + 1);

                // This test relies on error being empty when the evaluation starts, which
                // evaluateArithmeticExpression ensures.
                if (error.isNotEmpty())
                    return {};

                // The group's result becomes the current operand, as if it had been typed as a
                // number.
                current = inner;
                afterGroup = true;
                // The loop's own increment then moves past the closing parenthesis.
                i = closing;
            }
            else
            {
                // Other text may follow an operand or begin the whole input, but not follow an
                // operator: "3+x" is an error, while "abc" comes back unchanged.
                if (i != 0 && current.isEmpty())
                {
                    error = "unexcepted token '" + charText (c) + "'";
                    return {};
                }

                // Everything from here on is kept unevaluated and appended to the result: "2*3dB"
                // gives "6dB". An opening parenthesis after an operand also lands here.
                rest = toString (s.substr (i));
                break;
            }
        }

        // The last operand is added even when empty, so there is at least one token and tokens[0]
        // exists. A single operand is never converted, so "007" stays "007".
        tokens.add (current);
        // Multiplication and division are folded first to give them precedence: 2+3*4 becomes 2+12
        // and then 14.
        reduce (tokens, '*', '/');
        reduce (tokens, '+', '-');
        return tokens[0] + rest;
    }
}

juce::String evaluateArithmeticExpression (const juce::String& text, juce::String& error)
{
    error.clear();
    Text codePoints;

    // Blanks and tabs are dropped throughout, also inside numbers and in trailing text: "1 2 + 3"
    // is evaluated as 12+3, and "5 Hz" returns as "5Hz".
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c != ' ' && c != '\t')
            codePoints.push_back ((char32_t) c);

    return evaluate (codePoints, error, 0);
}

} // namespace zek
