#include "Zek/Core/AttributesHost.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"

namespace zek
{

namespace
{
    // A missing State reads as void, as everywhere in the State tree.
    State::Type typeOf (const StatePtr& state) noexcept
    {
        return state != nullptr ? state->getType() : State::Type::voidType;
    }

    const StatePtr& emptyState() noexcept
    {
        static const StatePtr empty;
        return empty;
    }
}

//==============================================================================
// Starts above 0, so that a look-up remembered as "generation 0" is never current.
std::atomic<juce::uint64> AttributesHost::generation { 1 };

// A new list may sit where a destroyed one was: making one advances the generation too, so that a
// reader keyed on its address never takes the old list's States for its own.
AttributesHost::AttributesHost() noexcept                          { advanceGeneration(); }
AttributesHost::AttributesHost (const AttributesHost& other) : attributes (other.attributes)  { advanceGeneration(); }
AttributesHost::~AttributesHost()                                   { advanceGeneration(); }

AttributesHost& AttributesHost::operator= (const AttributesHost& other)
{
    attributes = other.attributes;
    advanceGeneration();
    return *this;
}

void AttributesHost::clearAttributes()
{
    attributes.clear();
    advanceGeneration();
}

StatePtr& AttributesHost::getOrAddAttribute (const juce::String& name)
{
    // The caller may replace the State through the slot it gets back: that counts as a change.
    advanceGeneration();

    for (auto& entry : attributes)
        if (entry.name == name)
            return entry.value;

    attributes.push_back ({ name, {} });
    return attributes.back().value;
}

void AttributesHost::setAttribute (const juce::String& name, const StatePtr& state)
{
    getOrAddAttribute (name) = state;
    advanceGeneration();
}

int AttributesHost::indexOfAttribute (const juce::String& name) const
{
    // Most entries differ from the name in their first byte: that test is inline, and only names
    // that pass it are compared whole.
    const auto first = *name.toRawUTF8();

    for (size_t i = 0; i < attributes.size(); ++i)
        if (*attributes[i].name.toRawUTF8() == first && attributes[i].name == name)
            return (int) i;

    return -1;
}

StatePtr AttributesHost::getAttribute (const juce::String& name) const
{
    const auto index = indexOfAttribute (name);
    return index >= 0 ? attributes[(size_t) index].value : StatePtr();
}

const StatePtr& AttributesHost::getAttributeAt (int index) const
{
    // The caller asked for an attribute outside 0 .. getNumAttributes() - 1.
    jassert (index >= 0 && index < getNumAttributes());

    if (index < 0 || index >= getNumAttributes())
        return emptyState();

    return attributes[(size_t) index].value;
}

const juce::String& AttributesHost::getAttributeNameAt (int index) const
{
    // The caller asked for an attribute outside 0 .. getNumAttributes() - 1.
    jassert (index >= 0 && index < getNumAttributes());

    static const juce::String noName;

    if (index < 0 || index >= getNumAttributes())
        return noName;

    return attributes[(size_t) index].name;
}

//==============================================================================
// The typed getters never convert: an integer attribute asked for as a real answers the default,
// so that a declaration written with the wrong literal shows up instead of being silently accepted.
bool AttributesHost::getBooleanAttribute (const juce::String& name, bool defaultValue) const
{
    const auto state = getAttribute (name);
    return typeOf (state) == State::Type::boolean ? state->getBoolean() : defaultValue;
}

juce::int64 AttributesHost::getIntegerAttribute (const juce::String& name, juce::int64 defaultValue) const
{
    const auto state = getAttribute (name);
    return typeOf (state) == State::Type::integer ? state->getInteger() : defaultValue;
}

double AttributesHost::getRealAttribute (const juce::String& name, double defaultValue) const
{
    const auto state = getAttribute (name);
    return typeOf (state) == State::Type::real ? state->getReal() : defaultValue;
}

juce::String AttributesHost::getStringAttribute (const juce::String& name, const juce::String& defaultValue) const
{
    const auto state = getAttribute (name);
    return typeOf (state) == State::Type::string ? state->getString() : defaultValue;
}

Class* AttributesHost::getClassAttribute (const juce::String& name, Class* defaultValue) const
{
    const auto state = getAttribute (name);

    if (typeOf (state) != State::Type::classExpression)
        return defaultValue;

    // Resolved through the registry rather than the State's own class cache: attribute States are
    // shared by every thread that reads the class, and the registry is the place that is locked.
    auto* registry = ClassRegistry::getInstance();
    auto* expression = state->getClassExpressionValue();

    if (registry == nullptr || expression == nullptr)
        return defaultValue;

    if (auto* cls = registry->resolve (expression))
        return cls;

    return defaultValue;
}

//==============================================================================
void AttributesHost::mergeAttributes (const AttributesHost& other)
{
    // By index: merging a list into itself appends nothing, so the size cannot change under us,
    // and a copy of other's entries is not needed.
    for (size_t i = 0; i < other.attributes.size(); ++i)
    {
        const auto entry = other.attributes[i];
        setAttribute (entry.name, entry.value);
    }
}

void AttributesHost::removeAttribute (const juce::String& name)
{
    const auto index = indexOfAttribute (name);

    if (index >= 0)
    {
        attributes.erase (attributes.begin() + index);
        advanceGeneration();
    }
}

juce::StringArray AttributesHost::collectAttributeNames (State::Type type, const juce::String& prefix) const
{
    juce::StringArray names;

    for (auto& entry : attributes)
        if (typeOf (entry.value) == type && (prefix.isEmpty() || entry.name.startsWith (prefix)))
            names.add (entry.name);

    return names;
}

//==============================================================================
VariableDeclaration::VariableDeclaration (Class* cls, const juce::String& variableName, bool isReadOnly,
                                          const AttributesHost& declaredAttributes)
    : AttributesHost (declaredAttributes),
      declaredClass (cls),
      name (variableName),
      readOnly (isReadOnly)
{
}

juce::String VariableDeclaration::getFriendlyName() const
{
    const auto friendly = getStringAttribute ("friendlyName", {});
    return friendly.isNotEmpty() ? friendly : makeFriendlyName (name, true);
}

//==============================================================================
juce::String makeFriendlyName (const juce::String& identifier, bool capitalise)
{
    using CF = juce::CharacterFunctions;

    // Split where a lower-case letter meets a capital or a digit; runs of capitals (HTTP) stay whole.
    juce::StringArray words;
    juce::String word;
    juce::juce_wchar previous = 0;

    for (auto p = identifier.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (previous != 0 && CF::isLowerCase (previous) && (CF::isUpperCase (c) || CF::isDigit (c)))
        {
            words.add (word);
            word.clear();
        }

        word += juce::String::charToString (c);
        previous = c;
    }

    if (word.isNotEmpty())
        words.add (word);

    const bool severalWords = words.size() >= 2;

    for (auto& w : words)
    {
        const auto first = w[0];
        juce::juce_wchar replacement = first;

        if (! capitalise)
        {
            if (CF::isUpperCase (first))
                replacement = CF::toLowerCase (first);
        }
        else if (severalWords && (w.equalsIgnoreCase ("in") || w.equalsIgnoreCase ("of")))
        {
            replacement = CF::toLowerCase (first);
        }
        else if (CF::isLowerCase (first))
        {
            replacement = CF::toUpperCase (first);
        }

        if (replacement != first)
            w = juce::String::charToString (replacement) + w.substring (1);
    }

    return words.joinIntoString (" ");
}

} // namespace zek
