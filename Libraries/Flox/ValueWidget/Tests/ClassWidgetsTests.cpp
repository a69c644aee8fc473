/*
 * Tests the combo box that picks a class, the icon of the class a value names and the icon of a
 * target object's own class. The fixture registers a small family of shape classes, writes a few
 * plain squares as their skin images and makes a ShapeRecord the root of the recorded space, so
 * that an edit made through a widget appears in steps(). Some tests add a second library halfway,
 * to see classes arrive after a widget was built. Expected lists and item ids follow the order of
 * the registration rows, and teardown must release widgets before their targets and the libraries
 * last.
 */
#include "Flox/Static/ImageWidget.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/ClassObjectDefaultWidget.h"
#include "Flox/ValueWidget/ObjectClassIconValueWidget.h"
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** An abstract shape and three concrete ones; a fourth comes with a library loaded later. */
class GlyphShape : public zek::Object {};
class GlyphCircle : public GlyphShape {};
class GlyphSquare : public GlyphShape {};
class GlyphTriangle : public GlyphShape {};
class GlyphHexagon : public GlyphShape {};
class GlyphTwin : public GlyphShape {};

template <class Type, int id>
struct GlyphClass : zek::CppClassOf<Type, GlyphClass<Type, id>>
{
    GlyphClass (const char* base, bool abstract, std::vector<std::pair<juce::String, juce::String>> attributes = {})
        : zek::CppClassOf<Type, GlyphClass<Type, id>> ({ base, abstract, std::move (attributes) }) {}
};

// Abstract, so a value that refuses abstract classes does not offer it. The other shapes give
// "GlyphShape" as their base by name, which must match the name in the registration row.
struct GlyphShapeClass : GlyphClass<GlyphShape, 1>       { GlyphShapeClass() : GlyphClass ("Object", true) {} };
struct GlyphCircleClass : GlyphClass<GlyphCircle, 2>     { GlyphCircleClass() : GlyphClass ("GlyphShape", false) {} };
struct GlyphSquareClass : GlyphClass<GlyphSquare, 3>     { GlyphSquareClass() : GlyphClass ("GlyphShape", false) {} };
struct GlyphTriangleClass : GlyphClass<GlyphTriangle, 4> { GlyphTriangleClass() : GlyphClass ("GlyphShape", false) {} };
struct GlyphHexagonClass : GlyphClass<GlyphHexagon, 5>   { GlyphHexagonClass() : GlyphClass ("GlyphShape", false) {} };
/** Another class named as the circle. */
struct GlyphTwinClass : GlyphClass<GlyphTwin, 6>
{
    // The attribute's text carries its own quotes, as the shortDescription of ShadeCommandClass
    // does. It makes getName() give the same text for two different classes, which is what the
    // duplicate-name check needs.
    GlyphTwinClass() : GlyphClass ("GlyphShape", false, { { "friendlyName", "\"Glyph Circle\"" } }) {}
};

/** Class values: of shapes, of concrete shapes, of anything. */
class ShapeRecord : public zek::Object
{
public:
    zek::ClassObject kind, concreteKind, anyKind;
};

struct ShapeRecordClass : zek::CppClassOf<ShapeRecord, ShapeRecordClass>
{
    // The attributes decide what a class chooser offers: baseClass limits the list to that class
    // and its subclasses, and acceptAbstractClasses "false" drops the abstract ones. With the four
    // shapes loaded, kind offers four items, concreteKind three, and anyKind has no limit.
    ShapeRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ShapeRecord, kind, "ClassObject", false, { { "baseClass", "GlyphShape" } }),
        ZEK_VARIABLE (ShapeRecord, concreteKind, "ClassObject", false,
                      { { "baseClass", "GlyphShape" }, { "acceptAbstractClasses", "false" } }),
        ZEK_VARIABLE (ShapeRecord, anyKind, "ClassObject", false) } }) {}
};

class GlyphTestLibrary : public zek::Library
{
public:
    GlyphTestLibrary()              { addRegistrations (rows); }
    // Takes back the same table of rows that the constructor added, after undeclare(); the two
    // must name the same rows.
    ~GlyphTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ClassWidgetsTests"; }

private:
    // The tests expect the shapes in this order. Item ids start at 1, so the circle is 2 for kind,
    // where GlyphShape comes first, but 1 for concreteKind.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<GlyphShapeClass>     ("GlyphShape"),
        zek::registerClass<GlyphCircleClass>    ("GlyphCircle"),
        zek::registerClass<GlyphSquareClass>    ("GlyphSquare"),
        zek::registerClass<GlyphTriangleClass>  ("GlyphTriangle"),
        zek::registerClass<ShapeRecordClass>    ("ShapeRecord"),
    };
};

class LateGlyphLibrary : public zek::Library
{
public:
    LateGlyphLibrary()              { addRegistrations (rows); }
    ~LateGlyphLibrary() override    { undeclare(); removeRegistrations (rows); }

    // removeLibrary() is given this name, both in the test of the late library and in the
    // fixture's destructor.
    juce::String getLibraryName() const override    { return "LateGlyphs"; }

private:
    // Both derive from GlyphShape, which GlyphTestLibrary registers, so this library goes in after
    // that one and comes out before it.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<GlyphHexagonClass>   ("GlyphHexagon"),
        zek::registerClass<GlyphTwinClass>      ("GlyphTwin"),
    };
};

// Opaque, with one full channel each, so a single pixel tells which image lies on top, and in the
// semi-transparent check one channel shows how strongly an image was drawn.
const juce::Colour circleIconColour (0xffff0000), squareBackgroundColour (0xff0000ff), shapeOverlayColour (0xff00ff00);

//==============================================================================
/** A shape record as the root of a space that records transactions, and a skin with the icon of
    the circle (16 x 16 red), the background of the square (16 x 16 blue) and the overlay of every
    shape (6 x 6 green). */
class ClassWidgetsTest : public ChoiceWidgetTest
{
protected:
    ClassWidgetsTest()
    {
        // The classes must be registered before findClass() can return one. The base constructor
        // has already run, so the shape record becomes the root in an existing space, and clearing
        // the history afterwards lets each test start without steps.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<GlyphTestLibrary>());
        shapes = dynamic_cast<ShapeRecord*> (zek::findClass ("ShapeRecord")->createObject());
        service->space.setRootObject (shapes, true);
        service->history.clear ("Open");

        // The overlay exists only for the base class and the triangle has no image of its own. The
        // icon test needs both gaps: one to see an overlay found at a base, the other to see a
        // class without a background.
        writeSquare ("Class/GlyphCircle.png", 16, circleIconColour);
        writeSquare ("Class/Background/GlyphSquare.png", 16, squareBackgroundColour);
        writeSquare ("Class/Overlay/GlyphShape.png", 6, shapeOverlayColour);
    }

    ~ClassWidgetsTest() override
    {
        // Menus are closed and the message loop runs for a moment while the widgets still exist,
        // so that whatever closing a menu posts does not arrive after its widget is gone.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);

        // Released in reverse order of creation, and before the objects below, since an icon
        // widget may still have one of them as its target.
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            (*it)->releaseReference (true);

        // The base destructor calls closeWidgets() after this body, so the list must not hold
        // pointers that were already released.
        widgets.clear();

        for (auto* object : objects)
            object->releaseReference (true);

        // The test's root goes while its classes exist.
        service->space.disableTransactions();
        service->space.clear();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        // The libraries go last, when no object of their classes is left, and the late one first
        // because its classes derive from GlyphShape. The call is made after every test, also
        // after those that never added LateGlyphs or removed it themselves.
        topLevel->removeLibrary ("LateGlyphs");
        topLevel->removeLibrary ("ClassWidgetsTests");
    }

    void writeSquare (const juce::String& path, int size, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        image.clear (image.getBounds(), colour);
        writeImage (path, image);
    }

    /** A new object of the class, held until the end of the test. */
    zek::Object* makeObject (const char* className)
    {
        auto* object = zek::findClass (className)->createObject();
        // This reference keeps the object alive when a widget lets go of it as its target; the
        // destructor gives it back through the objects list.
        object->addReference();
        objects.push_back (object);
        return object;
    }

    // Reads the items by index, so that comparing the result with names() checks the order as well
    // as the content.
    static juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    // The caption of a class, not its registered name: "GlyphTriangle" gives "Glyph Triangle". The
    // class must be registered at the time of the call, so "GlyphTwin" works only while the late
    // library is loaded.
    static juce::String name (const char* className)     { return zek::findClass (className)->getName(); }

    static juce::StringArray names (std::initializer_list<const char*> classNames)
    {
        juce::StringArray list;

        for (auto* className : classNames)
            list.add (name (className));

        return list;
    }

    /** The skin path the image widget shows. */
    static juce::String imagePath (Widget* image)
    {
        // The cast gives null for a null pointer as well as for another kind of widget. Both then
        // return the marker text, which cannot be mistaken for a skin path.
        auto* imageWidget = dynamic_cast<ImageWidget*> (image);
        return imageWidget != nullptr ? imageWidget->skin.bitmapPath.getValue() : juce::String ("<no image widget>");
    }

    // Holds no reference of its own: the space has the record as its root until the destructor
    // clears it.
    ShapeRecord* shapes = nullptr;
    std::vector<zek::Object*> objects;
};

//==============================================================================
TEST_F (ClassWidgetsTest, TheListOffersTheBaseClassAndItsSubclassesAndLeavesAbstractOnesOutWhenAsked)
{
    const auto allShapes = names ({ "GlyphShape", "GlyphCircle", "GlyphSquare", "GlyphTriangle" });

    // The value is a pointer to a member, so one loop body can build a chooser over kind and then
    // over concreteKind of the same record.
    const struct Case { zek::ClassObject ShapeRecord::* value; juce::StringArray expected; } cases[] =
    {
        { &ShapeRecord::kind,         allShapes },
        { &ShapeRecord::concreteKind, names ({ "GlyphCircle", "GlyphSquare", "GlyphTriangle" }) },
    };

    for (auto& c : cases)
    {
        auto* widget = make<ClassObjectDefaultWidget> ("ClassObjectDefaultWidget", &(shapes->*c.value), true, 160, 24);
        ASSERT_NE (widget, nullptr);
        auto* box = widget->getContentComponent();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (itemTexts (*box), c.expected);
        // Stops the test on a wrong size, so that back() below is never called on an empty list.
        // The list of classes runs parallel to the items of the box.
        ASSERT_EQ (widget->getClassList().size(), (size_t) c.expected.size());
        EXPECT_EQ (widget->getClassList().back(), zek::findClass ("GlyphTriangle"));
    }

    // Without a base class: every class of the model, the shapes among them.
    auto* any = make<ClassObjectDefaultWidget> ("ClassObjectDefaultWidget", &shapes->anyKind, true, 160, 24);
    ASSERT_NE (any, nullptr);
    const auto texts = itemTexts (*any->getContentComponent());
    // Only a lower bound, because the list holds every registered class and changes with the
    // libraries. More than 100 shows that the list is not limited to a few shapes.
    EXPECT_GT (texts.size(), 100);

    for (auto& shape : allShapes)
        EXPECT_TRUE (texts.contains (shape)) << shape;

    EXPECT_TRUE (texts.contains (name ("ClassObjectDefaultWidget")));
}

TEST_F (ClassWidgetsTest, TheBoxShowsTheNamedClassOrItsNameOrInvalidAndShowingWritesNothing)
{
    auto* widget = make<ClassObjectDefaultWidget> ("ClassObjectDefaultWidget", &shapes->concreteKind, true, 160, 24);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();

    // concreteKind offers circle, square and triangle as 1, 2 and 3; id 0 means that no item is
    // selected. The null case comes last, so the value names no class when the checks after the
    // loop run.
    const struct Case { const char* className; juce::String text; int selectedId; } cases[] =
    {
        { "GlyphSquare",   name ("GlyphSquare"), 2 },
        // Not offered here (abstract): its name, nothing selected.
        { "GlyphShape",    name ("GlyphShape"),  0 },
        { "GlyphTriangle", name ("GlyphTriangle"), 3 },
        { nullptr,         "<Invalid>",          0 },
    };

    for (auto& c : cases)
    {
        // Set directly on the value, with a notification so that the box follows. Such a change is
        // no step of the history, so a step found below could only come from the widget writing
        // back.
        shapes->concreteKind.setClass (c.className != nullptr ? zek::findClass (c.className) : nullptr, zek::Notify::yes);
        EXPECT_EQ (box->getText(), c.text);
        EXPECT_EQ (box->getSelectedId(), c.selectedId) << c.text;
    }

    widget->refreshItems();
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("|");
    EXPECT_EQ (shapes->concreteKind.getClass(), nullptr);

    // A class named as another: showing its name must not put the other one in the value.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LateGlyphLibrary>());
    // The premise of the check: if the two captions differed, the text in the box could not be
    // confused with the circle's item.
    ASSERT_EQ (name ("GlyphTwin"), name ("GlyphCircle"));
    shapes->concreteKind.setClass (zek::findClass ("GlyphTwin"), zek::Notify::yes);
    // The box now shows "Glyph Circle", which is also the text of its first item. A widget that
    // found the class through the text would write GlyphCircle into the value here; the value must
    // still name GlyphTwin.
    widget->refreshItems();
    EXPECT_EQ (box->getText(), name ("GlyphCircle"));
    EXPECT_EQ (shapes->concreteKind.getClass(), zek::findClass ("GlyphTwin"));
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("|");
    // Leaves the value naming no class before teardown removes the late library.
    shapes->concreteKind.setClass (nullptr, zek::Notify::yes);
}

TEST_F (ClassWidgetsTest, APickNamesTheClassAsOneUndoableStep)
{
    // Set before the widget exists, so there is nobody to notify. The box has to read the circle
    // when it is built: id 2, after GlyphShape.
    shapes->kind.setClass (zek::findClass ("GlyphCircle"), zek::Notify::no);
    auto* widget = make<ClassObjectDefaultWidget> ("ClassObjectDefaultWidget", &shapes->kind, true, 160, 24);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    EXPECT_EQ (box->getSelectedId(), 2);

    // Id 4 is the triangle, the last of the four shapes. The synchronous notification makes the
    // widget assign the class before the call returns, so the next line can check it.
    box->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (shapes->kind.getClass(), zek::findClass ("GlyphTriangle"));
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Shape Record Kind to " + name ("GlyphTriangle"));
    // The step text above was built with name(), so this line pins the literal caption.
    EXPECT_EQ (name ("GlyphTriangle"), "Glyph Triangle");

    // Nothing selected assigns nothing.
    box->setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (shapes->kind.getClass(), zek::findClass ("GlyphTriangle"));
    EXPECT_EQ (steps().size(), 1);
}

TEST_F (ClassWidgetsTest, AClassOfALibraryLoadedLaterIsOfferedAtTheNextPopup)
{
    auto* widget = make<ClassObjectDefaultWidget> ("ClassObjectDefaultWidget", &shapes->concreteKind, true, 160, 24);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    ASSERT_EQ (box->getNumItems(), 3);

    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LateGlyphLibrary>());
    // Loading a library does not touch the box; the list is rebuilt when showPopup() is called.
    EXPECT_EQ (box->getNumItems(), 3) << "not before the popup";
    box->showPopup();
    // The late classes come after the earlier ones in row order, not sorted by caption. The last
    // entry reads "Glyph Circle" again, so two items with the same text stand side by side in one
    // list.
    EXPECT_EQ (itemTexts (*box), names ({ "GlyphCircle", "GlyphSquare", "GlyphTriangle", "GlyphHexagon", "GlyphTwin" }));
    // The menu must be closed and its messages handled before the library whose classes it lists
    // is removed.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (20);

    zek::TopLevelLibrary::getInstance()->removeLibrary ("LateGlyphs");
    // After the removal the box is refreshed directly, without a popup, and drops back from five
    // items to three.
    widget->refreshItems();
    EXPECT_EQ (box->getNumItems(), 3);
}

TEST_F (ClassWidgetsTest, TheClassChooserIsTheDefaultEditorOfClassValues)
{
    auto* widget = createDefaultValueWidget (&shapes->kind, nullptr);
    ASSERT_NE (widget, nullptr);
    // This widget does not come from make(), so the test takes the reference itself and adds the
    // widget to the list that the destructor releases.
    widget->addReference();
    widgets.push_back (widget);

    auto* chooser = dynamic_cast<ClassObjectDefaultWidget*> (widget);
    ASSERT_NE (chooser, nullptr);
    EXPECT_TRUE (chooser->paintRectangleWhenFocused.getValue());
    EXPECT_EQ (chooser->prefixSeparators.getValue(), "/");
    EXPECT_FALSE (chooser->italic.getValue());
    // italic can be read as a C++ member above, yet the class does not list it as a variable.
    EXPECT_EQ (chooser->findVariable ("italic"), nullptr) << "no variables of its own";
}

//==============================================================================
TEST_F (ClassWidgetsTest, TheIconIsTheBackgroundOrClassIconUnderTheOverlayFoundUpTheBases)
{
    shapes->kind.setClass (zek::findClass ("GlyphCircle"), zek::Notify::no);
    auto* icon = make<ClassIconValueWidget> ("ClassIconValueWidget", &shapes->kind, true, 40, 30);
    ASSERT_NE (icon, nullptr);

    int width = 0, height = 0;
    icon->computeDefaultSize (width, height);
    // The default size is 22 x 22 although the widget was made 40 x 30. The inner widget keeps the
    // height of 22 and stays at the top, which leaves a strip of bare canvas below it.
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (22, 22));
    EXPECT_EQ (icon->widget.content.get(), icon->getBackgroundImage());
    EXPECT_EQ (icon->widget.overlay.get(), icon->getOverlayImage());
    EXPECT_EQ (icon->widget.getHeight(), 22) << "a fixed height";
    EXPECT_EQ (icon->widget.getY(), 0) << "at the top";

    // The circle's image lies directly under Class, the square's under Class/Background, and the
    // overlay always comes from GlyphShape. The order matters: the null row expects what the
    // triangle before it left behind.
    const struct Case { const char* className; const char* background; const char* overlay; } cases[] =
    {
        { "GlyphCircle",   "Class/GlyphCircle.png",            "Class/Overlay/GlyphShape.png" },
        { "GlyphSquare",   "Class/Background/GlyphSquare.png", "Class/Overlay/GlyphShape.png" },
        { "GlyphTriangle", "",                                 "Class/Overlay/GlyphShape.png" },
        // A value naming no class leaves the icons shown.
        { nullptr,         "",                                 "Class/Overlay/GlyphShape.png" },
    };

    for (auto& c : cases)
    {
        shapes->kind.setClass (c.className != nullptr ? zek::findClass (c.className) : nullptr, zek::Notify::yes);
        EXPECT_EQ (imagePath (icon->getBackgroundImage()), c.background) << c.className;
        EXPECT_EQ (imagePath (icon->getOverlayImage()), c.overlay) << c.className;
    }

    // As a user sees it: the circle's red icon, the green overlay over its middle, nothing below.
    shapes->kind.setClass (zek::findClass ("GlyphCircle"), zek::Notify::yes);
    auto image = snapshot (*icon);
    // The images are centred in the 40 x 22 area: the circle covers x 12 to 27 and the overlay x
    // 17 to 22. So x 20 hits the overlay, x 14 only the circle, and y 26 lies below both.
    EXPECT_EQ (image.getPixelAt (20, 11), shapeOverlayColour);
    EXPECT_EQ (image.getPixelAt (14, 11), circleIconColour);
    EXPECT_EQ (image.getPixelAt (20, 26), canvasColour);

    // Semi-transparent: both images at once.
    icon->semiTransparent.setValue (true);
    image = snapshot (*icon);

    for (auto* image : { icon->getBackgroundImage(), icon->getOverlayImage() })
        EXPECT_TRUE (dynamic_cast<ImageWidget*> (image)->semiTransparent.getValue());

    // Each image drawn dimmer, but drawn.
    EXPECT_LT (image.getPixelAt (20, 11).getGreen(), 200);
    // Drawn opaque, this channel was 255. The two bounds prove a dimmer image without fixing the
    // exact opacity.
    EXPECT_GT (image.getPixelAt (20, 11).getGreen(), 20);
    EXPECT_LT (image.getPixelAt (14, 11).getRed(), 200);
    EXPECT_GT (image.getPixelAt (14, 11).getRed(), 20);

    // A new initialization makes new images that take the flag.
    icon->deinitialize();
    // The images are fetched again through the getters, because those from before deinitialize()
    // are no longer the icon's. The flag and the class survive in the widget and its target.
    icon->initialize();
    ASSERT_NE (icon->getBackgroundImage(), nullptr);
    EXPECT_TRUE (dynamic_cast<ImageWidget*> (icon->getBackgroundImage())->semiTransparent.getValue());
    EXPECT_EQ (imagePath (icon->getBackgroundImage()), "Class/GlyphCircle.png");
}

TEST_F (ClassWidgetsTest, TheObjectClassIconFollowsATargetReplacedByAnObjectOfAnotherClass)
{
    auto* circle = makeObject ("GlyphCircle");
    auto* square = makeObject ("GlyphSquare");
    auto* icon = make<ObjectClassIconValueWidget> ("ObjectClassIconValueWidget", circle, true, 22, 22);
    ASSERT_NE (icon, nullptr);

    // The inner icon never sees the object itself. Its target is targetClass, a class value inside
    // the outer widget, which setTarget() fills with the class of the new object, so replacing the
    // target changes the icon.
    EXPECT_EQ (icon->widget.getTarget(), &icon->targetClass);
    EXPECT_EQ (icon->targetClass.getClass(), zek::findClass ("GlyphCircle"));
    EXPECT_EQ (imagePath (icon->widget.getBackgroundImage()), "Class/GlyphCircle.png");

    icon->setTarget (square, true);
    EXPECT_EQ (icon->targetClass.getClass(), zek::findClass ("GlyphSquare"));
    EXPECT_EQ (imagePath (icon->widget.getBackgroundImage()), "Class/Background/GlyphSquare.png");
    // In a 22-pixel widget the square covers x 3 to 18 and the overlay x 8 to 13, so x 4 shows the
    // background alone.
    EXPECT_EQ (snapshot (*icon).getPixelAt (4, 11), squareBackgroundColour);

    icon->setTarget (nullptr, true);
    EXPECT_EQ (icon->targetClass.getClass(), nullptr);
}

} // namespace
} // namespace flox::test
