/*
 * Tests the widget that shows a fraction as two editors around a "/" and offers its reduced form
 * on a button. The library below registers the record and the history service, the fixture hands
 * both to its base, and each test binds a widget to one of the record's fractions through
 * makeRational. The tests then change a fraction directly, through an editor, by clicking the
 * button or by undo, and compare texts, bounds and recorded steps. The start values of the record
 * matter, since they decide which layout a new widget begins with.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/ValueWidget/RationalDefaultWidget.h"
#include "Zek/Standard/Rational.h"

namespace flox::test
{
namespace
{

/** The fractions the widgets edit; "fixed" is read-only. */
class RationalWidgetRecord : public zek::Object
{
public:
    // 4 and 6 share the factor 2, so a widget made on this fraction starts with its button showing
    // 2/3. Two tests assert that before they begin.
    zek::Rational ratio { 4, 6 };
    zek::Rational other { 1, 2 };
    zek::Rational fixed { 30000, 1001 };
};

class RationalWidgetRecordClass : public zek::CppClassOf<RationalWidgetRecord, RationalWidgetRecordClass>
{
public:
    // The last argument of each variable is its read-only flag. It is true for fixed alone, which
    // makes the widget draw text there instead of editors.
    RationalWidgetRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (RationalWidgetRecord, ratio, "Rational", false),
        ZEK_VARIABLE (RationalWidgetRecord, other, "Rational", false),
        ZEK_VARIABLE (RationalWidgetRecord, fixed, "Rational", true) } }) {}
};

class RationalWidgetHistoryService : public SpaceHistoryService
{
public:
    RationalWidgetHistoryService() : SpaceHistoryService ("rationalWidgets") {}
};

using RationalWidgetHistoryServiceClass = SpaceHistoryServiceClassOf<RationalWidgetHistoryService>;

class RationalWidgetTestLibrary : public zek::Library
{
public:
    RationalWidgetTestLibrary()             { addRegistrations (rows); }
    // undeclare() runs while the rows are still registered. The removal must name the same table
    // that the constructor added.
    ~RationalWidgetTestLibrary() override   { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "RationalWidgetTests"; }

private:
    // The names in quotes are the ones classes are looked up by, so "RationalWidgetRecord" has to
    // match the string that the fixture passes to its base.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<RationalWidgetRecordClass>           ("RationalWidgetRecord"),
        zek::registerClass<RationalWidgetHistoryServiceClass>   ("RationalWidgetHistoryService"),
    };
};

//==============================================================================
class RationalDefaultWidgetTest : public RecordWidgetTest<FloxModelTest, RationalWidgetHistoryService, RationalWidgetRecord>
{
protected:
    RationalDefaultWidgetTest() : RecordWidgetTest (std::make_unique<RationalWidgetTestLibrary>(), "RationalWidgetRecord") {}

    static constexpr int width = 200;
    static constexpr int height = 20;

    // The size given here is the one expectLayout calculates with; a widget made in another size
    // would fail its comparisons.
    RationalDefaultWidget* makeRational (zek::Object* target)
    {
        return make<RationalDefaultWidget> ("RationalDefaultWidget", target, true, width, height);
    }

    /** Sets the fraction without recording a step. */
    static void setFraction (zek::Rational& rational, int p, int q)
    {
        // The two halves change one after the other, so the fraction passes through a value in
        // between: from 4/6 to 2/3 it is 2/6 for a moment. Expectations belong after both calls.
        rational.p.setValue (p);
        rational.q.setValue (q);
    }

    /** The layout of an editable fraction: the editors, "/" and, while reducible, the button. */
    static void expectLayout (RationalDefaultWidget& widget, bool reducible)
    {
        // The slash takes 18 of the 200 pixels and the visible fields share the other 182: 91 each
        // for two, 60 each for three, where the integer division leaves 2 pixels over.
        const auto d = (width - RationalDefaultWidget::slashWidth) / (reducible ? 3 : 2);
        EXPECT_TRUE (widget.pWidget.isVisible());
        EXPECT_TRUE (widget.qWidget.isVisible());
        EXPECT_TRUE (widget.getSlashLabel().isVisible());
        EXPECT_EQ (widget.getSlashLabel().getText(), "/");
        EXPECT_EQ (widget.pWidget.getBounds(), juce::Rectangle<int> (0, 0, d, height));
        EXPECT_EQ (widget.getSlashLabel().getBounds(), juce::Rectangle<int> (d, 0, 18, height));
        EXPECT_EQ (widget.getReduceButton().isVisible(), reducible);

        if (reducible)
        {
            // Placed from the right edge, so the 2 spare pixels fall between the slash, which ends
            // at 60 + 18 = 78, and this editor, which starts at 200 - 120 = 80.
            EXPECT_EQ (widget.qWidget.getBounds(), juce::Rectangle<int> (width - 2 * d, 0, d, height));
            EXPECT_EQ (widget.getReduceButton().getBounds(), juce::Rectangle<int> (width - d, 0, d, height));
        }
        else
        {
            // With two fields nothing is left over: 200 - 91 = 109 is just where the slash ends.
            EXPECT_EQ (widget.qWidget.getBounds(), juce::Rectangle<int> (width - d, 0, d, height));
        }
    }
};

//==============================================================================
TEST_F (RationalDefaultWidgetTest, TheReduceButtonShowsTheReducedFractionOnlyWhenItDiffers)
{
    struct Case { int p; int q; juce::String reduced; };
    // The edges are a whole number, which keeps its denominator (10/5 becomes 2/1, 7/1 stays), and
    // zero, where 0/5 becomes 0/1 but 0/1 is already reduced.
    const Case cases[] =
    {
        { 4, 6, "2/3" },
        { 2, 3, "" },
        { 30000, 1001, "" },
        { 10, 5, "2/1" },
        { 7, 1, "" },
        { 0, 5, "0/1" },
        { 0, 1, "" },
        { 25, 100, "1/4" },
    };

    // One widget serves all the cases, so each also tests the change from the layout before it:
    // 4/6 to 2/3 hides the button, 30000/1001 to 10/5 brings it back.
    auto* widget = makeRational (&record->ratio);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->pWidget.getTarget(), &record->ratio.p);
    EXPECT_EQ (widget->qWidget.getTarget(), &record->ratio.q);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.p) + "/" + juce::String (c.q));
        setFraction (record->ratio, c.p, c.q);
        EXPECT_EQ (widget->isReducible(), c.reduced.isNotEmpty());

        if (c.reduced.isNotEmpty())
            EXPECT_EQ (widget->getReduceButton().getButtonText(), c.reduced);

        expectLayout (*widget, c.reduced.isNotEmpty());
    }

    // The default size holds three fields and the "/" whether the button shows or not, each field
    // wide enough for the button's text.
    const juce::Font buttonFont (12.0f);

    for (auto [p, q] : { std::pair<int, int> (2, 3), std::pair<int, int> (4, 6), std::pair<int, int> (60000, 2002) })
    {
        setFraction (record->ratio, p, q);
        // A field is 40 pixels wide or the button's text plus 16, whichever is more. For the
        // irreducible 2/3 that gives 18 + 3 * 40 = 138, room for the third field although it is
        // hidden; 60000/2002 is measured by its reduced text, 30000/1001.
        const auto field = widget->isReducible() ? juce::jmax (40, buttonFont.getStringWidth (widget->getReduceButton().getButtonText()) + 16) : 40;
        int defaultWidth = 0, defaultHeight = 0;
        widget->computeDefaultSize (defaultWidth, defaultHeight);
        EXPECT_EQ (defaultWidth, 18 + 3 * field) << p << "/" << q;
        EXPECT_EQ (defaultHeight, 20);
    }

    EXPECT_GT (buttonFont.getStringWidth ("30000/1001") + 16, 40) << "the last case widens the fields";

    // An edit through the numerator's editor reaches the button.
    setFraction (record->ratio, 4, 6);
    // The denominator is still 6, so the fraction becomes 8/6, which halves to 4/3.
    widget->pWidget.commitValue (8.0, nullptr);
    EXPECT_EQ (record->ratio.p.getValue(), 8);
    EXPECT_EQ (widget->getReduceButton().getButtonText(), "4/3");
}

TEST_F (RationalDefaultWidgetTest, TheButtonSimplifiesInOneUndoableStep)
{
    auto* widget = makeRational (&record->ratio);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (widget->isReducible());
    EXPECT_EQ (widget->getReduceButton().getButtonText(), "2/3");

    // triggerClick() only posts the click, so the message loop has to run before the result can be
    // seen.
    widget->getReduceButton().triggerClick();
    pumpMessages (50);
    EXPECT_EQ (record->ratio.toString(), "2/3");
    // Both halves must change in the same step. With a step for each, the single undo below would
    // bring back only one of them.
    EXPECT_EQ (steps().joinIntoString ("|"), "Simplify Ratio");
    EXPECT_FALSE (widget->isReducible());
    expectLayout (*widget, false);

    // The undo bypasses the widget, so the returning button shows that the widget follows changes
    // of the fraction it did not make itself.
    service->history.undo();
    EXPECT_EQ (record->ratio.toString(), "4/6");
    EXPECT_TRUE (widget->isReducible());
    expectLayout (*widget, true);
}

TEST_F (RationalDefaultWidgetTest, AReadOnlyFractionIsDrawnAsCentredTextInsteadOfTheEditors)
{
    auto* widget = makeRational (&record->fixed);
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->pWidget.isVisible());
    EXPECT_FALSE (widget->qWidget.isVisible());
    EXPECT_FALSE (widget->getSlashLabel().isVisible());
    EXPECT_FALSE (widget->getReduceButton().isVisible());
    EXPECT_FALSE (widget->isReducible());

    // The drawn text: its ink is centred and as wide as the text in a 12-point font, in the
    // inactive-text colour at its most opaque.
    const auto image = widget->createComponentSnapshot (widget->getLocalBounds(), false);
    juce::Rectangle<int> ink;
    juce::Colour strongest (0x00000000);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            // Skips pixels below about a quarter of full opacity, so faint smoothed edges do not
            // widen the measured text.
            if (pixel.getAlpha() < 0x40)
                continue;

            ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

            // The image holds premultiplied colours, so a pixel with little alpha gives its colour
            // back only coarsely. The most opaque one is the best sample of the text colour.
            if (pixel.getAlpha() > strongest.getAlpha())
                strongest = pixel;
        }

    ASSERT_FALSE (ink.isEmpty()) << "text drawn";
    const auto textWidth = juce::Font (12.0f).getStringWidthFloat ("30000/1001");
    EXPECT_NEAR (ink.getWidth(), textWidth, 3.0);
    EXPECT_NEAR (ink.getCentreX(), width / 2, 2);
    EXPECT_NEAR (ink.getCentreY(), height / 2, 3);
    const auto expected = lookAndFeel.findColour (FloxLookAndFeel::inactiveTextColourId);
    EXPECT_NEAR (strongest.getRed(), expected.getRed(), 24);
    EXPECT_NEAR (strongest.getGreen(), expected.getGreen(), 24);
    EXPECT_NEAR (strongest.getBlue(), expected.getBlue(), 24);

    // Reducing is refused on it.
    record->fixed.p.setValue (60000, zek::Notify::no);
    widget->reduceTarget();
    EXPECT_EQ (record->fixed.toString(), "60000/1001");
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (RationalDefaultWidgetTest, TheEditorsFollowTheWidgetToAnotherFraction)
{
    auto* widget = makeRational (&record->ratio);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (widget->isReducible());

    // The target goes from a reducible fraction to a reduced one, so the button has to disappear
    // and the editors widen from 60 to 91 pixels.
    widget->setTarget (&record->other, true);
    EXPECT_EQ (widget->pWidget.getTarget(), &record->other.p);
    EXPECT_EQ (widget->qWidget.getTarget(), &record->other.q);
    EXPECT_FALSE (widget->isReducible()) << "1/2";
    expectLayout (*widget, false);

    // An editor still bound to the previous fraction would turn ratio into 5/6 here and leave
    // other at 1/2.
    widget->pWidget.commitValue (5.0, nullptr);
    EXPECT_EQ (record->other.toString(), "5/2");
    EXPECT_EQ (record->ratio.toString(), "4/6") << "the previous fraction is left alone";

    // Without a target: nothing shown, nothing editable.
    widget->clearTarget (true);
    // Hiding the editor is not enough: it must also let go of its target, or a commit could still
    // reach the old fraction.
    EXPECT_EQ (widget->pWidget.getTarget(), nullptr);
    EXPECT_FALSE (widget->pWidget.isVisible());
    EXPECT_FALSE (widget->getReduceButton().isVisible());
}

} // namespace
} // namespace flox::test
