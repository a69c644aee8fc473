#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/StringObject.h"

#include <functional>

// The text of the value widgets that draw it through a JUCE label must read on the skin's
// background: light on a dark skin, before any skin is applied (the look then has the default
// skin's colours) and after another skin replaces it while the widgets are shown.

namespace flox::test
{
namespace
{

/** The values the widgets show. */
class TextColourRecord : public zek::Object
{
public:
    TextColourRecord()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &title, &level, &ratio })
            variable->setParent (this);
    }

    zek::StringObject title;
    zek::Integer level;
    zek::Real ratio;
};

class TextColourRecordClass : public zek::CppClassOf<TextColourRecord, TextColourRecordClass>
{
public:
    TextColourRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (TextColourRecord, title, "String", false),
        ZEK_VARIABLE (TextColourRecord, level, "Integer", false),
        ZEK_VARIABLE (TextColourRecord, ratio, "Real", false) } }) {}
};

class TextColourTestLibrary : public zek::Library
{
public:
    TextColourTestLibrary()             { addRegistrations (rows); }
    ~TextColourTestLibrary() override   { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "TextColourTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<TextColourRecordClass> ("TextColourRecord"),
    };
};

/** Pixels of an image that the predicate accepts. */
int countTextColourPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& accepts)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += accepts (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

//==============================================================================
/** A fresh look-and-feel (no skin applied yet) as JUCE's default, a TextColourRecord and the widgets
    made on its values, each at its default size. */
class ValueWidgetTextColourTest : public FloxModelTest
{
protected:
    ValueWidgetTextColourTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TextColourTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        record = dynamic_cast<TextColourRecord*> (zek::findClass ("TextColourRecord")->createObject());
        record->addReference();
        record->title.setValue ("Network");
        record->level.setValue (5);
        record->ratio.setValue (0.25);
    }

    ~ValueWidgetTextColourTest() override
    {
        releaseValueWidgets (widgets);
        record->releaseReference (true);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("TextColourTests");
    }

    /** The widget of the class on target, set up by prepare, initialized at its default size. */
    ObjectValueWidget* makeShown (const char* className, zek::Object& target,
                                  const std::function<void (ObjectValueWidget&)>& prepare)
    {
        auto* widget = makeHeldValueWidget (widgets, className, &target);

        if (widget == nullptr)
            return nullptr;

        prepare (*widget);
        showValueWidget (*widget, 80, 20);
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        widget->setBounds (0, 0, juce::jmax (width, 40), juce::jmax (height, 20));
        return widget;
    }

    /** The widget painted over a canvas of the colour. */
    static juce::Image paintedOver (juce::Component& widget, juce::Colour canvas)
    {
        juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (canvas);
        g.drawImageAt (widget.createComponentSnapshot (widget.getLocalBounds(), true, 1.0f), 0, 0);
        return image;
    }

    /** The ink of the label's text when drawn by itself in white with the label's font, over the
        canvas, in the label's area: the number of pixels that text covers fully enough to read. */
    static int fullInkOf (juce::Label& label, juce::Colour canvas)
    {
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (canvas);
        g.setColour (juce::Colours::white);
        g.setFont (label.getFont());
        g.drawText (label.getText(), label.getLocalBounds(), juce::Justification::centredLeft, false);
        return countTextColourPixels (image, [] (juce::Colour c) { return c.getBrightness() > 0.8f; });
    }

    struct Case
    {
        const char* what;
        const char* className;
        zek::Object* target;
        std::function<void (ObjectValueWidget&)> prepare;
    };

    /** The category title of the preferences (large and bold), a whole number and a real; the numbers
        without their triangles, which are no text. */
    std::vector<Case> cases()
    {
        const auto noTriangles = [] (ObjectValueWidget& widget)
        {
            if (auto* number = dynamic_cast<NumberDefaultWidget*> (&widget))
                number->displayTriangles.setValue (false);
        };

        return {
            { "string title", "StringDefaultWidget", &record->title, [] (ObjectValueWidget& widget)
                {
                    auto& text = dynamic_cast<StringDefaultWidget&> (widget);
                    text.fontSize.setValue (20);
                    text.bold.setValue (true);
                } },
            { "integer", "NumberDefaultWidget", &record->level, noTriangles },
            { "real", "NumberDefaultWidget", &record->ratio, noTriangles },
        };
    }

    static juce::Label* labelOf (ObjectValueWidget& widget)
    {
        for (auto* child : widget.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    FloxLookAndFeel lookAndFeel;
    TextColourRecord* record = nullptr;
    std::vector<zek::Object*> widgets;
};

TEST_F (ValueWidgetTextColourTest, TextIsLightOnTheDarkSkinBeforeAnySkinIsApplied)
{
    const auto canvas = SkinConfiguration().background.getColour();
    ASSERT_LT (canvas.getBrightness(), 0.5f) << "the default skin is dark";

    for (auto& c : cases())
    {
        auto* widget = makeShown (c.className, *c.target, c.prepare);
        ASSERT_NE (widget, nullptr) << c.what;
        auto* label = labelOf (*widget);
        ASSERT_NE (label, nullptr) << c.what;
        ASSERT_FALSE (label->getText().isEmpty()) << c.what;

        const auto image = paintedOver (*widget, canvas);
        const int light = countTextColourPixels (image, [] (juce::Colour p) { return p.getBrightness() > 0.8f; });
        const int darker = countTextColourPixels (image, [canvas] (juce::Colour p)
                                                  { return p.getBrightness() < canvas.getBrightness() - 0.1f; });
        const int fullInk = fullInkOf (*label, canvas);
        ASSERT_GT (fullInk, 0) << c.what;

        EXPECT_GE (light, fullInk / 2) << c.what << ": \"" << label->getText() << "\" reads light";
        EXPECT_EQ (darker, 0) << c.what << ": no text darker than the background";
    }
}

TEST_F (ValueWidgetTextColourTest, ShownTextTakesTheColourOfASkinAppliedLater)
{
    std::vector<std::pair<ObjectValueWidget*, const char*>> shown;

    for (auto& c : cases())
        shown.emplace_back (makeShown (c.className, *c.target, c.prepare), c.what);

    // A light skin with dark text replaces the default, as the UI service applies one.
    SkinConfiguration light;
    light.background.setColour (juce::Colour (230, 230, 230));
    light.activeText.setColour (juce::Colour (20, 20, 20));
    lookAndFeel.applySkinConfiguration (light);

    const auto canvas = light.background.getColour();

    for (auto& [widget, what] : shown)
    {
        ASSERT_NE (widget, nullptr) << what;
        widget->sendLookAndFeelChange();
        auto* label = labelOf (*widget);
        ASSERT_NE (label, nullptr) << what;

        const auto image = paintedOver (*widget, canvas);
        const int dark = countTextColourPixels (image, [] (juce::Colour p) { return p.getBrightness() < 0.25f; });
        const int lighter = countTextColourPixels (image, [canvas] (juce::Colour p)
                                                   { return p.getBrightness() > canvas.getBrightness() + 0.05f; });
        const int fullInk = fullInkOf (*label, juce::Colours::black);

        EXPECT_GE (dark, fullInk / 2) << what << ": dark text on the light skin";
        EXPECT_EQ (lighter, 0) << what << ": none of the former skin's white text left";
    }
}

} // namespace
} // namespace flox::test
