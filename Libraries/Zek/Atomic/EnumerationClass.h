#pragma once

#include "Zek/Core/Class.h"

#include <map>

namespace zek
{

class Enumeration;

//==============================================================================
/** One element of an enumeration: its name (what State and toString use), an alternative name that
    look-ups by name also accept, its value, and display captions keyed by language tag ("us-en"). */
struct EnumerationElement
{
    juce::String name;
    juce::String alternativeName;
    juce::int32 value = 0;
    std::map<juce::String, juce::String> labels;
};

//==============================================================================
/**
    The meta-class of an enumeration type: it owns the ordered element list and does every conversion
    between values, element names, captions and texts. Declared enumerations derive from it (usually
    through EnumerationClassOf) and fill the list in their constructor, once; it never changes
    afterwards and is read without locks.

    The class registered as "Enumeration" is the plain class: it has no elements, its values are plain
    numbers, and the operations below recognise it by identity. An index of -1 means no element.
*/
class EnumerationClass : public Class
{
public:
    EnumerationClass();
    ~EnumerationClass() override;

    /** The plain class "Enumeration" (null before its library registers it and after it is removed). */
    static EnumerationClass* getInstance() noexcept;
    /** Makes the plain class and makes it the one getInstance() returns until it is deleted. */
    static std::unique_ptr<EnumerationClass> createPlainClass();
    bool isPlainClass() const noexcept;

    /** The plain class: "Object" itself. Declared classes: "Enumeration". */
    Class* getBaseClass() override;
    /** A new Enumeration of this class holding 0. */
    Object* createInstance() override;

    //==============================================================================
    /** Reserves room for count elements (constructors of declared classes, before adding them). */
    void reserveElements (int count);
    /** Appends an element. Only while the meta-class is being built. */
    void addElement (const juce::String& name, const juce::String& alternativeName, juce::int32 value,
                     const std::map<juce::String, juce::String>& labels = {});

    int getNumElements() const noexcept                     { return (int) elements.size(); }
    /** The element at index (0 <= index < getNumElements()). */
    const EnumerationElement& getElement (int index) const;

    /** The first element whose name, else alternative name, equals text trimmed of white space
        (exact, case-sensitive); -1 for an empty text or no match. */
    int findElementByName (const juce::String& text) const;
    /** The first element with that value, or -1. */
    int findElementByValue (juce::int32 value) const;
    /** The first element whose caption for the language equals caption exactly, or -1. */
    int findElementByLabel (const juce::String& caption, const juce::String& language) const;

    /** The caption of the element for the language, else its friendly name. */
    juce::String getElementLabel (int index, const juce::String& language) const;
    /** The element's name as capitalised words: applicationRunning gives "Application Running". */
    juce::String getElementFriendlyName (int index) const;
    /** The element's name; for the plain class, the index in decimal. */
    juce::String elementToString (int index) const;
    /** The element's value; for the plain class, the index itself. */
    juce::int32 getElementValue (int index) const;

    /** Fills indices with the elements sharing at least one bit with value, in reverse declaration
        order, and returns the index of the (last) zero-valued element, or -1. */
    int collectFlagElements (juce::int64 value, std::vector<int>& indices) const;
    /** The OR of all element values when the class declares "bitFlags"; 0 otherwise. */
    juce::uint32 getFlagsMask() const;
    /** Plain class: always. Bit flags: no bit outside the mask. Otherwise: an element has the value. */
    bool isValidValue (juce::int32 value) const;

    /** An operation giving the text of an element: elementToString or getElementFriendlyName. */
    using ElementText = juce::String (EnumerationClass::*) (int) const;
    /** The text of a flag set: the texts of its elements joined by " | " (b | a), else the zero
        element's text, else the value in decimal read as unsigned. */
    juce::String bitFlagsToText (juce::int64 value, ElementText elementText) const;

private:
    std::vector<EnumerationElement> elements;
    static std::atomic<EnumerationClass*> plainInstance;
};

//==============================================================================
/**
    The meta-class of a declared enumeration type ValueType (a subclass of zek::Enumeration whose
    default constructor passes SelfType::getInstance() and its default value, or zek::Enumeration
    itself for a type without a compiled class of its own). The derived constructor
    adds the elements; class attributes ("bitFlags", "friendlyName"...) are State texts.
    SelfType::getInstance() is null before its library registers it and after its library removes it.
*/
template <class ValueType, class SelfType>
class EnumerationClassOf : public EnumerationClass
{
public:
    /** Class attributes as (name, State text) pairs. */
    using AttributeTexts = std::vector<std::pair<juce::String, juce::String>>;

    EnumerationClassOf() : EnumerationClassOf (AttributeTexts()) {}

    explicit EnumerationClassOf (AttributeTexts classAttributes)
        : attributes (std::move (classAttributes))
    {
        instance.store (this);
    }

    ~EnumerationClassOf() override
    {
        EnumerationClassOf* self = this;
        instance.compare_exchange_strong (self, nullptr);
    }

    static SelfType* getInstance() noexcept     { return static_cast<SelfType*> (instance.load()); }

    bool isAbstract() const override            { return false; }
    Class* getBaseClass() override              { return resolveClassExpression ("Enumeration"); }
    /** A new value holding 0: of ValueType, or a plain Enumeration of this class. */
    Object* createInstance() override
    {
        if constexpr (std::is_same_v<ValueType, Enumeration>)
            return EnumerationClass::createInstance();
        else
            return new ValueType();
    }

    void declareAttributes (ExecutionContext& context) override
    {
        for (auto& a : attributes)
            declareAttribute (context, a.first, a.second);
    }

private:
    AttributeTexts attributes;
    static inline std::atomic<EnumerationClassOf*> instance { nullptr };
};

} // namespace zek
