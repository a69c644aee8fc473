#include "Flox/ValueWidget/ColorWidgetPickerCallback.h"
#include "Flox/ValueWidget/Tests/ColorWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{

/** A document window whose content holds a source colour widget (left) and the picking colour
    widget (right), both shown. */
class EyedropperTest : public ColourWidgetTest
{
protected:
    EyedropperTest()
    {
        record->label.setColour (juce::Colour (0xff3366cc));
        record->tint.setColour (juce::Colour (0xff102030));
        source = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, true, 200, 40);
        picker = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->tint, true, 200, 40);

        content.setSize (420, 60);
        content.addAndMakeVisible (source);
        content.addAndMakeVisible (picker);
        // Qualifying the name goes straight to JUCE's function, whatever the widget class declares
        // under that name. The picker starts at 210, which leaves a gap of 10 beside the source of
        // width 200.
        source->juce::Component::setTopLeftPosition (0, 0);
        picker->juce::Component::setTopLeftPosition (210, 0);
        // The window sizes itself to the content but does not delete it, since content is a member
        // of this fixture.
        window.setContentNonOwned (&content, true);
    }

    ~EyedropperTest() override
    {
        // The base fixture's destructor releases the widgets after the members here are gone, so
        // they are taken out of content first. The window lets go of content next, because content
        // is declared after it and is therefore destroyed before it.
        content.removeAllChildren();
        window.clearContentComponent();
    }

    // Builds a drag with the left button held. Both points are in the component's own coordinates:
    // "to" is where the pointer is now, "from" where the button went down.
    juce::MouseEvent dragOver (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
    {
        return mouseAt (component, to, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), from);
    }

    juce::DocumentWindow window { "picking", juce::Colours::darkgrey, 0 };
    juce::Component content;
    ColorDefaultWidget* source = nullptr;
    ColorDefaultWidget* picker = nullptr;
};

TEST_F (EyedropperTest, TheEyedropperRestsInTheRightCornerInItsDarkGrey)
{
    auto* button = picker->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    // The button keeps 2 pixels to the right edge: 180 + 18 = 198 of 200. Its centre is then (180
    // + 9, 2 + 9) = (189, 11), the pixel sampled here and in the drag test.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (200 - 20, 2, 18, 18));
    EXPECT_EQ (ColorDefaultWidget::getNormalPickerColour(), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (snapshot (*picker).getPixelAt (200 - 11, 11), juce::Colour (0xff2a2a2a)) << "where the image leaves the background";
    EXPECT_TRUE (picker->canStartPicking());

    // A read-only colour and a missing target both rule out picking, as there would be nothing to
    // write the colour to.
    auto* locked = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->locked, true, 200, 40);
    auto* bare = make<ColorDefaultWidget> ("ColorDefaultWidget", nullptr, true, 200, 40);
    ASSERT_TRUE (locked != nullptr && bare != nullptr);
    EXPECT_FALSE (locked->canStartPicking());
    EXPECT_FALSE (bare->canStartPicking());

    picker->deinitialize();
    EXPECT_EQ (picker->getEyedropperButton(), nullptr) << "only while initialized";
}

TEST_F (EyedropperTest, TheButtonPicksThroughTheEyedropperCallback)
{
    auto* button = picker->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    auto* callback = button->currentlyPicking.getCallback();
    // The callback hangs on the button's currentlyPicking value, so setting that value is what
    // starts and stops picking.
    ASSERT_NE (dynamic_cast<ColorWidgetPickerCallback*> (callback), nullptr);

    EXPECT_FALSE (callback->highlightsWidget()) << "a frame only";
    EXPECT_TRUE (callback->canStartPicking());
    EXPECT_EQ (callback->getPickedWidget (source), source);
    EXPECT_EQ (button->style->customTooltip.getValue(),
               "Pick color with Eyedropper tool (middle click or Escape to cancel)");
    EXPECT_FALSE (button->style->usesBackground.getValue());

    // Outside a window picking cannot run, but the value stays until a cancel turns it off.
    button->currentlyPicking.setValue (true);
    EXPECT_TRUE (button->currentlyPicking.getValue());
    callback->pickingCancelled();
    EXPECT_FALSE (button->currentlyPicking.getValue());
}

TEST_F (EyedropperTest, OnlyImageViewsAndOtherColourWidgetsCanBePicked)
{
    EXPECT_EQ (picker->getPickableWidget (source), source);
    EXPECT_EQ (picker->getPickableWidget (picker), nullptr) << "not itself";
    EXPECT_EQ (picker->getPickableWidget (nullptr), nullptr);

    // A widget with a parent but of none of the picked classes: names that no library registers
    // match nothing.
    auto* button = source->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    // Makes sure that the refusal below comes from the class and not from a missing parent. The
    // button sits inside a colour widget, so being inside one is not enough, unlike with the views
    // further down.
    ASSERT_NE (button->getParent(), nullptr);
    EXPECT_EQ (picker->getPickableWidget (button), nullptr);
}

/** Plain widgets, registered under the names of the views a colour is picked from (their own
    classes live in later layers) and, the last, under a name of no view. */
template <int id>
class PickableViewProbe : public LegacyWidget {};

// The id makes each probe a separate C++ type, so that identical widgets can be registered as
// separate classes.
template <int id>
class PickableViewProbeClass : public zek::CppClassOf<PickableViewProbe<id>, PickableViewProbeClass<id>>
{
public:
    PickableViewProbeClass() : zek::CppClassOf<PickableViewProbe<id>, PickableViewProbeClass<id>> ({ "LegacyWidget", false }) {}
};

class PickableViewTestLibrary : public zek::Library
{
public:
    PickableViewTestLibrary()               { addRegistrations (rows); }
    ~PickableViewTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "PickableViewTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<PickableViewProbeClass<0>>   ("Viewport"),
        zek::registerClass<PickableViewProbeClass<1>>   ("ThumbnailFileWidget"),
        zek::registerClass<PickableViewProbeClass<2>>   ("Color2dBufferDefaultWidget"),
        zek::registerClass<PickableViewProbeClass<3>>   ("PickedViewContent"),
    };
};

TEST_F (EyedropperTest, AViewAndAnythingInsideItAtAnyDepthCanBePicked)
{
    // The library has to be added before findClass can find its names, and it is removed only
    // after the widgets made from it are released.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<PickableViewTestLibrary>());

    auto makeWidget = [] (const char* className) -> Widget*
    {
        auto* object = zek::findClass (className)->createObject();
        // This reference belongs to the test, which gives it back at the end of the round.
        object->addReference();
        return dynamic_cast<Widget*> (object);
    };

    for (auto* viewClass : { "Viewport", "ThumbnailFileWidget", "Color2dBufferDefaultWidget" })
    {
        SCOPED_TRACE (viewClass);
        auto* view = makeWidget (viewClass);
        auto* content = makeWidget ("PickedViewContent");
        auto* deeper = makeWidget ("PickedViewContent");
        ASSERT_TRUE (view != nullptr && content != nullptr && deeper != nullptr);
        content->setParent (view);
        deeper->setParent (content);

        EXPECT_EQ (picker->getPickableWidget (view), view);
        // The result is the widget that was asked about, not the view around it.
        EXPECT_EQ (picker->getPickableWidget (content), content);
        EXPECT_EQ (picker->getPickableWidget (deeper), deeper) << "any depth";

        // Unlinked from the innermost outwards, before the references are given back. The same
        // widget that was accepted a moment ago is now refused, so it was the view among its
        // parents that counted.
        deeper->setParent (nullptr);
        content->setParent (nullptr);
        EXPECT_EQ (picker->getPickableWidget (deeper), nullptr) << "outside every view";

        for (auto* widget : { deeper, content, view })
            widget->releaseReference (true);
    }

    zek::TopLevelLibrary::getInstance()->removeLibrary ("PickableViewTests");
}

TEST_F (EyedropperTest, DraggingPreviewsTheColourUnderThePointerAndReleasingPicksItAsOneStep)
{
    auto* button = picker->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    const auto before = record->tint.getColour();

    picker->pickingStarted();
    EXPECT_EQ (button->background.get() != nullptr, true);
    EXPECT_EQ (snapshot (*picker).getPixelAt (200 - 11, 11), juce::Colour (0xff808080)) << "grey while picking";

    // Over the source's swatch, left of its text: its colour.
    picker->pickingDragged (dragOver (*source, { 5, 5 }, { 8, 30 }));
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, 2, 200, 18)) << "the button covers the widget";
    EXPECT_EQ (snapshot (*picker).getPixelAt (100, 10), juce::Colour (0xff3366cc)) << "and previews the colour";
    // A preview changes only what the button shows; the history stays empty until the colour is
    // picked.
    EXPECT_TRUE (steps().isEmpty());

    // Picking reads the colour at the same point again and writes it to the target. Ending then
    // puts the button back into its corner with its resting colour.
    picker->colourPicked (dragOver (*source, { 5, 5 }, { 8, 30 }));
    picker->pickingEnded();
    EXPECT_EQ (record->tint.getColour(), juce::Colour (0xff3366cc));
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (200 - 20, 2, 18, 18));
    EXPECT_EQ (snapshot (*picker).getPixelAt (200 - 11, 11), juce::Colour (0xff2a2a2a));

    service->history.undo();
    EXPECT_EQ (record->tint.getColour(), before);
}

TEST_F (EyedropperTest, OutsideADocumentWindowThePickedColourIsTransparentBlack)
{
    // The widget shows the same record colour as source, so the missing window is what makes the
    // result differ from the one for source below.
    auto* loose = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, true, 200, 40);
    juce::Component holder;
    holder.addAndMakeVisible (loose);

    EXPECT_EQ (loose->getColourUnderMouse (dragOver (*loose, { 5, 5 }, { 8, 30 })), juce::Colour (0x00000000));
    EXPECT_EQ (picker->getColourUnderMouse (dragOver (*source, { 5, 5 }, { 8, 30 })), juce::Colour (0xff3366cc));

    // The holder goes at the end of this test, while the widget lives on until the fixture
    // releases it.
    holder.removeAllChildren();
}

} // namespace
} // namespace flox::test
