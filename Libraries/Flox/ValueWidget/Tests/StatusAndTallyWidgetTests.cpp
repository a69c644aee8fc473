/*
 * Tests the widgets that show a success status and an on/off value as one frame of an image strip.
 * A small library registers a record and a history service for the fixture; each test writes
 * strips into the skin folder, puts widgets on the record's variables and compares the colour at a
 * widget's middle with that of the expected frame. Frame i of a strip is filled with frameColour
 * (i), so a single pixel tells which frame was drawn. The strips must be in the folder before a
 * widget initializes, because that is when its skin path is settled.
 */
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/SuccessStatusDefaultWidget.h"
#include "Flox/ValueWidget/TallyDisplayWidget.h"
#include "Zek/Atomic/Boolean.h"

#include <memory>

namespace flox::test
{
namespace
{

/** What a panel of indicators shows: the outcome of a check and whether a camera is on air. */
class StatusPanelRecord : public zek::Object
{
public:
    zek::SuccessStatus lastCheck;
    zek::Boolean onAir;
};

class StatusPanelRecordClass : public zek::CppClassOf<StatusPanelRecord, StatusPanelRecordClass>
{
public:
    // The base class and the variables' types are given as names. The last argument of each
    // variable is its read-only flag, false here, so both can be changed.
    StatusPanelRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StatusPanelRecord, lastCheck, "SuccessStatus", false),
        ZEK_VARIABLE (StatusPanelRecord, onAir, "Boolean", false) } }) {}
};

class StatusPanelHistoryService : public SpaceHistoryService
{
public:
    StatusPanelHistoryService() : SpaceHistoryService ("statusWidgets") {}
};

using StatusPanelHistoryServiceClass = SpaceHistoryServiceClassOf<StatusPanelHistoryService>;

class StatusWidgetTestLibrary : public zek::Library
{
public:
    StatusWidgetTestLibrary()               { addRegistrations (rows); }
    // Takes back what the constructor added, in the opposite order: the library is undeclared
    // while its rows are still registered, then the rows go.
    ~StatusWidgetTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "StatusWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<StatusPanelRecordClass>          ("StatusPanelRecord"),
        zek::registerClass<StatusPanelHistoryServiceClass>  ("StatusPanelHistoryService"),
    };
};

/** Counts the repaints a component asks for while it is installed (it paints nothing itself). */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // The component owns and deletes its cached image, so the count is shared: the caller can hold
    // and read it whatever happens to this object.
    explicit RepaintCounter (std::shared_ptr<int> counter) : count (std::move (counter)) {}

    void paint (juce::Graphics&) override {}
    // Returning true lets the request go on to the window as it would without a cached image;
    // false would claim that this object does all the repainting itself.
    bool invalidateAll() override                           { ++*count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override  { ++*count; return true; }
    void releaseResources() override {}

private:
    std::shared_ptr<int> count;
};

//==============================================================================
/** A status panel record in a space with history, and a skin folder the test fills. */
class StatusWidgetTest : public RecordWidgetTest<SkinFolderTest, StatusPanelHistoryService, StatusPanelRecord>
{
protected:
    StatusWidgetTest() : RecordWidgetTest (std::make_unique<StatusWidgetTestLibrary>(), "StatusPanelRecord") {}

    /** The repaints component asks for while change runs. */
    static int repaintsDuring (juce::Component& component, const std::function<void()>& change)
    {
        // JUCE drops the repaint requests of an invisible or empty component before they reach the
        // cached image, so the component has to be shown with a size first.
        auto count = std::make_shared<int> (0);
        component.setCachedComponentImage (new RepaintCounter (count));
        *count = 0;  // installing it repaints
        change();
        // Read before the counter is taken out. Removing it asks for a repaint too, but by then
        // the counter is gone and cannot add that one.
        const auto repaints = *count;
        component.setCachedComponentImage (nullptr);
        return repaints;
    }

    /** The colour at the middle of the widget as it paints now. */
    static juce::Colour middleColour (juce::Component& widget)
    {
        return snapshot (widget).getPixelAt (widget.getWidth() / 2, widget.getHeight() / 2);
    }
};

//==============================================================================
TEST_F (StatusWidgetTest, AStatusShowsTheFrameOfItsStateWithItsMessageAsTooltip)
{
    writeStrip (SuccessStatusDefaultWidget::defaultSkinPath, 3, 16, 16, false);

    // Asks for the default widget of the value instead of naming a widget class, so the cast below
    // also proves which class is chosen for a status.
    auto* made = createDefaultValueWidget (&record->lastCheck, nullptr);
    ASSERT_NE (made, nullptr);
    // This widget does not come from make(), so its reference is taken by hand before it joins the
    // fixture's list.
    made->addReference();
    widgets.push_back (made);
    auto* widget = dynamic_cast<SuccessStatusDefaultWidget*> (made);
    ASSERT_NE (widget, nullptr) << made->getClass()->getName();

    showWidget (*widget, 40, 30);
    EXPECT_EQ (widget->skin.bitmapPath.getValue(), "Enumeration/SuccessState-3.png");
    EXPECT_FALSE (widget->getWantsKeyboardFocus());

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    // The strip is 48 x 16 in all, three frames side by side; the default size counts one of them,
    // and not the 40 x 30 the widget was given above.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (16, 16)) << "one frame";

    // The tooltip window finds the message through the component under the mouse.
    auto* tooltips = dynamic_cast<juce::TooltipClient*> (static_cast<juce::Component*> (widget));
    ASSERT_NE (tooltips, nullptr);

    struct Case { int state; const char* message; };
    // Each state differs from the one before it, starting from success, so every row must cause a
    // repaint. The frames expected are 1, 2, 0 and 1: success is the first frame, warning the
    // second and error the third.
    const Case cases[] =
    {
        { zek::SuccessState::warning, "Disk almost full" },
        { zek::SuccessState::error,   "Link to the server lost" },
        { zek::SuccessState::success, "" },
        { zek::SuccessState::warning, "Clock drifts" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        const auto repaints = repaintsDuring (*widget, [&] { record->lastCheck.set (c.state, c.message); });
        EXPECT_GT (repaints, 0) << "a change of the status repaints";
        EXPECT_EQ (middleColour (*widget), frameColour (c.state));
        EXPECT_EQ (tooltips->getTooltip(), juce::String (c.message));
    }

    EXPECT_TRUE (steps().isEmpty()) << "showing writes nothing";
}

TEST_F (StatusWidgetTest, WithoutAStatusItShowsTheFirstFrameAndNoTooltip)
{
    writeStrip (SuccessStatusDefaultWidget::defaultSkinPath, 3, 16, 16, false);
    // An error would show as frame 2 with a tooltip, so a widget that wrongly picked up this
    // status could not pass for one showing the first frame.
    record->lastCheck.setError ("Broken");

    // No target, and a target that is no status, are the same: success, no message.
    auto* none = make<SuccessStatusDefaultWidget> ("SuccessStatusDefaultWidget", nullptr, true, 16, 16);
    auto* wrong = make<SuccessStatusDefaultWidget> ("SuccessStatusDefaultWidget", &record->onAir, true, 16, 16);
    ASSERT_TRUE (none != nullptr && wrong != nullptr);

    for (auto* widget : { none, wrong })
    {
        EXPECT_EQ (middleColour (*widget), frameColour (0));
        EXPECT_EQ (widget->getTooltip(), "");
    }

    // Pointed at the status later, it shows it; pointed away again, it goes back to the first frame.
    none->setTarget (&record->lastCheck, true);
    EXPECT_EQ (middleColour (*none), frameColour (2));
    EXPECT_EQ (none->getTooltip(), "Broken");
    // No value changes here, so the repaint has to come from the change of target itself.
    EXPECT_GT (repaintsDuring (*none, [&] { none->setTarget (nullptr, true); }), 0);
    EXPECT_EQ (middleColour (*none), frameColour (0));
    EXPECT_EQ (none->getTooltip(), "");
}

TEST_F (StatusWidgetTest, ASkinThatLoadsIsKeptAndAMissingOneGivesWayToTheStatusStrip)
{
    writeStrip (SuccessStatusDefaultWidget::defaultSkinPath, 3, 16, 16, false);
    // Vertical frames of another size: frame i still has frameColour (i).
    writeStrip ("Custom/lamp-3v.png", 3, 10, 8, true);
    // The warning selects the middle frame, which is reached only if the strip is cut in the right
    // direction and at the right frame size.
    record->lastCheck.setWarning ("Hot");

    struct Case { const char* before; const char* after; int width; int height; };
    // The sizes tell which strip was loaded: 10 x 8 comes from the custom lamp, 16 x 16 from the
    // status strip. An empty path is treated like a missing file.
    const Case cases[] =
    {
        { "Custom/lamp-3v.png",   "Custom/lamp-3v.png",             10, 8 },
        { "Custom/missing-3.png", "Enumeration/SuccessState-3.png", 16, 16 },
        { "",                     "Enumeration/SuccessState-3.png", 16, 16 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        // Made with false, the widget is not initialized yet, so the path set below is in place
        // when initialize() looks for the skin.
        auto* widget = make<SuccessStatusDefaultWidget> ("SuccessStatusDefaultWidget", &record->lastCheck, false);
        ASSERT_NE (widget, nullptr);
        widget->skin.bitmapPath.setValue (c.before);
        // Clears whatever is pending from the set-up, so that a pending trigger after initialize()
        // can only come from there.
        widget->defaultSizeChangedTrigger.untrig();
        widget->initialize();

        // A settled path tells the layout above that the widget's size changed.
        EXPECT_EQ (widget->skin.bitmapPath.getValue(), juce::String (c.after));
        // One side is made a juce::String because comparing two const char* would compare
        // addresses. The first row keeps its path and expects no trigger; the other two change it
        // and expect one.
        EXPECT_EQ (widget->defaultSizeChangedTrigger.isPending(), juce::String (c.before) != c.after);
        showWidget (*widget, 20, 20);

        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, c.height));
        EXPECT_EQ (middleColour (*widget), frameColour (1)) << "the warning frame of the strip shown";
    }
}

//==============================================================================
TEST_F (StatusWidgetTest, ATallyLightsItsSecondFrameWhileTheValueIsOn)
{
    writeStrip ("tallydisplay2.png", 2, 20, 12, false);

    auto* tally = make<TallyDisplayWidget> ("TallyDisplayWidget", &record->onAir, true, 30, 20);
    ASSERT_NE (tally, nullptr);
    EXPECT_EQ (tally->skin.bitmapPath.getValue(), "tallydisplay2.png");

    int width = 0, height = 0;
    tally->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (20, 12));

    EXPECT_EQ (middleColour (*tally), frameColour (0)) << "off";

    // The value starts off, so each of the three is a real change. Ending on true leaves the
    // second frame lit, which gives the removal of the target below something to switch off.
    for (bool value : { true, false, true })
    {
        SCOPED_TRACE (value);
        EXPECT_GT (repaintsDuring (*tally, [&] { record->onAir.setValue (value); }), 0) << "the change repaints";
        EXPECT_EQ (middleColour (*tally), frameColour (value ? 1 : 0));
    }

    // No target: off, whatever the value was.
    EXPECT_GT (repaintsDuring (*tally, [&] { tally->setTarget (nullptr, true); }), 0);
    EXPECT_EQ (middleColour (*tally), frameColour (0));

    // Unlike the tally above, which lost its target, this one never had any.
    auto* empty = make<TallyDisplayWidget> ("TallyDisplayWidget", nullptr, true, 20, 12);
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (middleColour (*empty), frameColour (0));
    EXPECT_TRUE (steps().isEmpty()) << "a tally never writes";
}

} // namespace
} // namespace flox::test
