#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"

namespace flox::test
{
namespace
{

/** Two kinds of named things: a gadget has a table row of its own, a gizmo takes the generic one. */
struct IconProbeGadget : zek::Object
{
    IconProbeGadget()   { name.setParent (this); }
    zek::StringObject name;
};

class IconProbeGadgetClass : public zek::CppClassOf<IconProbeGadget, IconProbeGadgetClass>
{
public:
    IconProbeGadgetClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (IconProbeGadget, name, "String", false) } }) {}
};

struct IconProbeGizmo : IconProbeGadget {};

class IconProbeGizmoClass : public zek::CppClassOf<IconProbeGizmo, IconProbeGizmoClass>
{
public:
    IconProbeGizmoClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (IconProbeGizmo, name, "String", false) } }) {}
};

/** The gadget's row; counts how often it is prepared. */
struct IconProbeGadgetRow : ObjectTableRow
{
    void initializeRow() override    { ++preparations; }
    int preparations = 0;
};

class IconProbeGadgetRowClass : public zek::CppClassOf<IconProbeGadgetRow, IconProbeGadgetRowClass>
{
public:
    IconProbeGadgetRowClass() : CppClassOf ({ "ObjectTableRow" }) {}
};

class IconProbeLibrary : public zek::Library
{
public:
    IconProbeLibrary()              { addRegistrations (rows); }
    ~IconProbeLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "IconProbeTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<IconProbeGadgetClass>    ("IconProbeGadget"),
        zek::registerClass<IconProbeGizmoClass>     ("IconProbeGizmo"),
        zek::registerClass<IconProbeGadgetRowClass> ("IconProbeGadgetTableRow"),
    };
};

const juce::Colour gadgetColour (0xff2040c0), gizmoColour (0xffc02040);

} // namespace

/** The choice widgets' fixture with the probe classes, their 16 x 16 icons in the skin, and white
    text on the black canvas. */
class IconAndFriendlyNameTest : public ChoiceWidgetTest
{
protected:
    IconAndFriendlyNameTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<IconProbeLibrary>());
        lookAndFeel.setColour (juce::Label::textColourId, juce::Colours::white);

        for (auto [className, colour] : { std::pair { "IconProbeGadget", gadgetColour }, std::pair { "IconProbeGizmo", gizmoColour } })
        {
            juce::Image icon (juce::Image::ARGB, 16, 16, true);
            icon.clear (icon.getBounds(), colour);
            writeImage (juce::String ("Class/") + className + ".png", icon);
        }

        gadget = makeNamed<IconProbeGadget> ("IconProbeGadget", "Amp");
        gizmo = makeNamed<IconProbeGizmo> ("IconProbeGizmo", "Desk");
    }

    ~IconAndFriendlyNameTest() override
    {
        for (auto* widget : widgets)
            widget->releaseReference (true);

        widgets.clear();
        gadgetHolder.reset();
        gizmoHolder.reset();
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("IconProbeTests");
    }

    /** A new named probe of that class, held by the test (one of each class at a time). */
    template <class T>
    T* makeNamed (const char* className, const char* name)
    {
        auto* object = dynamic_cast<T*> (zek::findClass (className)->createObject());
        object->name.setValue (name);
        (std::is_same_v<T, IconProbeGizmo> ? gizmoHolder : gadgetHolder) = std::make_unique<zek::OwnedPointer<zek::Object>> (object);
        return object;
    }

    /** Whether any pixel of area differs from the canvas. */
    static bool anythingDrawnIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != canvasColour)
                    return true;

        return false;
    }

    /** Where the cell's label lies in the widget. */
    static juce::Rectangle<int> getNameArea (IconAndFriendlyNameValueWidget& widget)
    {
        auto* label = widget.widget.getLabelWidget();
        return label != nullptr ? widget.getLocalArea (label, label->getLocalBounds()) : juce::Rectangle<int>();
    }

    IconProbeGadget* gadget = nullptr;
    IconProbeGizmo* gizmo = nullptr;
    std::unique_ptr<zek::OwnedPointer<zek::Object>> gadgetHolder, gizmoHolder;
};

TEST_F (IconAndFriendlyNameTest, WithoutTargetTheCellShowsNothingAndHoldsNoRow)
{
    auto* widget = make<IconAndFriendlyNameValueWidget> ("IconAndFriendlyNameValueWidget", nullptr, true, 120, 20);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getRow(), nullptr);
    EXPECT_EQ (widget->widget.getTarget(), nullptr);
    EXPECT_EQ (widget->widget.getShownObject(), nullptr);
    EXPECT_FALSE (anythingDrawnIn (snapshot (*widget), { 0, 0, 120, 20 }));

    // The cell was made with both layout flags off and shown with both on.
    EXPECT_TRUE (widget->widget.hasNoIndentation());
    EXPECT_TRUE (widget->widget.isExpandButtonAfterLabel());
    EXPECT_FALSE (MainColumnTableRowWidget().hasNoIndentation());
    EXPECT_FALSE (MainColumnTableRowWidget().isExpandButtonAfterLabel());
}

TEST_F (IconAndFriendlyNameTest, TheCellShowsTheIconAndNameThroughTheRowOfTheTargetsClass)
{
    auto* widget = make<IconAndFriendlyNameValueWidget> ("IconAndFriendlyNameValueWidget", gadget, true, 120, 20);
    ASSERT_NE (widget, nullptr);

    auto* row = dynamic_cast<IconProbeGadgetRow*> (widget->getRow());
    ASSERT_NE (row, nullptr) << "the row class of the target's class";
    EXPECT_EQ (row->preparations, 1);
    EXPECT_EQ (row->getTarget(), gadget);
    EXPECT_EQ (row->getParent(), widget);
    EXPECT_EQ (widget->widget.getTarget(), row);
    EXPECT_EQ (widget->widget.fullLabel.getValue(), "Amp");

    auto image = snapshot (*widget);
    EXPECT_EQ (image.getPixelAt (10, 10), gadgetColour) << "the icon's square";
    const auto nameArea = getNameArea (*widget);
    EXPECT_TRUE (anythingDrawnIn (image, nameArea)) << "the name";

    // The default size follows the measured name.
    const auto font = widget->widget.getLabelWidget()->getLabelFont();
    int width = 0, height = 0, longerWidth = 0;
    widget->computeDefaultSize (width, height);

    // A new name is drawn, and measured, once the row takes it as tables make it (the base row
    // does not follow its target's changes by itself).
    gadget->name.setValue ("Amplifier rack");
    row->updateLabel();
    const auto renamed = snapshot (*widget);
    bool redrawn = false;

    for (int y = nameArea.getY(); y < nameArea.getBottom() && ! redrawn; ++y)
        for (int x = nameArea.getX(); x < nameArea.getRight() && ! redrawn; ++x)
            redrawn = renamed.getPixelAt (x, y) != image.getPixelAt (x, y);

    EXPECT_TRUE (redrawn);
    widget->computeDefaultSize (longerWidth, height);
    EXPECT_EQ (longerWidth - width, font.getStringWidth ("Amplifier rack") - font.getStringWidth ("Amp"));

    // Another target of another class: a fresh row of that class and its icon.
    widget->setTarget (gizmo, false);
    auto* gizmoRow = widget->getRow();
    ASSERT_NE (gizmoRow, nullptr);
    EXPECT_EQ (gizmoRow->getClass(), VariableTableRowClass::getInstance()) << "no row class of its own";
    EXPECT_EQ (dynamic_cast<zek::Attachable*> (gizmoRow)->getTarget(), gizmo);
    EXPECT_EQ (widget->widget.getTarget(), gizmoRow);
    EXPECT_EQ (widget->widget.fullLabel.getValue(), "Desk");
    EXPECT_EQ (snapshot (*widget).getPixelAt (10, 10), gizmoColour);

    // Back to no target: no row, an empty cell.
    widget->setTarget (nullptr, false);
    EXPECT_EQ (widget->getRow(), nullptr);
    EXPECT_EQ (widget->widget.getTarget(), nullptr);
    EXPECT_FALSE (anythingDrawnIn (snapshot (*widget), { 0, 0, 120, 20 }));
}

TEST_F (IconAndFriendlyNameTest, ATargetThatGoesLeavesAnEmptyCell)
{
    auto* widget = make<IconAndFriendlyNameValueWidget> ("IconAndFriendlyNameValueWidget", gizmo, true, 120, 20);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (anythingDrawnIn (snapshot (*widget), { 0, 0, 120, 20 }));

    gizmoHolder.reset();
    gizmo = nullptr;

    EXPECT_EQ (widget->widget.getShownObject(), nullptr);
    EXPECT_TRUE (widget->widget.fullLabel.getValue().isEmpty());
    EXPECT_FALSE (anythingDrawnIn (snapshot (*widget), { 0, 0, 120, 20 }));
}

} // namespace flox::test
