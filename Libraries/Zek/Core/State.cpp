/*
 * Implements a reference-counted tree node that holds one typed value in a union, beside a uid and
 * a class expression. Type changes go through changeType, which ends the old value before it
 * builds the new one, so that the type tag and the live union member agree. StatePtr handles count
 * references in the atomic word that also carries the arena flags, and the last handle leads to
 * destroy. Copies share their children; StateUidRemapper clones a whole tree instead, collecting
 * the uids first and rewriting them in a second pass. Comparison and text output walk the tree and
 * read a null child as void.
 */
#include "Zek/Core/State.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/StateArena.h"
#include "Zek/Core/StateCodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace zek
{

//==============================================================================
StatePtr::StatePtr (State* s) noexcept : state (s)
{
    if (state != nullptr)
        state->incReferenceCount();
}

StatePtr::StatePtr (const StatePtr& other) noexcept : StatePtr (other.state) {}

StatePtr& StatePtr::operator= (const StatePtr& other) noexcept
{
    // Take the new reference first: other may be the last holder of a State that holds this handle.
    StatePtr copy (other);
    // The previous State leaves with copy and is released at the end of the scope, when this
    // handle already holds the new one.
    std::swap (state, copy.state);
    return *this;
}

// The old State moves into a local and is released last, after both handles have their final
// values, so a destructor that runs then never meets a half-assigned handle. Moving a handle onto
// itself changes nothing.
StatePtr& StatePtr::operator= (StatePtr&& other) noexcept
{
    if (this != &other)
    {
        StatePtr old (std::move (*this));
        state = other.state;
        other.state = nullptr;
    }

    return *this;
}

// Needs a non-null state, because decReferenceCount reads through the pointer without a check.
void StatePtr::release() noexcept
{
    State::decReferenceCount (state);
}

void State::incReferenceCount() noexcept
{
    referenceCount.fetch_add (1, std::memory_order_relaxed);
}

// fetch_sub answers the word before the subtraction, so a masked 1 means that this was the last
// reference. Without countMask the arena flags in the same word would keep the comparison from
// matching.
void State::decReferenceCount (State* state) noexcept
{
    // acq_rel: the thread that deletes the State must see every write made through other handles.
    if ((state->referenceCount.fetch_sub (1, std::memory_order_acq_rel) & countMask) == 1)
        destroy (state);
}

//==============================================================================
namespace
{
    // Out-of-range look-ups return references, so they need objects that outlive the call.
    const juce::String emptyText;
    const StatePtr emptyStatePtr;

    // Hashing: FNV-1a 64 over the little-endian bytes of each contribution, folded into the seed.
    juce::uint64 combine (juce::uint64 seed, const juce::uint8* bytes, size_t numBytes) noexcept
    {
        return codec::combineHash (seed, codec::fnv1a (bytes, numBytes));
    }

    juce::uint64 combine64 (juce::uint64 seed, juce::uint64 v) noexcept
    {
        // The bytes are taken by shifts, lowest first, so the result does not depend on the byte
        // order of the machine: 0x0102 gives 2, 1 and six zeros.
        juce::uint8 bytes[8];

        for (int i = 0; i < 8; ++i)
            bytes[i] = (juce::uint8) (v >> (8 * i));

        return combine (seed, bytes, 8);
    }

    // Hashes the address and not what it points to, so a result with a non-null pointer in it can
    // only be compared within one run of the process.
    juce::uint64 combinePointer (juce::uint64 seed, const void* p) noexcept
    {
        return combine64 (seed, (juce::uint64) reinterpret_cast<std::uintptr_t> (p));
    }

    // A null child or variable value stands for a fresh void State.
    const State& orVoid (const State* s) noexcept
    {
        static const State voidState;
        return s != nullptr ? *s : voidState;
    }

    //==============================================================================
    // Reals in the short form.
    double readDoubleClassic (const std::string& text)
    {
        std::istringstream in (text);
        in.imbue (std::locale::classic());
        double result = 0.0;
        in >> result;
        // A text that cannot be read gives NaN, whose bits match no finite number, so the
        // round-trip tests that use this function fail as they should.
        return in.fail() ? std::numeric_limits<double>::quiet_NaN() : result;
    }

    // Stricter than ==: it tells -0.0 from 0.0, so the sign of a zero has to survive the round
    // trip too.
    bool sameBits (double a, double b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    // The shortest text in the classic locale that reads back to exactly x, with one "." always
    // present (the reader only takes a token with a "." as a real) and an exponent where %g picks one.
    std::string shortestRoundTripText (double x)
    {
        std::string text;

        // Seventeen significant digits identify every double, so the loop ends with a text that
        // reads back exactly even when no shorter one does. One third needs sixteen digits.
        for (int precision = 1; precision <= 17; ++precision)
        {
            std::ostringstream out;
            out.imbue (std::locale::classic());
            out.precision (precision);
            out << x;
            text = out.str();

            if (sameBits (readDoubleClassic (text), x))
                break;
        }

        if (text.find ('.') == std::string::npos)
        {
            // The ".0" has to stand before the exponent to keep the text a number: "1e-20" becomes
            // "1.0e-20".
            const auto exponent = text.find ('e');

            if (exponent == std::string::npos)
                text += ".0";
            else
                text.insert (exponent, ".0");
        }

        return text;
    }

    juce::String realToShortText (double x)
    {
        // Neither NaN nor an infinity has a short form, so both are written as zero and do not
        // read back as themselves.
        if (std::isnan (x) || std::isinf (x))
            return "0.0";

        // The "oo" texts stand for the largest finite doubles, not for the infinities, which were
        // handled above.
        if (x == std::numeric_limits<double>::max())
            return "+oo";

        if (x == -std::numeric_limits<double>::max())
            return "-oo";

        // Fixed-point with 12 decimals, cut to 48 characters (what JUCE's String (double, 12) gives).
        std::ostringstream out;
        // The classic locale keeps "." as the decimal point and leaves out digit grouping,
        // whatever the global locale is.
        out.imbue (std::locale::classic());
        out.setf (std::ios_base::fixed, std::ios_base::floatfield);
        out.precision (12);
        out << x;
        auto text = out.str().substr (0, 48);

        // When the integer digits alone fill the 48 characters, the cut removes the point; it is
        // put back so that the text still reads as a real.
        if (text.find ('.') == std::string::npos)
            text += ".";

        // Twelve decimals lose digits of small or very precise values, and the cut loses integer
        // digits of values of 1e48 and above: such texts would load as another number.
        if (! sameBits (readDoubleClassic (text), x))
            text = shortestRoundTripText (x);

        return juce::String (text);
    }
}

//==============================================================================
static_assert (sizeof (void*) != 8 || sizeof (State) == 48, "a State node takes 48 bytes");
static_assert (std::is_same_v<juce::String::CharPointerType, juce::CharPointer_UTF8>,
               "getStringUTF8 hands out the bytes that a JUCE text keeps");

// Each of these constructors delegates to State() first, because the setters free the current
// value and so need a valid void State to start from.
State::State (bool b) : State()                             { setBoolean (b); }
State::State (juce::int64 i) : State()                      { setInteger (i); }
State::State (double x) : State()                           { setReal (x); }
State::State (const juce::String& text) : State()           { setString (text); }
// A null text becomes an empty string. Without this overload a literal would convert to bool and
// choose the boolean constructor.
State::State (const char* text) : State()                   { setString (juce::String::fromUTF8 (text != nullptr ? text : "")); }
State::State (const ClassExpression* expression) : State()  { setClassExpressionValue (expression); }
State::State (void* pointer) : State()                      { setNativePointer (pointer); }

State State::weakPointerTo (juce::uint64 targetUid)
{
    State s;
    s.setWeakPointer (targetUid);
    return s;
}

// The copy gets a reference count of its own and shares the children of other, so a change made
// inside a child shows through both States.
State::State (const State& other) : State()
{
    other.copyTo (*this);
}

State& State::operator= (const State& other)
{
    other.copyTo (*this);
    return *this;
}

// Allocates the block on first use. Until then rare is null, so code that only reads it has to
// test it first, as copyTo does.
State::RareFields& State::rareFields()
{
    if (rare == nullptr)
        rare = std::make_unique<RareFields>();

    return *rare;
}

State::~State()
{
    // A State must only die through its last StatePtr (or as a value that no handle ever held).
    jassert ((referenceCount.load() & countMask) == 0);
    // The union does not destroy its members by itself: without this call texts, child handles and
    // buffers would leak.
    freeValue();
}

void State::destroy (State* state) noexcept
{
    // The flag records where the memory came from. An arena node has its destructor called by hand
    // and its memory given back to the arena, since delete may only be used on what new allocated.
    // The destructor must run first, while the node is still intact.
    if ((state->referenceCount.load (std::memory_order_relaxed) & inArenaBit) != 0)
    {
        state->~State();
        StateArena::release (state);
    }
    else
    {
        delete state;
    }
}

//==============================================================================
juce::String State::getTypeName (Type t)
{
    switch (t)
    {
        case Type::voidType:         return "void";
        case Type::boolean:          return "boolean";
        case Type::integer:          return "integer";
        case Type::real:             return "real";
        case Type::string:           return "string";
        case Type::weakPointer:      return "weakPointer";
        case Type::ownedPointer:     return "ownedPointer";
        case Type::variables:        return "variables";
        case Type::classExpression:  return "classExpression";
        case Type::nativePointer:    return "nativePointer";
        case Type::buffer:           return "buffer";
    }

    return "unknown";
}

// Ends the life of the live union member and leaves a void State. The uid, the class expression,
// the rare fields and cachedClass are untouched; changeType takes care of the cache.
void State::freeValue() noexcept
{
    switch (type)
    {
        case Type::string:
            // A text in the arena goes with the arena.
            if (holdsTextInArena())
                referenceCount.fetch_and (~textInArenaBit, std::memory_order_relaxed);
            else
                value.string.~String();

            break;

        // Dropping a handle may destroy the child, and through it everything below that nothing
        // else holds.
        case Type::ownedPointer:    value.owned.~StatePtr(); break;
        case Type::variables:       value.variables.~StateVariableList(); break;
        case Type::buffer:          delete value.buffer; break;
        case Type::voidType:
        case Type::boolean:
        case Type::integer:
        case Type::real:
        case Type::weakPointer:
        case Type::classExpression:
        case Type::nativePointer:
        default:                    break;
    }

    // equals and hashInto read value.bits whole for several types, so no remains of the old value
    // may stay behind a pointer that is narrower than the bits.
    value.bits = 0;
    type = Type::voidType;
}

// Valid only while holdsTextInArena is true, since another union member is live otherwise. The
// text ends at its first zero byte.
juce::String State::makeTextFromArena() const
{
    return codec::makeText (value.arenaText, std::strlen (value.arenaText));
}

void State::replaceWithString (const juce::String& text)
{
    // Copied first: text may be this State's own.
    const auto copy = text;

    // Passing through void makes setType construct a new juce::String. With a text in the arena
    // the union holds only a character pointer, and assigning to value.string would treat that
    // pointer as a live String.
    if (type == Type::string)
        freeValue();

    setType (Type::string);
    value.string = copy;
}

// Leaves the State with an empty value of newType, which must differ from the current type. The
// caller fills in the value afterwards.
void State::changeType (Type newType)
{
    jassert (newType != type);

    // The cached class changes meaning with a class-expression value (see cachedClass).
    if ((newType == Type::classExpression) != (type == Type::classExpression))
        cachedClass = nullptr;

    // The old member has to end before the placement new below reuses its storage.
    freeValue();

    switch (newType)
    {
        case Type::string:          new (&value.string) juce::String(); break;
        case Type::ownedPointer:    new (&value.owned) StatePtr(); break;
        case Type::variables:       new (&value.variables) StateVariableList(); break;
        case Type::buffer:          value.buffer = new StateBuffer(); break;
        case Type::voidType:
        case Type::boolean:
        case Type::integer:
        case Type::real:
        case Type::weakPointer:
        case Type::classExpression:
        case Type::nativePointer:
        default:                    break;
    }

    // Set last: if building the new value throws, the State is still the void one that freeValue
    // left, and its destructor has nothing to free.
    type = newType;
}

// The assertion sees only a State that owns itself directly. Longer cycles are for the caller to
// avoid, as their reference counts would never reach 0.
void State::setOwnedState (const StatePtr& child)
{
    // A State that owns itself would never be released.
    jassert (child.get() != this);

    // child may be the handle stored in this very holder: copy it before the holder can change.
    const StatePtr keep (child);
    setType (Type::ownedPointer);
    value.owned = keep;
}

void State::setClassExpressionValue (const ClassExpression* expression)
{
    setType (Type::classExpression);
    value.expression = expression;
    // Needed even though changeType clears the cache: when the State already held a class
    // expression the type does not change, and the cache would still name the old class.
    cachedClass = nullptr;
}

void State::setClassExpressionValue (Class& cls)
{
    setClassExpressionValue (cls.getExpression());
    // Has to follow the call above, which clears the cache. With the class filled in,
    // getClassValue needs no look-up in the registry.
    cachedClass = &cls;
}

void State::setBuffer (const StateBuffer& buffer)
{
    // Copy first: buffer may belong to this State or to a State that this one is about to release.
    StateBuffer copy (buffer);
    setType (Type::buffer);
    value.buffer->swapWith (copy);
}

void State::setBuffer (juce::uint64 size, const void* data, bool copy)
{
    // Built before setType, because data may point into the value that setType frees.
    StateBuffer newBuffer (size, data, copy);
    setType (Type::buffer);
    // After the swap the previous contents sit in newBuffer and go with it.
    value.buffer->swapWith (newBuffer);
}

//==============================================================================

const juce::String& State::getEmptyText() noexcept                  { return emptyText; }
StatePtr State::getOwnedState() const                               { return type == Type::ownedPointer ? value.owned : StatePtr(); }

// On success errorText is left as it was. The value is printed to depth 2 to keep the message
// short: an integer 5 where a string is expected gives "Wrong type: expected string, found integer
// (in 5)".
bool State::checkType (Type expected, juce::String& errorText) const
{
    if (type == expected)
        return true;

    errorText = "Wrong type: expected " + getTypeName (expected) + ", found " + getTypeName (type)
              + " (in " + toShortString (2) + ")";
    return false;
}

//==============================================================================
const juce::String& State::getVariableName (int index) const
{
    // Callers stay below getNumVariables().
    jassert (juce::isPositiveAndBelow (index, getNumVariables()));
    // The reference points into the list, so adding or removing variables may invalidate it. A bad
    // index gets the shared empty text.
    return juce::isPositiveAndBelow (index, getNumVariables()) ? value.variables[(size_t) index].name : emptyText;
}

const StatePtr& State::getVariableValue (int index) const
{
    jassert (juce::isPositiveAndBelow (index, getNumVariables()));
    return juce::isPositiveAndBelow (index, getNumVariables()) ? value.variables[(size_t) index].value : emptyStatePtr;
}

// Returns an uncounted pointer: it stays valid only while this variable, or another handle, holds
// the State.
State* State::getVariableValuePointer (int index) const
{
    return getVariableValue (index).get();
}

// Searches from the front and compares case-sensitively. addVariable accepts a name that is
// already present, and then the first entry wins. A State of another type has no variables and
// gives -1.
int State::indexOfVariable (const juce::String& name) const
{
    if (type != Type::variables)
        return -1;

    const auto& list = value.variables;

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return (int) i;

    return -1;
}

// A null result has two meanings, no such variable or a variable without a value; indexOfVariable
// tells them apart.
StatePtr State::findVariableValue (const juce::String& name) const
{
    const auto index = indexOfVariable (name);
    return index >= 0 ? value.variables[(size_t) index].value : StatePtr();
}

State* State::findVariableValuePointer (const juce::String& name) const
{
    const auto index = indexOfVariable (name);
    return index >= 0 ? value.variables[(size_t) index].value.get() : nullptr;
}

void State::addVariable (const juce::String& name, const StatePtr& variableValue, bool atFront)
{
    jassert (variableValue.get() != this);  // a State that holds itself would never be released

    // Name and value are copied before setType, since both may be references into the value that a
    // change of type frees.
    Variable entry { name, variableValue };
    // A State of another type loses its value here and becomes an empty list; an existing list is
    // kept.
    setType (Type::variables);

    // Inserting at the front moves every existing variable up by one index.
    if (atFront)
        value.variables.insert (value.variables.begin(), std::move (entry));
    else
        value.variables.push_back (std::move (entry));
}

void State::addUnnamedVariable (const StatePtr& variableValue, bool atFront)
{
    // An empty name marks the entry as unnamed, and the short text then prints the value without
    // "name = ".
    addVariable ({}, variableValue, atFront);
}

// A null variableValue is allowed and reads as void. A bad index changes nothing.
void State::setVariableValue (int index, const StatePtr& variableValue)
{
    jassert (juce::isPositiveAndBelow (index, getNumVariables()));

    if (juce::isPositiveAndBelow (index, getNumVariables()))
        value.variables[(size_t) index].value = variableValue;
}

void State::setVariableName (int index, const juce::String& name)
{
    jassert (juce::isPositiveAndBelow (index, getNumVariables()));

    if (juce::isPositiveAndBelow (index, getNumVariables()))
        value.variables[(size_t) index].name = name;
}

// Later variables move down by one index: after removing 1 from a, b, c, the index 1 names c. A
// loop that removes while counting up has to allow for that.
void State::removeVariable (int index)
{
    jassert (juce::isPositiveAndBelow (index, getNumVariables()));

    if (juce::isPositiveAndBelow (index, getNumVariables()))
        value.variables.erase (value.variables.begin() + index);
}

StatePtr State::takeVariable (const juce::String& name)
{
    const auto index = indexOfVariable (name);

    if (index < 0)
        return {};

    // The handle is moved out before the entry is erased, so the State stays alive and passes to
    // the caller without a change of its count.
    auto result = std::move (value.variables[(size_t) index].value);
    value.variables.erase (value.variables.begin() + index);
    return result;
}

// Looks at this list only and not into the children. {a = void, b = 1} becomes {b = 1}.
void State::removeVoidVariables()
{
    if (type != Type::variables)
        return;

    auto& list = value.variables;
    list.erase (std::remove_if (list.begin(), list.end(),
                                [] (const Variable& v) { return v.value == nullptr || v.value->isVoid(); }),
                list.end());

    // A list with nothing left turns into a plain void State, so {a = void} ends as void, as does
    // a list that was empty from the start.
    if (list.empty())
        setVoid();
}

// More than a hint: a State of another type loses its value and becomes an empty list, even when n
// is 0. A negative n reserves nothing.
void State::reserveVariables (int n)
{
    setType (Type::variables);
    value.variables.reserve ((size_t) juce::jmax (0, n));
}

//==============================================================================
void State::setClassExpression (const ClassExpression* expression)
{
    classExpression = expression;

    // With a class-expression value the cache belongs to value.expression, which does not change
    // here, so it may stay.
    if (type != Type::classExpression)
        cachedClass = nullptr;
}

void State::setClass (Class& cls)
{
    classExpression = cls.getExpression();

    // The class is already known, so caching it spares getClass the look-up. Under a
    // class-expression value the cache is taken and must not be overwritten.
    if (type != Type::classExpression)
        cachedClass = &cls;
}

Class* State::getClass (juce::String* errorText)
{
    if (errorText != nullptr)
        errorText->clear();

    if (classExpression == nullptr)
    {
        if (errorText != nullptr)
            *errorText = "no class expression";

        return nullptr;
    }

    // A class-expression value keeps the class it names in the cache instead.
    const bool cached = type != Type::classExpression;

    // A failed look-up leaves the cache null, so the next call tries again and can succeed once
    // the class is registered. On a cache hit errorText stays empty.
    if (! cached || cachedClass == nullptr)
    {
        if (auto* registry = ClassRegistry::getInstance())
        {
            juce::String error;
            auto* resolved = registry->resolve (classExpression, error);

            if (errorText != nullptr)
                *errorText = error;

            if (! cached)
                return resolved;

            cachedClass = resolved;
        }
    }

    return cached ? cachedClass : nullptr;
}

const ClassExpression* State::getUpToDateClassExpression()
{
    // The table of old names is filled before the conversion below consults it.
    fillLegacyClassNames();

    if (classExpression == nullptr)
        return nullptr;

    return ClassExpression::applyLegacyNames (classExpression, this);
}

// The result is not cached: cachedClass holds what getClass found for the expression as stored,
// and a class found through a converted name would change the answer of getClass. Without an
// expression or a registry the result is null and errorText is empty.
Class* State::getClassWithLegacyNames (juce::String* errorText)
{
    if (errorText != nullptr)
        errorText->clear();

    const auto* expression = getUpToDateClassExpression();

    if (expression == nullptr)
        return nullptr;

    auto* registry = ClassRegistry::getInstance();

    if (registry == nullptr)
        return nullptr;

    juce::String error;
    auto* result = registry->resolve (expression, error);

    if (errorText != nullptr)
        *errorText = error;

    return result;
}

Class* State::getClassValue (bool applyLegacyNames)
{
    if (type != Type::classExpression || value.expression == nullptr)
        return nullptr;

    // A cached class is returned whatever applyLegacyNames says, so the first call that finds one
    // decides the answer until the value is replaced.
    if (cachedClass != nullptr)
        return cachedClass;

    // A value is not the class of the State it sits in, so no State is handed to the conversion; and
    // reading a value does not fill the table: only the fixed conversions apply before the first fill.
    const auto* expression = applyLegacyNames ? ClassExpression::applyLegacyNames (value.expression, nullptr)
                                              : value.expression;

    // A class that is not found stores null, which the test above does not take for a result, so
    // later calls look again.
    if (auto* registry = ClassRegistry::getInstance())
        cachedClass = registry->resolve (expression);

    return cachedClass;
}

// Accepts one class expression or a list of them. Entries of other types and classes that cannot
// be resolved are skipped, so positions in the result need not match the indices of the variables.
// Only direct entries count, not nested lists.
std::vector<Class*> State::getClassValues()
{
    std::vector<Class*> result;

    if (type == Type::classExpression)
    {
        if (auto* cls = getClassValue (true))
            result.push_back (cls);
    }
    else if (type == Type::variables)
    {
        for (auto& entry : value.variables)
            if (entry.value != nullptr && entry.value->getType() == Type::classExpression)
                if (auto* cls = entry.value->getClassValue (true))
                    result.push_back (cls);
    }

    return result;
}

//==============================================================================
void State::copyTo (State& target) const
{
    if (&target == this)
        return;

    // Copy the value aside first: target may hold (and be the last holder of) this State.
    const StatePtr keepAlive ((referenceCount.load() & countMask) > 0 ? const_cast<State*> (this) : nullptr);

    // Makes the union member that the cases below assign to live in target. keepAlive stays empty
    // when the count is 0, as for a local State: a temporary handle would raise the count to 1,
    // drop it again and destroy a State that no handle owns.
    target.setType (type);

    switch (type)
    {
        // A text in the arena is copied into a juce::String, so that target does not depend on the
        // life of that arena.
        case Type::string:          target.setString (holdsTextInArena() ? makeTextFromArena() : value.string); break;
        case Type::ownedPointer:    target.value.owned = value.owned; break;
        case Type::variables:       target.value.variables = value.variables; break;
        // Unlike the children, which both States share from now on, the buffer object is assigned
        // by value, as each State deletes its own.
        case Type::buffer:          *target.value.buffer = *value.buffer; break;
        case Type::voidType:
        case Type::boolean:
        case Type::integer:
        case Type::real:
        case Type::weakPointer:
        case Type::classExpression:
        case Type::nativePointer:
        default:                    target.value.bits = value.bits; break;
    }

    target.classExpression = classExpression;
    // The copy keeps the uid of its source; cloneState replaces it afterwards.
    target.uid = uid;
    if (rare != nullptr)
        target.rareFields() = *rare;
    else
        target.rare.reset();
    // Only a class-expression value passes its cache on. Any other copy starts without one and
    // getClass resolves the class again when asked.
    target.cachedClass = type == Type::classExpression ? cachedClass : nullptr;
}

bool State::equals (const State& other) const
{
    if (this == &other)
        return true;

    // The cheap differences are tested before the value. The number of changes takes no part in
    // the comparison.
    if (uid != other.uid || getVersion() != other.getVersion() || type != other.type
         || ! ClassExpression::equals (classExpression, other.classExpression))
        return false;

    switch (type)
    {
        case Type::string:
            // One side may keep its text in the arena and the other in a juce::String, so the
            // comparison goes through the UTF-8 bytes that both can give.
            if (holdsTextInArena() || other.holdsTextInArena())
                return std::strcmp (getStringUTF8(), other.getStringUTF8()) == 0;

            return value.string == other.value.string;

        case Type::ownedPointer:
            // Two handles on the same child are equal without a walk. A null child equals a fresh
            // void State, as orVoid stands in for it.
            return value.owned.get() == other.value.owned.get()
                || orVoid (value.owned.get()).equals (orVoid (other.value.owned.get()));

        case Type::variables:
        {
            // Entries are compared by position, so the order matters: {a = 1, b = 2} differs from
            // {b = 2, a = 1}.
            const auto& a = value.variables;
            const auto& b = other.value.variables;

            if (a.size() != b.size())
                return false;

            for (size_t i = 0; i < a.size(); ++i)
            {
                if (a[i].name != b[i].name)
                    return false;

                if (a[i].value.get() != b[i].value.get()
                     && ! orVoid (a[i].value.get()).equals (orVoid (b[i].value.get())))
                    return false;
            }

            return true;
        }

        case Type::buffer:
            return value.buffer->equals (*other.value.buffer);

        case Type::voidType:
            return true;

        case Type::boolean:
            return value.boolean == other.value.boolean;

        case Type::integer:
        case Type::real:
        case Type::weakPointer:
        case Type::classExpression:
        case Type::nativePointer:
        default:
            // Reals compare by their bits as well: 0.0 and -0.0 differ here, although hashInto
            // treats them alike, and a NaN equals another with the same bits.
            return value.bits == other.value.bits;
    }
}

juce::uint64 State::hash() const
{
    return hashInto (0);
}

// Each contribution is folded into the running seed, so order counts. The State excluded adds
// nothing, whether it is this State or one of its direct variables. Uid and version do not enter,
// though equals compares them.
juce::uint64 State::hashInto (juce::uint64 seed, const State* excluded) const
{
    if (this == excluded)
        return seed;

    seed = combinePointer (seed, classExpression);

    switch (type)
    {
        case Type::voidType:
        {
            // Void has no value to add, so a fixed mark makes its presence change the hash.
            const juce::uint8 bytes[4] = { 51, 0, 0, 0 };
            return combine (seed, bytes, 4);
        }

        case Type::boolean:
        {
            const juce::uint8 byte = value.boolean ? 1 : 0;
            return combine (seed, &byte, 1);
        }

        case Type::integer:
        case Type::weakPointer:
            // The type itself is not mixed in: an integer 5 and a weak pointer to uid 5 hash alike
            // if their class expressions match, and only equals tells them apart.
            return combine64 (seed, value.bits);

        case Type::real:
        {
            // -0.0 == 0.0, so both hash alike.
            const double x = value.real == 0.0 ? 0.0 : value.real;
            juce::uint64 bits;
            std::memcpy (&bits, &x, sizeof (bits));
            return combine64 (seed, bits);
        }

        case Type::string:
            // Converted first so that a text hashes the same wherever it is stored.
            if (holdsTextInArena())
                return combine64 (seed, (juce::uint64) makeTextFromArena().hashCode64());

            return combine64 (seed, (juce::uint64) value.string.hashCode64());

        case Type::ownedPointer:
            // Only the uid of the child enters, not its contents. A null child and a child without
            // a uid give the same hash.
            return combine64 (seed, value.owned.get() != nullptr ? value.owned->uid : 0);

        case Type::variables:
            for (const auto& entry : value.variables)
            {
                // Skips the name together with the value: without b, {a = 1, b = 2} hashes like {a
                // = 1} of the same class expression. The call below does not pass excluded on, so
                // deeper levels are hashed in full.
                if (excluded != nullptr && entry.value.get() == excluded)
                    continue;

                seed = combine64 (seed, (juce::uint64) entry.name.hashCode64());
                seed = orVoid (entry.value.get()).hashInto (seed);
            }

            return seed;

        case Type::classExpression:
        case Type::nativePointer:
            return combine64 (seed, value.bits);

        case Type::buffer:
        // The contents of a buffer add nothing, so States that differ only there share a hash and
        // need equals to be told apart.
        default:
            return seed;
    }
}

// Works in place on the children, so every other holder of a shared child sees its uid go too.
// Values that are weak pointers keep the uid they refer to.
void State::clearUids()
{
    uid = 0;

    if (type == Type::ownedPointer)
    {
        if (auto* child = value.owned.get())
            child->clearUids();
    }
    else if (type == Type::variables)
    {
        for (auto& entry : value.variables)
            if (entry.value != nullptr)
                entry.value->clearUids();
    }
}

// The remapper lives for this one call, so only references to States inside this tree are
// rewritten. A key of 0 leaves every uid as it is.
StatePtr State::cloneWithUidKey (const State& state, juce::uint64 key)
{
    StateUidRemapper remapper (key);
    return remapper.cloneWithNewUids (state);
}

//==============================================================================
namespace
{
    /** Appends the short text of state to out: the whole text is built in one growing buffer, so its
        cost follows its length (appending to a juce::String copies what it holds). */
    void appendShortText (const State& state, juce::uint64 depth, juce::MemoryOutputStream& out)
    {
        switch (state.getType())
        {
            case State::Type::ownedPointer:
                if (depth == 0)
                {
                    out << "=> ...";
                    return;
                }

                out << "=> ";
                appendShortText (orVoid (state.getOwnedStatePointer()), depth - 1, out);
                return;

            case State::Type::variables:
            {
                // depth counts the levels that may still be opened. With depth 1, {a = {b = 1}}
                // prints as "{a = {...}}": the outer list uses up the level and the inner one is
                // reached with 0.
                if (depth == 0)
                {
                    out << "{...}";
                    return;
                }

                out << "{";

                for (int i = 0; i < state.getNumVariables(); ++i)
                {
                    if (i > 0)
                        out << ", ";

                    const auto& name = state.getVariableName (i);

                    if (name.isNotEmpty())
                        out << name << " = ";

                    appendShortText (orVoid (state.getVariableValuePointer (i)), depth - 1, out);
                }

                out << "}";
                return;
            }

            default:
                // The remaining types do not nest, so depth plays no part, and toShortString does
                // not come back here for them.
                out << state.toShortString (0);
                return;
        }
    }
}

juce::String State::toShortString (juce::uint64 depth) const
{
    switch (type)
    {
        case Type::voidType:        return "void";
        case Type::boolean:         return value.boolean ? "true" : "false";
        case Type::integer:         return juce::String (value.integer);
        case Type::real:            return realToShortText (value.real);

        case Type::string:
            // Backslashes are doubled before quotes are escaped; in the other order the
            // backslashes added for the quotes would be doubled as well.
            return "\"" + getString().replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";

        case Type::weakPointer:
            // Uid 0 means no target. Other uids are printed in hexadecimal, so 255 gives "-> @ff".
            return value.uid == 0 ? juce::String ("-> nil")
                                  : "-> @" + juce::String::toHexString ((juce::int64) value.uid);

        case Type::ownedPointer:
        case Type::variables:
        {
            juce::MemoryOutputStream out;
            appendShortText (*this, depth, out);
            return out.toUTF8();
        }

        case Type::classExpression:
            // A class-expression value without an expression holds no class: it reads back as void.
            return value.expression != nullptr ? value.expression->toString() : juce::String ("void");

        case Type::nativePointer:
            return "0x" + juce::String::toHexString ((juce::int64) reinterpret_cast<std::uintptr_t> (value.pointer));

        case Type::buffer:
        // A buffer has no short text, so as a variable it shows nothing after the "=".
        default:
            return {};
    }
}

juce::String State::toString() const
{
    // The largest depth is out of reach for any real tree, so nothing is cut to "...".
    return toShortString (std::numeric_limits<juce::uint64>::max());
}

//==============================================================================
void StateUidRemapper::collectUids (const State& state)
{
    // Records only the uids of States in the tree. The target of a weak pointer is not added,
    // which is how remapUid recognises references that lead outside.
    if (state.uid != 0)
        collected.insert (state.uid);

    if (const auto* entries = state.getVariableEntries())
    {
        for (int i = 0; i < state.getNumVariables(); ++i)
            if (entries[i].value != nullptr)
                collectUids (*entries[i].value);
    }
    else if (auto* child = state.getOwnedStatePointer())
    {
        collectUids (*child);
    }
}

juce::uint64 StateUidRemapper::remapUid (juce::uint64 uid) const noexcept
{
    // References to States outside the cloned tree keep their uid and still find the original
    // object. With key 0xF0, a collected 0x12 becomes 0xE2, while a 0x34 that was not collected
    // stays 0x34.
    if (uid == 0 || collected.find (uid) == collected.end())
        return uid;

    return uid ^ key;
}

StatePtr StateUidRemapper::cloneState (const State& state) const
{
    // A shallow copy first (texts and buffers copied, children shared), whose uids and children are
    // then replaced.
    StatePtr result (new State());
    auto& clone = *result;
    state.copyTo (clone);
    // Replaces the uid that copyTo took over. No look-up is needed as in remapUid, since
    // cloneWithNewUids has collected every uid of the tree by now. The same key on both sides
    // keeps references and targets matched.
    clone.uid = state.uid != 0 ? (state.uid ^ key) : 0;
    clone.setNumChanges (-1);

    switch (state.getType())
    {
        case State::Type::weakPointer:
            clone.setWeakPointer (remapUid (state.getWeakPointer()));
            break;

        case State::Type::ownedPointer:
            // A null child stays null.
            if (auto* child = state.getOwnedStatePointer())
                clone.setOwnedState (cloneState (*child));
            break;

        case State::Type::variables:
        {
            // Names and order came with copyTo; only the values are replaced here. Until then the
            // clone shares the source's children, so they must be exchanged and not modified. Null
            // values stay null.
            const auto* entries = state.getVariableEntries();

            for (int i = 0; i < state.getNumVariables(); ++i)
                if (entries[i].value != nullptr)
                    clone.setVariableValue (i, cloneState (*entries[i].value));

            break;
        }

        case State::Type::voidType:
        case State::Type::boolean:
        case State::Type::integer:
        case State::Type::real:
        case State::Type::string:
        case State::Type::classExpression:
        case State::Type::nativePointer:
        case State::Type::buffer:
        default:
            break;
    }

    // A State reached by two paths in the source is cloned once for each, and both clones carry
    // the same new uid.
    return result;
}

StatePtr StateUidRemapper::cloneWithNewUids (const State& state)
{
    // The whole tree has to be collected before any cloning, because a weak pointer may refer to a
    // State that comes later in it and would otherwise keep the old uid. The set is not emptied
    // here, so a second tree cloned with the same remapper can refer to the first.
    collectUids (state);
    return cloneState (state);
}

} // namespace zek
