/*
 * Checks how enumeration values become stored and shown texts, are found by name, load from and
 * save to a State, and signal their changes. The larger tests run a table of cases through one
 * loop, building each value from a class that classNamed() fetches by name. The expected texts and
 * numbers depend on the elements of the AtomicTest classes, so a change to an element's name,
 * value, order or caption has to be followed here. Error reports are caught by giving a
 * ToStringExecutionContext a string to write into.
 */
#include "AtomicTestSupport.h"

#include "Zek/Atomic/EnumerationClassGenerator.h"

#include <clocale>

namespace zek::atomictest
{
namespace
{

using AtomicEnumerationTest = AtomicModelTest;

using test::parse;

// A missing class is recorded as a failure and replaced by an empty one, so that the calling test
// goes on instead of dereferencing null. The replacement is static because a reference to it is
// handed out.
EnumerationClass& classNamed (const juce::String& name)
{
    auto* cls = dynamic_cast<EnumerationClass*> (findClass (name));
    EXPECT_NE (cls, nullptr) << name;
    static EnumerationClass none;
    return cls != nullptr ? *cls : none;
}

// 4294967297 as a whole, but 1 in its low 32 bits: it tells code that looks at 32 bits from code
// that compares all 64.
constexpr juce::int64 highBitsAndOne = (juce::int64 (1) << 32) | 1;

//==============================================================================
TEST_F (AtomicEnumerationTest, SingleValuedTexts)
{
    struct Case
    {
        juce::int64 value;
        const char* stored;
        const char* shown;
        bool valid;
    };

    // A value without an element is stored as its digits, read as an unsigned 64-bit number: -1
    // becomes 2^64 - 1. Validity follows the low 32 bits, as the stored text does, so the last
    // case is valid although no element has that full value.
    const Case cases[] =
    {
        { 0,              "horizontal",           "Horizontal layout",                   true },    // a caption
        { 1,              "vertical",             "Vertical",                            true },    // the friendly name
        { 7,              "7",                    "Invalid value 7",                     false },
        { -1,             "18446744073709551615", "Invalid value 18446744073709551615",  false },
        { highBitsAndOne, "vertical",             "Vertical",                            true },    // low 32 bits
    };

    for (auto& c : cases)
    {
        AtomicTestOrientation value (c.value);
        EXPECT_EQ (value.toString(), c.stored) << c.value;
        EXPECT_EQ (value.getElementName(), c.shown) << c.value;
        EXPECT_EQ (value.isValid(), c.valid) << c.value;
    }

    // The stored text ignores the high bits; equality does not.
    EXPECT_FALSE (AtomicTestOrientation (highBitsAndOne).equals (AtomicTestOrientation (1)));
    EXPECT_TRUE (AtomicTestOrientation (1).equals (AtomicTestOrientation (1)));
}

TEST_F (AtomicEnumerationTest, FlagSetTexts)
{
    struct Case
    {
        const char* className;
        juce::int64 value;
        const char* stored;
        const char* shown;
    };

    // Matching elements are listed from the last to the first, so 3 gives "b | a". In
    // AtomicTestOverlap the value 1 shares its bit with both ab and a, but not with b, and so
    // gives "ab | a".
    const Case cases[] =
    {
        { "AtomicTestFlags",    3, "b | a",     "B | A" },
        { "AtomicTestFlags",    7, "c | b | a", "C | B | A" },
        { "AtomicTestFlags",    0, "none",      "None" },
        { "AtomicTestFlags",    8, "none",      "None" },         // no shared bit: the zero element
        { "AtomicTestOverlap",  1, "ab | a",    "Ab | A" },       // any shared bit matches
        { "AtomicTestOverlap",  8, "8",         "8" },            // no zero element: the number
        { "AtomicTestOverlap", -1, "ab | b | a", "Ab | B | A" },
    };

    for (auto& c : cases)
    {
        // The class is chosen at run time, which lets one loop cover classes that have different
        // C++ types.
        Enumeration value (&classNamed (c.className), c.value);
        EXPECT_EQ (value.toString(), c.stored) << c.className << " " << c.value;
        EXPECT_EQ (value.getElementName(), c.shown) << c.className << " " << c.value;

        // Flag sets are saved as numbers.
        const auto state = StateObjectExporter::objectToState (value, 0, false);
        EXPECT_EQ (state->getType(), State::Type::integer);
        // The number is saved whole, whatever the text says: 8 reads as "none" but is saved as 8,
        // so nothing is lost.
        EXPECT_EQ (state->getInteger(), c.value);
    }

    auto& flags = classNamed ("AtomicTestFlags");
    // The mask joins the bits of the elements, here 1 | 2 | 4. The value 7 stays inside it and 8
    // does not; a single-valued class has the mask 0.
    EXPECT_EQ (flags.getFlagsMask(), 7u);
    EXPECT_TRUE (flags.isValidValue (7));
    EXPECT_FALSE (flags.isValidValue (8));
    EXPECT_EQ (classNamed ("AtomicTestOrientation").getFlagsMask(), 0u);

    std::vector<int> indices;
    EXPECT_EQ (classNamed ("AtomicTestOverlap").collectFlagElements (3, indices), -1);
    // Descending indices are what puts the later elements first in the texts above.
    EXPECT_EQ (indices, (std::vector<int> { 2, 1, 0 }));
}

TEST_F (AtomicEnumerationTest, BitFlagsDeclaredOnAVariableOnly)
{
    AtomicTestHolder holder;
    holder.colours.setValue (5);
    EXPECT_EQ (holder.colours.toString(), "blue | red");
    EXPECT_EQ (holder.colours.getElementName(), "Blue | Red");

    // Exported through the holder, so that the value is saved as its variable declares it: an
    // integer here, but the string "5" for the lone value below.
    const auto state = Object::exportState (holder, false, true);
    const auto entry = state->findVariableValue ("colours");
    // Must stop the test on failure, because the next line dereferences the entry.
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getType(), State::Type::integer);

    // The same class outside that variable is single-valued.
    AtomicTestColour alone (5);
    EXPECT_EQ (alone.toString(), "5");
    EXPECT_FALSE (alone.isValid());
    EXPECT_EQ (StateObjectExporter::objectToState (alone, 0, false)->getString(), "5");
}

TEST_F (AtomicEnumerationTest, PlainClassValuesAreNumbers)
{
    // A null class stands for the plain Enumeration class, where a number needs no element to be
    // valid and its text is its digits.
    Enumeration value (nullptr, 5);
    EXPECT_EQ (value.getEnumerationClass(), EnumerationClass::getInstance());
    EXPECT_EQ (value.toString(), "5");
    EXPECT_EQ (value.getElementName(), "5");
    EXPECT_TRUE (value.isValid());

    // The plain class writes the low 32 bits as a signed number: 0x80000000 is 2147483648 in 64
    // bits but -2147483648 in 32. This differs from the unsigned digits of the single-valued
    // classes.
    Enumeration negative (nullptr, 0x80000000LL);
    EXPECT_EQ (negative.toString(), "-2147483648");

    auto& plain = *EnumerationClass::getInstance();
    EXPECT_EQ (plain.elementToString (3), "3");
    EXPECT_EQ (plain.getElementValue (3), 3);
    EXPECT_TRUE (plain.isValidValue (-12345));
    EXPECT_EQ (plain.getBaseClass(), ObjectClass::getInstance());

    EXPECT_EQ (StateObjectExporter::objectToState (value, 0, false)->getType(), State::Type::integer);

    juce::String reports;
    ToStringExecutionContext context (reports);
    // A string is looked up as an element name and never read as a number. The failed look-up is
    // reported and sets the value to 0, yet the load itself gives true.
    EXPECT_TRUE (loadObjectFromState (value, context, makeState ("5"), false));
    EXPECT_EQ (value.getValue(), 0);
    EXPECT_EQ (reports, "Error: Could not find enumeration element \"5\" (in Enumeration::load)\n");
}

TEST_F (AtomicEnumerationTest, LookupByNameTrimsOnlyPlainWhiteSpace)
{
    auto& orientation = classNamed ("AtomicTestOrientation");

    // Names match by exact letter case, and a text that is empty after trimming finds nothing.
    const std::pair<juce::String, int> cases[] =
    {
        { "vertical",                       1 },
        { " \thorizontal\r\n",              0 },
        { "",                               -1 },
        { "   ",                            -1 },
        { "Horizontal",                     -1 },
        { juce::CharPointer_UTF8 ("\xe2\x80\x83horizontal"), -1 },     // an em space is not trimmed
    };

    for (auto& [text, expected] : cases)
        EXPECT_EQ (orientation.findElementByName (text), expected) << text;

    // Look-ups give the index of an element, not its value: "centred" is at index 1 here but loads
    // as 36 in the Loading test.
    EXPECT_EQ (classNamed ("AtomicTestJustification").findElementByName ("centred"), 1);
    // Labels are the shown texts, so the stored name "vertical" is not found among them. The
    // language selects the label: element 0 is "Horizontal layout" in us-en and "Horizontal" in
    // fr-fr.
    EXPECT_EQ (orientation.findElementByLabel ("Horizontal layout", "us-en"), 0);
    EXPECT_EQ (orientation.findElementByLabel ("Vertical", "us-en"), 1);
    EXPECT_EQ (orientation.findElementByLabel ("vertical", "us-en"), -1);
    EXPECT_EQ (orientation.getElementLabel (0, "fr-fr"), "Horizontal");
}

TEST_F (AtomicEnumerationTest, Loading)
{
    struct Case
    {
        const char* className;
        const char* stateText;
        bool result;
        juce::int64 expected;
        juce::String report;
    };

    // An unknown name is reported but still counts as loaded, while a State of a wrong type gives
    // false. The report shows the text as it was written, with its leading space, and does not
    // double a quote that is already there.
    const Case cases[] =
    {
        { "AtomicTestOrientation",   "\"vertical\"",        true,  1,  {} },
        { "AtomicTestOrientation",   "\"  vertical \"",     true,  1,  {} },
        { "AtomicTestOrientation",   "7",                   true,  7,  {} },        // not validated
        { "AtomicTestOrientation",   "\"x\"",               true,  0,  "Error: Could not find enumeration element \"x\" (in AtomicTestOrientation::load)\n" },
        { "AtomicTestOrientation",   "\" x\"",              true,  0,  "Error: Could not find enumeration element \" x\" (in AtomicTestOrientation::load)\n" },
        { "AtomicTestOrientation",   "\"\\\"x\"",           true,  0,  "Error: Could not find enumeration element \"x\" (in AtomicTestOrientation::load)\n" },
        { "AtomicTestOrientation",   "true",                false, 2,  "Error: Wrong type: expected string, found boolean" },
        { "AtomicTestJustification", "\"centred\"",         true,  36, {} },
        { "AtomicTestFlags",         "6",                   true,  6,  {} },
        { "AtomicTestFlags",         "\"b\"",               true,  2,  {} },
    };

    for (auto& c : cases)
    {
        // Starting from 2 tells a reset from a value left alone: the unknown name "x" ends at 0,
        // the boolean State at 2.
        Enumeration value (&classNamed (c.className), 2);
        juce::String reports;
        ToStringExecutionContext context (reports);

        EXPECT_EQ (loadObjectFromState (value, context, parse (c.stateText), false), c.result) << c.stateText;
        EXPECT_EQ (value.getValue(), c.expected) << c.stateText;

        // Only the start of a report is compared, so a case may leave out what follows it.
        if (c.report.isEmpty())
            EXPECT_TRUE (reports.isEmpty()) << c.stateText << ": " << reports;
        else
            EXPECT_TRUE (reports.startsWith (c.report)) << c.stateText << ": " << reports;
    }

    // The alternative name is read, never written.
    AtomicTestJustification justification;
    ToStringExecutionContext context;
    EXPECT_TRUE (loadObjectFromState (justification, context, makeState ("centred"), false));
    EXPECT_EQ (justification.toString(), "middleCenter");
    EXPECT_EQ (StateObjectExporter::objectToState (justification, 0, false)->getString(), "middleCenter");

    // A value that has no element is saved as its digits, which do not load back.
    AtomicTestOrientation orphan (7);
    const auto saved = StateObjectExporter::objectToState (orphan, 0, false);
    EXPECT_EQ (saved->getType(), State::Type::string);
    EXPECT_EQ (saved->getString(), "7");

    juce::String reports;
    ToStringExecutionContext reporting (reports);
    AtomicTestOrientation reloaded (1);
    // The string "7" is looked up as a name and ends at 0, whereas the integer 7 in the table
    // above was taken as it is.
    EXPECT_TRUE (loadObjectFromState (reloaded, reporting, saved, false));
    EXPECT_EQ (reloaded.getValue(), 0);
    EXPECT_TRUE (reports.contains ("Could not find enumeration element \"7\"")) << reports;
}

TEST_F (AtomicEnumerationTest, ChangesCopiesAndAssignments)
{
    AtomicTestOrientation value (1);
    ChangeCounter counter;
    counter.attach (value);

    // Equal to the value given at construction, so nothing is signalled.
    value.setValue (1);
    EXPECT_EQ (counter.of (value), 0);
    value.setValue (2);
    EXPECT_EQ (counter.of (value), 1);

    AtomicTestOrientation copy;
    EXPECT_TRUE (value.copyTo (copy));
    EXPECT_EQ (copy.getValue(), 2);

    // To an integer: the low 32 bits, notified.
    AtomicTestHolder holder;
    // 2^32 + 1 has to arrive as 1, which shows that the high bits are dropped and not clamped to
    // the largest integer.
    AtomicTestOrientation wide (highBitsAndOne);
    EXPECT_TRUE (wide.isConvertibleTo (holder.count));
    EXPECT_TRUE (wide.assignTo (holder.count));
    EXPECT_EQ (holder.count.getValue(), 1);
    EXPECT_EQ (holder.count.getNumChanges(), 1);

    // Same class: the value; another enumeration class: the target's own rule, which refuses.
    AtomicTestOrientation sameClass;
    EXPECT_TRUE (value.assignTo (sameClass));
    EXPECT_EQ (sameClass.getValue(), 2);

    AtomicTestFlags otherClass (4);
    // Only the target is checked, not the result of the call: 4 has to survive, where copying the
    // bare number would have left 2.
    value.assignTo (otherClass);
    EXPECT_EQ (otherClass.getValue(), 4);
}

TEST_F (AtomicEnumerationTest, GeneratedEnumerations)
{
    // The list in the parentheses becomes the elements in their written order, with the values 0,
    // 1 and 2.
    auto* generated = dynamic_cast<EnumerationClass*> (findClass ("Enumeration({low, medium, high})"));
    ASSERT_NE (generated, nullptr);
    EXPECT_EQ (generated->getBaseClass(), EnumerationClass::getInstance());
    EXPECT_EQ (generated->getDeclaredBaseClass(), EnumerationClass::getInstance());
    ASSERT_EQ (generated->getNumElements(), 3);

    // The created object belongs to the caller, hence the unique_ptr.
    std::unique_ptr<Object> object (generated->createObject());
    auto* value = dynamic_cast<Enumeration*> (object.get());
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getClass(), generated);

    const char* names[] = { "low", "medium", "high" };

    for (int i = 0; i < 3; ++i)
    {
        value->setValue (i);
        EXPECT_EQ (value->toString(), names[i]);
    }

    value->setValue (1);
    // No caption was given, so the shown name is made from the element name: "medium" gives
    // "Medium".
    EXPECT_EQ (value->getElementName(), "Medium");

    // The bare name is the plain class; a parameter that is not a list generates nothing.
    EXPECT_EQ (findClass ("Enumeration"), EnumerationClass::getInstance());

    juce::String error;
    // Asked of the registry directly, because this form of the look-up also hands back the reason
    // for a failure.
    EXPECT_EQ (ClassRegistry::getInstance()->findClass ("Enumeration(low)", error), nullptr);
    EXPECT_TRUE (error.startsWith ("Wrong type: expected ")) << error;

    EnumerationClassGenerator generator;
    juce::String generatorError;
    // The generator itself refuses a parameter that is not a list, here an integer, without the
    // registry in between.
    EXPECT_EQ (generator.generate (makeState (3), generatorError), nullptr);
    EXPECT_TRUE (generatorError.startsWith ("Wrong type: expected ")) << generatorError;
}

TEST_F (AtomicEnumerationTest, TextsIgnoreTheCLocale)
{
    // A user locale with other number grouping and other white space must change nothing.
    const juce::String previous (std::setlocale (LC_ALL, nullptr));

    // Both spellings are tried because systems name the locale differently. A failed setlocale()
    // changes nothing, so FAIL() can leave the test here without restoring anything.
    if (std::setlocale (LC_ALL, "de_DE.utf8") == nullptr && std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
        FAIL() << "the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";

    auto& orientation = classNamed ("AtomicTestOrientation");
    const auto emSpaced = orientation.findElementByName (juce::CharPointer_UTF8 ("\xe2\x80\x83horizontal"));
    const auto stored = AtomicTestOrientation (-1).toString();
    // Seven digits are enough for grouping to show: with German separators the number would read
    // 1.234.567.
    const auto shown = AtomicTestOrientation (1234567).getElementName();
    const auto flags = AtomicTestFlags (3).toString();

    // The locale belongs to the whole process, so it is put back before any check runs; the
    // results wait in local variables until then.
    std::setlocale (LC_ALL, previous.toRawUTF8());

    EXPECT_EQ (emSpaced, -1);
    EXPECT_EQ (stored, "18446744073709551615");
    EXPECT_EQ (shown, "Invalid value 1234567");
    EXPECT_EQ (flags, "b | a");
}

} // namespace
} // namespace zek::atomictest
