/*
 * Drives a popup button inside a test window and checks where its content opens, which mouse and
 * key events open or close it, how it is drawn, what it observes and which defaults it starts
 * with. The fixture registers a small probe content class, makes widgets through the class
 * registry and holds them until the test ends. Each test then sets the button's variables and
 * sends events or calls it directly.
 */
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

/** A popup content of a chosen default size that takes the mouse. */
class PopupProbeContent : public LegacyWidget
{
public:
    static constexpr const char* baseClassName = "LegacyWidget";

    // Reports the two fields below, which no test changes, so the expected popup rectangles can be
    // worked out from a fixed 150 x 80.
    void computeDefaultSize (int& width, int& height) override
    {
        width = defaultWidth;
        height = defaultHeight;
    }

    int defaultWidth = 150;
    int defaultHeight = 80;
};

const zek::LibraryRegistration buttonPopupTestClasses[] =
{
    zek::registerClass<TestClassOf<PopupProbeContent>> ("PopupProbeContent"),
};

} // namespace

class ButtonPopupLayoutTest : public SkinFolderTest
{
protected:
    // makeButtonIn looks the probe class up by name and uses the result at once, so the class has
    // to be registered before a test body runs.
    ButtonPopupLayoutTest()
    {
        TestClassLibrary::add ("ButtonPopupTests", buttonPopupTestClasses);
    }

    // The order matters: the open popup is closed while its widgets still exist, the widgets are
    // released next, and only then does the library that holds their class go. The window is a
    // local of the test body, so it is already gone here; a JUCE parent detaches its children
    // without deleting them.
    ~ButtonPopupLayoutTest() override
    {
        PopupBased::closeOpenPopup();
        holders.clear();
        TestClassLibrary::remove ("ButtonPopupTests");
    }

    /** A new widget of the registered class, held until the end of the test. */
    template <class T>
    T* make (const juce::String& className)
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        // Not an ASSERT: gtest's fatal macros need a function that returns void. A failed creation
        // is recorded and null is returned.
        EXPECT_NE (widget, nullptr) << className;
        holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (widget));
        return widget;
    }

    /** A button made through its class, with a 150 x 80 content, shown in window at (x, y) as 100 x 20. */
    ButtonPopupLayout* makeButtonIn (juce::Component& window, int x, int y)
    {
        // Made through the class and not with new, so openInsideCurrentWindow starts as true. The
        // content then opens as a child of the window, where the mouse events sent to that window
        // can reach it.
        auto* button = make<ButtonPopupLayout> ("ButtonPopupLayout");
        button->popupContent.set (dynamic_cast<Widget*> (zek::findClass ("PopupProbeContent")->createObject()), true);
        button->initialize();
        window.addAndMakeVisible (button);
        button->setBounds (x, y, 100, 20);
        return button;
    }

    // Each owner sits behind a unique_ptr, so it keeps its address when the vector grows.
    std::vector<std::unique_ptr<zek::OwnedPointer<Widget>>> holders;
};

TEST_F (ButtonPopupLayoutTest, ButtonPopupOpensBesideTheButtonOnEachSide)
{
    // The button is 100 x 20 at screen (200, 300); the content's default size is 150 x 80.
    struct Case { int direction; juce::Point<int> expected; };
    // The content is centred along the side it opens on. Below: x = 200 + (100 - 150) / 2 = 175, y
    // = 300 + 20 = 320. Above: y = 300 - 80 = 220. To the right: x = 200 + 100 = 300, y = 300 +
    // (20 - 80) / 2 = 270.
    const Case cases[] =
    {
        { Direction::bottom,    { 175, 320 } },
        { Direction::top,       { 175, 220 } },
        { Direction::right,     { 300, 270 } },
        { Direction::left,      { 50, 270 } },      // its right edge touches the button's left edge
    };

    DesktopWindow window ({ 150, 250, 600, 400 });
    auto* button = makeButtonIn (window, 50, 50);
    // Window origin (150, 250) plus (50, 50) gives (200, 300). The expected points are absolute,
    // so the test stops here if the window was placed elsewhere.
    ASSERT_EQ (button->getScreenBounds(), juce::Rectangle<int> (200, 300, 100, 20));
    auto* content = button->popupContent.get();

    for (bool inside : { false, true })
    {
        button->openInsideCurrentWindow.setValue (inside);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (inside ? "inside, " : "desktop, ") + Direction (c.direction).toString());
            button->direction.setValue (c.direction);
            // The loop never closes the popup itself, so every case after the first opens with a
            // new direction or place following an earlier opening.
            button->openPopup();

            ASSERT_TRUE (button->isPopupOpen());
            EXPECT_EQ (content->getComponent()->getScreenBounds(), juce::Rectangle<int> (c.expected.x, c.expected.y, 150, 80));
            // On the desktop the content is a top-level component without a parent; inside, it is
            // a child of the window. The screen bounds must be the same both ways.
            EXPECT_EQ (content->getComponent()->isOnDesktop(), ! inside);
            EXPECT_EQ (content->getComponent()->getParentComponent(), inside ? &window : nullptr);
        }
    }

    // Odd sizes: integer halves.
    EXPECT_EQ (ButtonPopupLayout::computePopupPosition ({ 10, 10, 21, 11 }, { 7, 5 }, Direction::bottom), juce::Point<int> (17, 21));
    // Down the side: 10 + 11 / 2 - 5 / 2 = 10 + 5 - 2 = 13. In the line before, across: 10 + 21 /
    // 2 - 7 / 2 = 10 + 10 - 3 = 17.
    EXPECT_EQ (ButtonPopupLayout::computePopupPosition ({ 10, 10, 21, 11 }, { 7, 5 }, Direction::right), juce::Point<int> (31, 13));
}

TEST_F (ButtonPopupLayoutTest, ButtonPopupOpensOnAClickOrReturnAndOnHoverWhenAsked)
{
    DesktopWindow window ({ 100, 100, 500, 400 });
    auto* button = makeButtonIn (window, 200, 300);
    button->direction.setValue (Direction::top);

    // In window coordinates the button covers x 200 to 300 and y 300 to 320, so this is its
    // centre.
    window.click ({ 250, 310 });
    EXPECT_TRUE (button->isPopupOpen()) << "click";

    window.click ({ 20, 20 });
    EXPECT_FALSE (button->isPopupOpen()) << "a click elsewhere closes it";

    button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (button->isPopupOpen()) << "Return";
    button->closePopup();

    window.mouse ({ 250, 310 }, false);
    EXPECT_FALSE (button->isPopupOpen()) << "hovering opens nothing by default";
    // Takes the pointer off the button again, so that the next move to (250, 310) enters it anew
    // with hoverToOpen set.
    window.mouse ({ 20, 20 }, false);

    button->hoverToOpen.setValue (true);
    window.mouse ({ 250, 310 }, false);
    EXPECT_TRUE (button->isPopupOpen()) << "hover to open";
}

TEST_F (ButtonPopupLayoutTest, ButtonPopupClosesOnMouseExitOnlyOutsideItsButtonAndContent)
{
    DesktopWindow window ({ 100, 100, 500, 400 });
    auto* button = makeButtonIn (window, 200, 300);
    // Keeps hoverToOpen off, so passing over it opens no popup of its own that could replace the
    // one under test.
    auto* other = makeButtonIn (window, 20, 20);
    auto* plainWidget = make<PopupProbeContent> ("PopupProbeContent");
    plainWidget->initialize();
    window.addAndMakeVisible (plainWidget);
    plainWidget->setBounds (350, 20, 100, 50);

    button->direction.setValue (Direction::top);
    button->closeOnMouseExit.setValue (true);
    button->hoverToOpen.setValue (true);

    // The content opens above the button, at (175, 220) of the window.
    window.mouse ({ 250, 310 }, false);
    ASSERT_TRUE (button->isPopupOpen());
    // The content covers x 175 to 325 and y 220 to 300, so this point is over it and off the
    // button.
    window.mouse ({ 250, 250 }, false);
    EXPECT_TRUE (button->isPopupOpen()) << "over the popup";
    window.mouse ({ 250, 310 }, false);
    EXPECT_TRUE (button->isPopupOpen()) << "back over the button";
    window.mouse ({ 40, 25 }, false);
    EXPECT_TRUE (button->isPopupOpen()) << "over another button popup layout";
    // Inside plainWidget, which covers x 350 to 450 and y 20 to 70. It is neither the button, its
    // content nor another popup button, so the popup closes.
    window.mouse ({ 400, 40 }, false);
    EXPECT_FALSE (button->isPopupOpen()) << "over another widget";
    juce::ignoreUnused (other);
}

TEST_F (ButtonPopupLayoutTest, ButtonPopupIsDrawnDownDimmedAndInItsStateAsTheVariablesSay)
{
    writeStrip ("Backgrounds/probe-3.png", 3, 10, 10, false, false);
    DesktopWindow window ({ 100, 100, 500, 400 });
    auto* button = makeButtonIn (window, 200, 300);
    auto* style = new TextButtonStyle();
    style->background.setValue ("Backgrounds/probe-3.png");
    button->style.set (style, true);

    // Tells which frame of the strip is painted by comparing one pixel near the corner with each
    // frame's colour; -1 means that none matched. Frame 0 is the normal state and frame 2 the down
    // state.
    const auto frameShown = [button]
    {
        auto image = button->createComponentSnapshot (button->getLocalBounds());
        for (int frame = 0; frame < 3; ++frame)
            if (image.getPixelAt (2, 2) == frameColour (frame))
                return frame;
        return -1;
    };

    EXPECT_EQ (frameShown(), 0);
    EXPECT_EQ (button->getAlpha(), 1.0f);

    button->isDownWhenPopupOpened.setValue (true);
    button->openPopup();
    EXPECT_EQ (frameShown(), 2) << "down while its popup is shown";
    button->closePopup();
    EXPECT_EQ (frameShown(), 0);

    button->isDown.setValue (true);
    EXPECT_EQ (frameShown(), 2) << "isDown";
    button->isDown.setValue (false);

    // Without content: dimmed, and opening shows nothing.
    button->popupContent.set (nullptr, true);
    // The snapshot ignores the component's own alpha, so the plain frame colour still matches
    // although the button is dimmed; the dimming is read from getAlpha instead.
    EXPECT_EQ (frameShown(), 0);
    EXPECT_FLOAT_EQ (button->getAlpha(), 0.4f);
    button->openPopup();
    // Asks for the open popup of the whole program, so content opened on behalf of anything else
    // would show up too.
    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);

    // Without a style nothing is painted over the background.
    button->style.set (nullptr, true);
    auto bare = button->createComponentSnapshot (button->getLocalBounds());
    // The snapshot of a non-opaque component starts out transparent, so zero alpha means that
    // nothing was painted at this pixel.
    EXPECT_EQ (bare.getPixelAt (2, 2).getAlpha(), 0);
}

TEST_F (ButtonPopupLayoutTest, ButtonPopupWatchesItsContentAndTheContentVisibility)
{
    DesktopWindow window ({ 100, 100, 500, 400 });
    auto* button = makeButtonIn (window, 200, 300);
    auto* first = button->popupContent.get();

    // What it watches repaints it: the content (whose presence dims the button) and its visibility.
    EXPECT_TRUE (button->isObserving (*first));
    EXPECT_TRUE (button->isObserving (first->visibility));

    auto* second = dynamic_cast<Widget*> (zek::findClass ("PopupProbeContent")->createObject());
    button->popupContent.set (second, true);
    EXPECT_TRUE (button->isObserving (*second));
    EXPECT_TRUE (button->isObserving (second->visibility));
    // Two are left: the new content and its visibility. The replaced content was owned by
    // popupContent, so the test counts what is observed and does not touch first again.
    EXPECT_EQ (button->getObservedObjects().size(), 2u) << "the previous content is no longer watched";

    button->popupContent.set (nullptr, true);
    EXPECT_TRUE (button->getObservedObjects().empty());
}

TEST_F (ButtonPopupLayoutTest, ButtonPopupDefaultsDifferThroughTheClassAndMadeDirectly)
{
    auto* throughClass = make<ButtonPopupLayout> ("ButtonPopupLayout");
    ButtonPopupLayout direct;

    // One row per setting, with a reader that returns it as a var, so integers and booleans share
    // one loop. Only direction and openInsideCurrentWindow differ: the class gives left and true,
    // direct construction top and false.
    struct Case { const char* name; juce::var viaClass, madeDirectly; std::function<juce::var (ButtonPopupLayout&)> read; };
    const Case cases[] =
    {
        { "direction", Direction::left, Direction::top, [] (ButtonPopupLayout& b) { return juce::var ((int) b.direction.getValue()); } },
        { "openInsideCurrentWindow", true, false, [] (ButtonPopupLayout& b) { return juce::var (b.openInsideCurrentWindow.getValue()); } },
        { "isDown", false, false, [] (ButtonPopupLayout& b) { return juce::var (b.isDown.getValue()); } },
        { "hoverToOpen", false, false, [] (ButtonPopupLayout& b) { return juce::var (b.hoverToOpen.getValue()); } },
        { "closeOnMouseExit", false, false, [] (ButtonPopupLayout& b) { return juce::var (b.closeOnMouseExit.getValue()); } },
        { "closeOnInsideClick", false, false, [] (ButtonPopupLayout& b) { return juce::var (b.closeOnInsideClick.getValue()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.read (*throughClass), c.viaClass);
        EXPECT_EQ (c.read (direct), c.madeDirectly);
    }

    // The popup settings are the widget's own variables, in the declared order.
    auto* cls = zek::findClass ("ButtonPopupLayout");
    ASSERT_NE (cls, nullptr);
    const juce::StringArray expected { "direction", "isDown", "isDownWhenPopupOpened", "hoverToOpen", "closeOnMouseExit",
                                       "closeOnInsideClick", "openInsideCurrentWindow", "popupContent", "style" };
    // A class numbers its inherited variables first, so its own ones start at this index:
    // direction at inherited + 0, style at inherited + 8.
    const auto inherited = cls->getNumInheritedVariables();

    for (int i = 0; i < expected.size(); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (inherited + i);
        ASSERT_NE (declaration, nullptr) << expected[i];
        EXPECT_EQ (declaration->getName(), expected[i]);
    }

    // Compares addresses: the variable found by name must be the member itself, not a copy or a
    // neighbour bound to the wrong name.
    EXPECT_EQ (cls->getVariable (*throughClass, cls->findVariableIndex ("closeOnMouseExit")), &throughClass->closeOnMouseExit);
    EXPECT_EQ (cls->getVariable (*throughClass, cls->findVariableIndex ("style")), &throughClass->style);
}

} // namespace flox::test
