/*
 * Builds a small record class out of registered test classes and checks the editors that stack
 * their parts in one row: a flag followed by its values, and two labelled coordinates. The test
 * library supplies the classes, the fixture holds one record of them, and each test makes editors
 * on the record's members. Static helpers turn a row into text or into a list of targets, so one
 * comparison covers order, class, caption and stretching. The tests then swap targets, run the
 * target update or change the bounds, and read the row again.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/ValueWidget/OptionalDefaultWidget.h"
#include "Flox/ValueWidget/PixelPointDefaultWidget.h"
#include "Flox/ValueWidget/PixelSizeDefaultWidget.h"
#include "Flox/ValueWidget/Tests/DefaultWidgetTestSupport.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test::stackedwidgets
{
namespace
{

/** A group of settings with two values besides its "enabled" flag: a number and a text. */
class StackedSettings : public zek::Optional
{
public:
    // The number comes before the text here and in the class object below; the row test expects
    // the editors in that same order.
    zek::Integer level;
    zek::StringObject title;
};

class StackedSettingsClass : public zek::CppClassOf<StackedSettings, StackedSettingsClass>
{
public:
    // Only the two added variables are listed. The flag comes with the base, named here as the
    // text "Optional", and its editor still stands first in the row.
    StackedSettingsClass() : CppClassOf ({ "Optional", false, {}, {
        ZEK_VARIABLE (StackedSettings, level, "Integer", false),
        ZEK_VARIABLE (StackedSettings, title, "String", false) } }) {}
};

/** The values the stacked editors edit. */
class StackedRecord : public zek::Object
{
public:
    zek::PixelPoint position;
    zek::PixelSize size;
    StackedSettings settings;
};

class StackedRecordClass : public zek::CppClassOf<StackedRecord, StackedRecordClass>
{
public:
    // The settings are declared under their own class name, not as "Optional", so finding their
    // editor means climbing to the base class.
    StackedRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StackedRecord, position, "PixelPoint", false),
        ZEK_VARIABLE (StackedRecord, size, "PixelSize", false),
        ZEK_VARIABLE (StackedRecord, settings, "StackedSettings", false) } }) {}
};

class StackedHistoryService : public SpaceHistoryService
{
public:
    StackedHistoryService() : SpaceHistoryService ("stackedWidgets") {}
};

using StackedHistoryServiceClass = SpaceHistoryServiceClassOf<StackedHistoryService>;

class StackedWidgetTestLibrary : public zek::Library
{
public:
    StackedWidgetTestLibrary()                  { addRegistrations (rows); }
    // undeclare() is called here and not left to the base destructor, so it runs before the rows
    // are removed and while this object is still a StackedWidgetTestLibrary.
    ~StackedWidgetTestLibrary() override        { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "StackedWidgetTests"; }

private:
    // The texts are the names by which classes are found: "StackedSettings" is the type named by
    // the record's variable, and "StackedRecord" is what the fixture passes to its base. Renaming
    // a row means changing those texts too.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<StackedSettingsClass>        ("StackedSettings"),
        zek::registerClass<StackedRecordClass>          ("StackedRecord"),
        zek::registerClass<StackedHistoryServiceClass>  ("StackedHistoryService"),
    };
};

class StackedWidgetTest : public RecordWidgetTest<FloxModelTest, StackedHistoryService, StackedRecord>
{
protected:
    StackedWidgetTest() : RecordWidgetTest (std::make_unique<StackedWidgetTestLibrary>(), "StackedRecord") {}

    /** The row's children as their caption, or their class's name for an editor without one, with
        "+h" and "+v" for their stretching, blank-separated. */
    static juce::String describeRow (StackLayout& row)
    {
        // A label "x =" that does not stretch, followed by a number editor that stretches both
        // ways, gives "x = " plus the number editor's class name plus "+h+v". Captions may contain
        // blanks themselves, so compare the result as a whole and do not split it.
        juce::StringArray parts;

        for (int i = 0; i < row.getNumWidgets(); ++i)
        {
            auto* child = row.getWidget (i);
            // A caption wins over the class name, so an editor that gained a caption would change
            // the expected texts of these tests.
            auto text = child->caption.getValue().isNotEmpty() ? child->caption.getValue() : child->getClass()->getName();

            if (child->layoutOptions.stretchInParentHorizontal.getValue())
                text << "+h";
            if (child->layoutOptions.stretchInParentVertical.getValue())
                text << "+v";

            parts.add (text);
        }

        return parts.joinIntoString (" ");
    }

    /** The targets of the row's children (null for a child that is no value widget), in order. */
    static std::vector<zek::Object*> targets (StackLayout& row)
    {
        std::vector<zek::Object*> found;

        for (int i = 0; i < row.getNumWidgets(); ++i)
        {
            auto* editor = dynamic_cast<ObjectValueWidget*> (row.getWidget (i));
            // Children without a target keep their place as null, so an index in the result is
            // also the index in the row; the pixel test relies on this with [1] and [3].
            found.push_back (editor != nullptr ? editor->getTarget() : nullptr);
        }

        return found;
    }

    /** The captions of the row's children (empty for the number editors), separated by "|". */
    static juce::String captions (StackLayout& row)
    {
        // Empty captions are added too, so the separators show the position: "x||y|" stands for
        // four children, namely "x", a number, "y" and a number.
        juce::StringArray texts;

        for (int i = 0; i < row.getNumWidgets(); ++i)
            texts.add (row.getWidget (i)->caption.getValue());

        return texts.joinIntoString ("|");
    }

    /** The row of one of the three stacked editors (null for another widget). */
    static StackLayout* rowOf (ObjectValueWidget* widget)
    {
        // Each of the three classes has its own `widget` member, so the row can only be reached
        // after a cast to the exact editor class.
        if (auto* point = dynamic_cast<PixelPointDefaultWidget*> (widget))
            return &point->widget;
        if (auto* size = dynamic_cast<PixelSizeDefaultWidget*> (widget))
            return &size->widget;
        if (auto* optional = dynamic_cast<OptionalDefaultWidget*> (widget))
            return &optional->widget;
        return nullptr;
    }

    // A reference to the base's pointer, not a copy of it: when `record` is set or changed after
    // construction, `values` follows.
    StackedRecord*& values = record;
};

//==============================================================================
TEST_F (StackedWidgetTest, TheLookAndFeelFindsEachStackedEditorByItsValueClass)
{
    expectDefaultWidgetClasses (widgets, { { &values->position, "PixelPointDefaultWidget" },
                                           { &values->size,     "PixelSizeDefaultWidget" },
                                           { &values->settings, "OptionalDefaultWidget" } });  // through the base class of the settings
}

TEST_F (StackedWidgetTest, AnOptionalShowsItsFlagThenItsValuesStretchedEachOnItsOwnVariable)
{
    auto* widget = make<OptionalDefaultWidget> ("OptionalDefaultWidget", &values->settings, true, 300, 20);
    ASSERT_NE (widget, nullptr);
    // The reference is taken once and still used after the target changes, so only the children of
    // the row may be replaced, not the row itself.
    auto& row = widget->widget;

    EXPECT_EQ (row.orientation.getValue(), StackLayout::horizontal);
    EXPECT_FALSE (row.editable.getValue()) << "the row takes no drops";

    // The flag keeps its size; the number stretches both ways, the text across only.
    const auto name = [] (const char* cls) { return zek::findClass (cls)->getName(); };
    // The class names are asked of the class objects, as describeRow does, so the comparison does
    // not depend on how a name is worded.
    const auto expectedRow = name ("BooleanDefaultWidget") + " " + name ("NumberDefaultWidget") + "+h+v "
                             + name ("StringDefaultWidget") + "+h";
    EXPECT_EQ (describeRow (row), expectedRow);
    EXPECT_EQ (targets (row), (std::vector<zek::Object*> { &values->settings.enabled, &values->settings.level,
                                                           &values->settings.title }));

    // Other settings: the row is built again for them at the target update.
    StackedSettings other;
    // Setting the target is only the first half; the row is checked after updateTarget(), which
    // has to follow each setTarget() here.
    widget->setTarget (&other, true);
    widget->updateTarget();
    EXPECT_EQ (describeRow (row), expectedRow);
    EXPECT_EQ (targets (row), (std::vector<zek::Object*> { &other.enabled, &other.level, &other.title }));
    // `other` is destroyed when this body ends, so the editor goes back to the record's settings
    // first and is not left with a dead target.
    widget->setTarget (&values->settings, true);
    widget->updateTarget();
}

TEST_F (StackedWidgetTest, PixelEditorsShowLabelsBeforeStretchedNumbersOnEachCoordinate)
{
    auto* point = make<PixelPointDefaultWidget> ("PixelPointDefaultWidget", &values->position, true, 200, 20);
    auto* size = make<PixelSizeDefaultWidget> ("PixelSizeDefaultWidget", &values->size, true, 300, 20);
    ASSERT_TRUE (point != nullptr && size != nullptr);

    const auto number = zek::findClass ("NumberDefaultWidget")->getName();
    EXPECT_EQ (describeRow (point->widget), "x = " + number + "+h+v y = " + number + "+h+v");
    EXPECT_EQ (describeRow (size->widget), "Width: " + number + "+h+v Height: " + number + "+h+v");
    EXPECT_EQ (point->widget.orientation.getValue(), StackLayout::horizontal);

    // The weak pointers name the labels of the row; each number edits its own coordinate.
    ASSERT_EQ (point->widget.getNumWidgets(), 4);
    ASSERT_EQ (size->widget.getNumWidgets(), 4);
    EXPECT_EQ (point->firstLabel.get(), point->widget.getWidget (0));
    EXPECT_EQ (point->secondLabel.get(), point->widget.getWidget (2));
    EXPECT_EQ (size->firstLabel.get(), size->widget.getWidget (0));
    EXPECT_EQ (size->secondLabel.get(), size->widget.getWidget (2));
    EXPECT_EQ (targets (point->widget)[1], &values->position.x);
    EXPECT_EQ (targets (point->widget)[3], &values->position.y);
    EXPECT_EQ (targets (size->widget)[1], &values->size.width);
    EXPECT_EQ (targets (size->widget)[3], &values->size.height);

    // The labels are laid out whole, the numbers share the rest of the row.
    for (auto* label : { point->firstLabel.get(), point->secondLabel.get(), size->firstLabel.get(), size->secondLabel.get() })
    {
        ASSERT_NE (label, nullptr);
        const auto text = label->caption.getValue();
        // The text is measured in the label's own font, so the check holds for whatever font is
        // set. At 200 and 300 pixels both editors are above the limits probed in the next test
        // (120 and 180), so it is the long captions that are measured.
        EXPECT_GE (label->getWidth(), label->getFont().getStringWidth (text)) << text;
    }
    EXPECT_GT (point->widget.getWidget (1)->getWidth(), 20);
    EXPECT_GT (size->widget.getWidget (3)->getWidth(), 20);
}

TEST_F (StackedWidgetTest, PixelLabelsShortenBelowTheirWidthAndComeBackAboveIt)
{
    struct Case { const char* widgetClass; int width; const char* captions; };
    // The limits belong to the long wording: a point editor shortens at 119 and is whole at 120, a
    // size editor shortens at 179 and is whole at 180.
    const Case cases[] =
    {
        { "PixelPointDefaultWidget", 119, "x||y|" },
        { "PixelPointDefaultWidget", 120, "x =||y =|" },
        { "PixelPointDefaultWidget", 60,  "x||y|" },
        { "PixelSizeDefaultWidget",  179, "W||H|" },
        { "PixelSizeDefaultWidget",  180, "Width:||Height:|" },
        { "PixelSizeDefaultWidget",  400, "Width:||Height:|" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.widgetClass) + " at " + juce::String (c.width));
        // The casts are needed because a conditional expression has to have one type, and pointers
        // to a point and to a size have none in common by themselves.
        zek::Object* target = juce::String (c.widgetClass).startsWith ("PixelPoint") ? static_cast<zek::Object*> (&values->position)
                                                                                      : static_cast<zek::Object*> (&values->size);
        auto* widget = make<ObjectValueWidget> (c.widgetClass, target, true, c.width, 20);
        ASSERT_NE (widget, nullptr);
        auto* row = rowOf (widget);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (captions (*row), c.captions);
    }

    // One widget resized across the limit and back.
    auto* point = make<PixelPointDefaultWidget> ("PixelPointDefaultWidget", &values->position, true, 200, 20);
    ASSERT_NE (point, nullptr);
    // Only the bounds change, without a target update, so the rewording has to happen while
    // resizing: 200 to 100 falls below 120 and shortens, then 150 is above it and restores the
    // long captions.
    point->setBounds (0, 0, 100, 20);
    EXPECT_EQ (captions (point->widget), "x||y|");
    point->setBounds (0, 0, 150, 20);
    EXPECT_EQ (captions (point->widget), "x =||y =|");
}

TEST_F (StackedWidgetTest, WithoutATargetOfTheirClassTheEditorsShowOnlyBadTarget)
{
    // None, or a value of another class, from the start.
    struct Case { const char* widgetClass; zek::Object* target; };
    // Each editor gets both no target and a live object of the wrong class, so a check for null
    // alone would not pass.
    const Case cases[] =
    {
        { "PixelPointDefaultWidget", nullptr },
        { "PixelPointDefaultWidget", &values->size },
        { "PixelSizeDefaultWidget",  nullptr },
        { "PixelSizeDefaultWidget",  &values->position },
        { "OptionalDefaultWidget",   nullptr },
        { "OptionalDefaultWidget",   &values->size },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.widgetClass) + (c.target != nullptr ? " on " + c.target->getName() : " without target"));
        auto* widget = make<ObjectValueWidget> (c.widgetClass, c.target, true, 200, 20);
        ASSERT_NE (widget, nullptr);
        EXPECT_TRUE (widget->handlesNullTarget());
        auto* row = rowOf (widget);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (describeRow (*row), "<bad target>");
        widget->setBounds (0, 0, 100, 20);      // no labels to reword
        EXPECT_EQ (describeRow (*row), "<bad target>");
    }

    // Detached: the next target update replaces the editors, and the label pointers empty.
    auto* point = make<PixelPointDefaultWidget> ("PixelPointDefaultWidget", &values->position, true, 200, 20);
    auto* size = make<PixelSizeDefaultWidget> ("PixelSizeDefaultWidget", &values->size, true, 200, 20);
    ASSERT_TRUE (point != nullptr && size != nullptr);
    // The labels must exist before the detaching, or the null checks further down would prove
    // nothing.
    ASSERT_NE (point->firstLabel.get(), nullptr);
    ASSERT_NE (size->secondLabel.get(), nullptr);

    point->setTarget (nullptr, true);
    point->updateTarget();
    size->setTarget (nullptr, true);
    size->updateTarget();
    EXPECT_EQ (describeRow (point->widget), "<bad target>");
    EXPECT_EQ (describeRow (size->widget), "<bad target>");
    EXPECT_EQ (point->firstLabel.get(), nullptr);
    EXPECT_EQ (point->secondLabel.get(), nullptr);
    EXPECT_EQ (size->firstLabel.get(), nullptr);
    EXPECT_EQ (size->secondLabel.get(), nullptr);

    // Attached again: editors again, worded for the width.
    point->setTarget (&values->position, true);
    // The row is rebuilt while the editor is still 200 wide, so shrinking it to 100 shows that the
    // new labels are the ones being reworded.
    point->updateTarget();
    point->setBounds (0, 0, 100, 20);
    EXPECT_EQ (captions (point->widget), "x||y|");
}

} // namespace
} // namespace flox::test::stackedwidgets
