/*
 * Checks a string object that wraps a juce::AttributedString: its default look, its setters,
 * copying, comparison and saving. One rule runs through the tests: the text alone decides whether
 * two values are equal and whether a setter changes anything, while colours and justification
 * travel along only when the text differs. Saving keeps the text and drops the look, so a loaded
 * object shows the look it had before. A ChangeCounter attached to a value shows how many changes
 * it signalled.
 */
#include "StandardTestSupport.h"

#include "Zek/Standard/AttributedString.h"

namespace zek::standardtest
{
namespace
{

/** Attributed strings with text make JUCE fonts, and the fonts a process-wide typeface cache that
    only JUCE's shutdown deletes: each test deletes it, so the test binary ends without leaks. */
class StandardAttributedString : public StandardModelTest
{
protected:
    // GoogleTest makes a new fixture for each test and destroys it after the body has returned, so
    // the strings local to the body are already gone when the cache is deleted.
    ~StandardAttributedString() override
    {
        juce::DeletedAtShutdown::deleteAll();
    }
};

// The index counts attribute runs, not characters, and must be below getNumAttributes().
juce::Colour colourAt (const juce::AttributedString& value, int index)
{
    return value.getAttribute (index).colour;
}

//==============================================================================
TEST_F (StandardAttributedString, NewValuesAreCentredWhiteAndWrappedByWord)
{
    auto* cls = findClass ("AttributedString");
    ASSERT_NE (cls, nullptr);
    EXPECT_FALSE (cls->isAbstract());
    EXPECT_EQ (cls->getNumVariables(), 0);

    auto* created = dynamic_cast<AttributedString*> (cls->createObject());
    ASSERT_NE (created, nullptr);
    EXPECT_TRUE (created->getText().isEmpty());
    created->destroy();

    AttributedString title ("Stage left");
    const auto& value = title.getAttributedString();
    EXPECT_EQ (value.getText(), "Stage left");
    EXPECT_EQ (value.getLineSpacing(), 0.0f);
    EXPECT_EQ (value.getWordWrap(), juce::AttributedString::byWord);
    EXPECT_EQ (value.getReadingDirection(), juce::AttributedString::natural);
    // 36 is juce::Justification::centred: horizontallyCentred (4) plus verticallyCentred (32).
    EXPECT_EQ (value.getJustification().getFlags(), 36);
    ASSERT_EQ (value.getNumAttributes(), 1);
    // "Stage left" has 10 characters, so the one run covers the whole text.
    EXPECT_EQ (value.getAttribute (0).range, juce::Range<int> (0, 10));
    EXPECT_EQ (colourAt (value, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ (title.toString(), "Stage left");

    juce::AttributedString source;
    source.append ("red", juce::Colours::red);
    source.setJustification (juce::Justification::topLeft);
    // A value built from a juce::AttributedString keeps the look it is given: top left and red,
    // not the centred white default.
    AttributedString copy (source);
    EXPECT_EQ (copy.getText(), "red");
    EXPECT_EQ (copy.getAttributedString().getJustification(), juce::Justification (juce::Justification::topLeft));
    EXPECT_EQ (colourAt (copy.getAttributedString(), 0), juce::Colours::red);
}

TEST_F (StandardAttributedString, TextGivenToAnEmptyValueIsWhite)
{
    // An empty value already carries its white run, so the text that a load or a setter brings
    // later is white too (JUCE would otherwise colour it black).
    AttributedString empty;
    // The run has to exist while the text is still empty, because it is what stretches over text
    // set later.
    ASSERT_EQ (empty.getAttributedString().getNumAttributes(), 1);
    EXPECT_TRUE (empty.getAttributedString().getAttribute (0).range.isEmpty());
    EXPECT_EQ (empty.getAttributedString().getAttribute (0).font, juce::Font());

    empty.setText ("House lights");
    const auto& value = empty.getAttributedString();
    ASSERT_EQ (value.getNumAttributes(), 1);
    // The empty run at 0 has grown over the 12 characters of "House lights" and kept its colour.
    EXPECT_EQ (value.getAttribute (0).range, juce::Range<int> (0, 12));
    EXPECT_EQ (colourAt (value, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ (value.getJustification().getFlags(), 36);

    auto* cls = findClass ("AttributedString");
    ASSERT_NE (cls, nullptr);
    // The deleter calls destroy(), so the object is also released when a failing ASSERT leaves the
    // test early.
    std::unique_ptr<Object, void (*) (Object*)> loaded (cls->createObject(), [] (Object* o) { o->destroy(); });
    ASSERT_NE (loaded, nullptr);
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (*loaded, context, makeState (juce::String ("Stage")), false)) << reports;
    auto& loadedValue = dynamic_cast<AttributedString&> (*loaded).getAttributedString();
    EXPECT_EQ (loadedValue.getText(), "Stage");
    ASSERT_EQ (loadedValue.getNumAttributes(), 1);
    EXPECT_EQ (colourAt (loadedValue, 0).getARGB(), 0xffffffffu);
}

TEST_F (StandardAttributedString, SettersChangeOnlyWhenTheTextDiffers)
{
    AttributedString value ("Cue");
    ChangeCounter counter;
    counter.attach (value);

    juce::AttributedString sameText;
    sameText.append ("Cue", juce::Colours::green);
    // The text is "Cue" again, so the whole value is ignored, green included: no change is counted
    // and the run stays white.
    value.setAttributedString (sameText);
    EXPECT_EQ (counter.of (value), 0);
    EXPECT_EQ (colourAt (value.getAttributedString(), 0).getARGB(), 0xffffffffu);

    juce::AttributedString other;
    other.append ("Go", juce::Colours::green);
    other.setLineSpacing (2.0f);
    // With another text the value is taken whole, so line spacing and colour arrive in the same
    // single change.
    value.setAttributedString (other);
    EXPECT_EQ (counter.of (value), 1);
    EXPECT_EQ (value.getText(), "Go");
    EXPECT_EQ (value.getAttributedString().getLineSpacing(), 2.0f);
    EXPECT_EQ (colourAt (value.getAttributedString(), 0), juce::Colours::green);

    value.setText ("Go");
    EXPECT_EQ (counter.of (value), 1);

    // The attributes keep their ranges as JUCE's text setter adjusts them.
    value.setText ("G");
    // Shortening "Go" to "G" cuts the green run from 0..2 to 0..1 and keeps its colour.
    EXPECT_EQ (counter.of (value), 2);
    EXPECT_EQ (value.getAttributedString().getAttribute (0).range, juce::Range<int> (0, 1));
    EXPECT_EQ (colourAt (value.getAttributedString(), 0), juce::Colours::green);

    // The text is replaced without a signal, so the count stays at 2.
    value.setText ("Silent", Notify::no);
    EXPECT_EQ (counter.of (value), 2);
    EXPECT_EQ (value.getText(), "Silent");
    counter.detachFromAll();
}

TEST_F (StandardAttributedString, CopyingKeepsTheTargetsLookWhenTheTextsAreEqual)
{
    juce::AttributedString red;
    red.append ("Same", juce::Colours::red);
    AttributedString source (red);

    AttributedString target ("Same");
    // True here means that the target now has the source's text; since it had it already, its
    // white run is not replaced by the red one.
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (colourAt (target.getAttributedString(), 0).getARGB(), 0xffffffffu);
    EXPECT_TRUE (target.equals (source));

    AttributedString different ("Other");
    ChangeCounter counter;
    counter.attach (different);
    EXPECT_TRUE (source.copyTo (different));
    EXPECT_EQ (counter.of (different), 1);
    EXPECT_EQ (different.getText(), "Same");
    EXPECT_EQ (colourAt (different.getAttributedString(), 0), juce::Colours::red);
    EXPECT_EQ (different.getClass(), AttributedStringClass::getInstance());
    counter.detachFromAll();

    StringObject notAnAttributedString;
    // A plain string object is refused as well: the target must itself be an attributed string.
    EXPECT_FALSE (source.copyTo (notAnAttributedString));
    EXPECT_FALSE (source.equals (notAnAttributedString));
    EXPECT_FALSE (source.equals (AttributedString ("Other")));
}

TEST_F (StandardAttributedString, SavedAsItsPlainTextOnly)
{
    juce::AttributedString styled;
    styled.append ("Front ", juce::Colours::red);
    styled.append ("of house \"FOH\"\n", juce::Colours::blue);
    styled.setJustification (juce::Justification::bottomRight);
    AttributedString source (styled);

    // Two coloured runs and the bottom-right justification collapse into one string State, with
    // the quotes and the line break intact.
    const auto state = StateObjectExporter::objectToState (source, 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType(), State::Type::string);
    EXPECT_EQ (state->getString(), "Front of house \"FOH\"\n");

    expectRoundTrips (source, [] { return std::make_unique<AttributedString>(); });

    // Loading keeps the target's look: only the text comes from the State.
    AttributedString target ("x");
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (target, context, throughBinary (state), false)) << reports;
    EXPECT_EQ (target.getText(), source.getText());
    // 36 is the centred default of the target; the source's bottomRight never reached the State.
    EXPECT_EQ (target.getAttributedString().getJustification().getFlags(), 36);

    // Another type of State is refused.
    EXPECT_FALSE (loadObjectFromState (target, context, makeState ((juce::int64) 3), false));
    // The refused integer leaves the text from the earlier load in place.
    EXPECT_EQ (target.getText(), source.getText());
}

} // namespace
} // namespace zek::standardtest
