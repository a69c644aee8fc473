/*
 * Checks the text values: when a set, copy or load counts as a change, what is written to a State,
 * and how texts convert to other types. The plain text comes first, then the text with a list of
 * choices, the XML text with its parsed element, and the object that holds a name. Many tests read
 * getNumChanges after an operation, because a load or copy that touches several parts must still
 * count as one change, and one that alters nothing as none. Loads go through a shared helper that
 * collects the reports as text.
 */
#include "AtomicTestSupport.h"

#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/XmlElement.h"

namespace zek::atomictest
{
namespace
{

using AtomicStringTest = AtomicModelTest;

using test::parse;

/** Loads a State text into object; returns the result, reports go to reports. */
bool loadText (Object& object, const juce::String& text, juce::String& reports)
{
    // The context writes to reports while the load runs, so the messages are there even when the
    // result is false. The text is parsed as a State first, so a string value needs its own
    // quotes, as in "\"two\"".
    ToStringExecutionContext context (reports);
    return loadObjectFromState (object, context, parse (text), false);
}

//==============================================================================
TEST_F (AtomicStringTest, SetValueChangesOnlyOnADifferentText)
{
    StringObject text;
    ChangeCounter counter;
    counter.attach (text);

    text.setValue ("abc");
    // The same text again is not a change, so the count stays at 1 after two calls.
    text.setValue ("abc");
    EXPECT_EQ (text.getNumChanges(), 1);

    text.setValue ("ABC");                          // letter case is a change
    EXPECT_EQ (text.getNumChanges(), 2);

    // Notify::no stores the value but leaves both counts at 2, the object's own and that of the
    // attached counter.
    text.setValue ("quiet", Notify::no);
    EXPECT_EQ (text.getValue(), "quiet");
    EXPECT_EQ (text.getNumChanges(), 2);
    EXPECT_EQ (counter.of (text), 2);
}

TEST_F (AtomicStringTest, ClassNamesAndClasses)
{
    StringObject text;
    MultiLineString lines;

    EXPECT_EQ (text.getClassName(), "String");
    EXPECT_EQ (text.getClass(), StringObjectClass::getInstance());
    EXPECT_EQ (lines.getClassName(), "MultiLineString");
    EXPECT_EQ (lines.getClass(), MultiLineStringClass::getInstance());
}

TEST_F (AtomicStringTest, CopyAndAssignBetweenTexts)
{
    StringObject source ("hello");
    MultiLineString target;

    // A text copied into a subclass keeps the subclass's class.
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getValue(), "hello");
    EXPECT_EQ (target.getClass(), MultiLineStringClass::getInstance());
    // The target went from empty to "hello" in one step, so one change is counted.
    EXPECT_EQ (target.getNumChanges(), 1);
    EXPECT_TRUE (target.equals (source));

    Boolean notText;
    // A Boolean is not a text: the copy returns false and the comparison below gives false, so
    // callers must look at the result of copyTo.
    EXPECT_FALSE (source.copyTo (notText));
    EXPECT_FALSE (source.equals (notText));

    EXPECT_TRUE (target.canAssignFrom (source));
    EXPECT_FALSE (target.canAssignFrom (notText));
    EXPECT_TRUE (StringObject ("x").assignTo (target));    // other class: target.assignFrom
    EXPECT_EQ (target.getValue(), "x");
    // toString gives the bare text, without the quotes that the State form has.
    EXPECT_EQ (target.toString(), "x");
}

//==============================================================================
TEST_F (AtomicStringTest, ChoicesTravelOnlyWithAUidOrReadOnlyVariables)
{
    struct Case
    {
        juce::uint64 uid;
        juce::uint32 flags;
        bool withChoices;
        State::Type expected;
    };

    // The choices are written when there are some and either the uid is exported or read-only
    // variables are asked for. Uid 7 with no flags gives variables, but with omitUids the same
    // value falls back to a plain string. The last row meets both conditions yet has no choices,
    // so it stays a string.
    const Case cases[] =
    {
        { 0, 0,                                         true,  State::Type::string },
        { 0, ObjectExporter::omitDefaultValues,         true,  State::Type::string },
        { 7, 0,                                         true,  State::Type::variables },
        { 7, ObjectExporter::omitUids,                  true,  State::Type::string },
        { 0, ObjectExporter::exportReadOnlyVariables,   true,  State::Type::variables },
        { 7, ObjectExporter::exportReadOnlyVariables,   false, State::Type::string },
    };

    for (auto& c : cases)
    {
        StringWithChoices value ("b");
        value.setUid (c.uid);

        if (c.withChoices)
            value.setChoices ({ "a", "b" });

        const auto state = StateObjectExporter::objectToState (value, c.flags, false);
        EXPECT_EQ (state->getType(), c.expected) << "uid " << (int) c.uid << ", flags " << (int) c.flags;

        // The variables form puts the value first and then the choices. Otherwise the State is the
        // text itself, read with getString and so without quotes.
        if (c.expected == State::Type::variables)
            EXPECT_EQ (state->toString(), "{value = \"b\", choices = {\"a\", \"b\"}}");
        else
            EXPECT_EQ (state->getString(), "b");
    }
}

TEST_F (AtomicStringTest, SavedHolderKeepsOnlyTheTextAndLoadingATextKeepsTheChoices)
{
    AtomicTestHolder holder;
    holder.choice.setChoices ({ "red", "green" });
    holder.choice.setValue ("green");

    // The holder's choice was given no uid, so the save keeps "green" and drops the list. The list
    // therefore has to be set up again by whoever owns the loaded value.
    const auto state = Object::exportState (holder, true, true);
    const auto entry = state->findVariableValue ("choice");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getType(), State::Type::string);

    StringWithChoices loaded;
    loaded.setChoices ({ "one", "two" });
    juce::String reports;
    EXPECT_TRUE (loadText (loaded, "\"two\"", reports));
    EXPECT_EQ (loaded.getValue(), "two");
    EXPECT_EQ (loaded.getChoiceList(), juce::StringArray ({ "one", "two" }));
    // The index counts from 0 and is found in the kept list: "two" is the second of "one" and
    // "two", so it is 1.
    EXPECT_EQ (loaded.getValueIndex(), 1);
}

TEST_F (AtomicStringTest, LoadsValueAndChoicesWithOneChange)
{
    {
        StringWithChoices value;
        juce::String reports;
        // An unknown variable gives a warning and does not fail the load. Value and choices both
        // differ from the start, yet they are announced together as one change.
        EXPECT_TRUE (loadText (value, "{value = \"x\", choices = {\"x\", \"y\"}, extra = 1}", reports));
        EXPECT_EQ (value.getValue(), "x");
        EXPECT_EQ (value.getChoiceList(), juce::StringArray ({ "x", "y" }));
        EXPECT_EQ (value.getNumChanges(), 1);
        EXPECT_TRUE (reports.startsWith ("Warning: Unknown variable extra in StringWithChoices")) << reports;
    }

    {
        // A value that is not a text fails the load; the choices read before and after still count.
        StringWithChoices value ("old");
        juce::String reports;
        // A failed load is not rolled back. The value keeps "old" because 5 is not a text, but the
        // choices are replaced. Inside the list, the 5 becomes an empty text, so the entries keep
        // their positions.
        EXPECT_FALSE (loadText (value, "{choices = {\"p\", 5}, value = 5}", reports));
        EXPECT_EQ (value.getValue(), "old");
        EXPECT_EQ (value.getChoiceList(), juce::StringArray ({ "p", "" }));
        EXPECT_TRUE (reports.contains ("Wrong type: expected")) << reports;
    }

    {
        // The same value and choices again: nothing changes.
        StringWithChoices value ("x");
        // Set without notification so that the count is still 0 before the load; otherwise the
        // check below could not tell this change from one made by the load.
        value.setChoices ({ "x", "y" }, Notify::no);
        juce::String reports;
        EXPECT_TRUE (loadText (value, "{value = \"x\", choices = {\"x\", \"y\"}}", reports));
        EXPECT_EQ (value.getNumChanges(), 0);
    }
}

TEST_F (AtomicStringTest, CopyOfChoicesChangesTheTargetOnce)
{
    StringWithChoices source ("b");
    source.setChoices ({ "a", "b" });

    StringWithChoices target;
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_TRUE (target.equals (source));
    // Text and choices both changed, but the copy counts once. Repeating it finds equal values and
    // leaves the count at 1.
    EXPECT_EQ (target.getNumChanges(), 1);

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getNumChanges(), 1);

    // Equal texts with other choices are different values.
    StringWithChoices other ("b");
    EXPECT_FALSE (other.equals (source));
}

TEST_F (AtomicStringTest, ChoiceAssignedToPercentageIsTheMiddleOfItsSlot)
{
    // A choice at index i of n becomes (i + 0.5) / n. With four choices "c" has index 2, so 2.5 /
    // 4 = 0.625; "a" gives 0.5 / 4 = 0.125 and "d" 3.5 / 4 = 0.875. "z" is not in the list and
    // gives 0.
    const std::pair<const char*, double> cases[] = { { "c", 0.625 }, { "a", 0.125 }, { "d", 0.875 }, { "z", 0.0 } };

    for (auto& [text, expected] : cases)
    {
        StringWithChoices value (text);
        value.setChoices ({ "a", "b", "c", "d" });

        // Starts at 0.5, which is none of the expected results, so the 0 for "z" has to be written
        // by the assignment.
        Percentage percentage (0.5);
        EXPECT_TRUE (value.isConvertibleTo (percentage));
        EXPECT_TRUE (value.assignTo (percentage));
        EXPECT_DOUBLE_EQ (percentage.getValue(), expected) << text;
    }

    // To a text of another class: the text alone.
    StringWithChoices value ("c");
    value.setChoices ({ "a", "c" });
    MultiLineString lines;
    EXPECT_TRUE (value.isConvertibleTo (lines));
    EXPECT_TRUE (value.assignTo (lines));
    EXPECT_EQ (lines.getValue(), "c");

    // To one of its own class: a full copy.
    StringWithChoices same;
    EXPECT_TRUE (value.assignTo (same));
    EXPECT_TRUE (same.equals (value));
}

//==============================================================================
TEST_F (AtomicStringTest, XmlThatDoesNotParseIsReportedAndKept)
{
    const juce::String broken ("<root><child></root>");
    XmlElement xml (broken);

    // Parsing the same text directly with JUCE supplies the expected message, so the test does not
    // depend on the parser's wording. The error is read after getDocumentElement, since that call
    // does the parsing.
    juce::XmlDocument reference (broken);
    EXPECT_EQ (reference.getDocumentElement(), nullptr);
    const auto parserMessage = reference.getLastParseError();
    ASSERT_TRUE (parserMessage.isNotEmpty());

    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_EQ (xml.getElement (context), nullptr);
    // The whole report is compared, so one failed parse must give exactly one error line. The text
    // itself stays as it was, which lets a user correct it.
    EXPECT_EQ (reports, "Error: Could not parse " + xml.getName() + ": " + parserMessage + "\n");
    EXPECT_EQ (xml.getValue(), broken);

    // Without a context the same happens silently.
    XmlElement quiet (broken);
    EXPECT_EQ (quiet.getElement(), nullptr);
    EXPECT_EQ (quiet.getNumChanges(), 0);

    XmlElement empty;
    EXPECT_EQ (empty.getElement(), nullptr);
}

TEST_F (AtomicStringTest, XmlIsParsedOnDemandAndAgainAfterALoad)
{
    XmlElement xml ("<scene name=\"a\"/>");
    auto* element = xml.getElement();
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "scene");
    EXPECT_EQ (xml.getElement(), element);           // held, not parsed again
    // The successful parse counts as one change and the second getElement adds none. A failed
    // parse counts none, as the test above shows.
    EXPECT_EQ (xml.getNumChanges(), 1);

    juce::String reports;
    EXPECT_TRUE (loadText (xml, "\"<layer/>\"", reports));
    // The element is fetched again after the load, because the earlier pointer belongs to the old
    // text and must not be used any more.
    ASSERT_NE (xml.getElement(), nullptr);
    EXPECT_EQ (xml.getElement()->getTagName(), "layer");
}

TEST_F (AtomicStringTest, XmlCopyEndsWithTheSourceTextAndItsOwnElement)
{
    // The uneven spacing is deliberate: a text rebuilt from the parsed element would lose it, so
    // equality below shows that the source text was kept as written.
    const juce::String text ("<scene   name = \"a\"><layer/></scene>");
    XmlElement source (text);
    XmlElement target;

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getValue(), text);

    auto* copied = target.getElement();
    ASSERT_NE (copied, nullptr);
    // Source and target must hold separate elements of equal content. The false below makes the
    // order of attributes count in the comparison.
    EXPECT_NE (copied, source.getElement());
    EXPECT_TRUE (copied->isEquivalentTo (source.getElement(), false));

    // An element set from outside is written back as text, without an XML header.
    XmlElement written;
    juce::XmlElement scene ("scene");
    scene.setAttribute ("name", "a");
    // The element is a local of this test, so the call must copy it and not take ownership. The
    // trim below ignores white space around the written text.
    written.setElementCopy (&scene);
    EXPECT_EQ (written.getValue().trim(), "<scene name=\"a\"/>");

    // Without an element there is nothing to write, so updating the text afterwards empties it.
    written.setElement (nullptr);
    written.updateTextFromElement();
    EXPECT_TRUE (written.getValue().isEmpty());

    // A source that does not parse clears the target's element.
    XmlElement broken ("<a>");
    // The copy succeeds although the source has no element: it is the text that counts, even when
    // it cannot be parsed.
    EXPECT_TRUE (broken.copyTo (target));
    EXPECT_EQ (target.getValue(), "<a>");
}

//==============================================================================
TEST_F (AtomicStringTest, NameableObjectPrintsAndSavesItsName)
{
    NameableObject named ("stage left");
    EXPECT_EQ (named.toString(), "stage left");
    EXPECT_EQ (named.name.getParent(), &named);

    const auto state = Object::exportState (named, false, true);
    // Saved as an object with one variable, unlike toString, which gives the bare name.
    EXPECT_EQ (state->toString(), "{name = \"stage left\"}");

    ASSERT_NE (NameableObjectClass::getInstance(), nullptr);
    auto* declaration = NameableObjectClass::getInstance()->getVariableDeclarationAt (0);
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getName(), "name");
    // The declaration must point to the registered String class itself, so the model has to be
    // running when this is checked.
    EXPECT_EQ (declaration->getDeclaredClass(), StringObjectClass::getInstance());
}

} // namespace
} // namespace zek::atomictest
