/*
 * Checks how FloxLookAndFeel picks widget, editor, table-row and menu classes for an object, and
 * how it takes over a skin's colours and fonts. The file registers small classes in a library of
 * its own, whose names, bases and attributes are the input of the lookups. The fixture adds that
 * library to the process-wide top-level library before a test body runs and removes it afterwards.
 * The tests then create objects by class name, ask the look-and-feel for classes and compare their
 * names as text, with "none" standing for a null result.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox::test
{
namespace
{
//==============================================================================
// A small family of classes for the class choices: Gadget has an editor, a default widget and a
// toolbar widget named after it; SpecialGadget inherits them; PickyGadget names its own by attributes;
// Plain has no variables and nothing named after it; Lonely has variables but nothing named after it.
struct Gadget : zek::Object
{
    Gadget() { flag.setParent (this); }
    zek::Boolean flag;
};

struct Plain : zek::Object {};

class GadgetClass : public zek::CppClassOf<Gadget, GadgetClass>
{
public:
    GadgetClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Gadget, flag, "Boolean", false) } }) {}
};

template <int id>
class PlainClass : public zek::CppClassOf<Plain, PlainClass<id>>
{
public:
    PlainClass() : zek::CppClassOf<Plain, PlainClass<id>> ({ "Object" }) {}
};

// The base is given as the registered class "Gadget", and the flag variable is not declared again
// here. A lookup that finds nothing for the class itself goes on to the names made from Gadget.
template <int id>
class GadgetKindClass : public zek::CppClassOf<Gadget, GadgetKindClass<id>>
{
public:
    explicit GadgetKindClass (std::vector<std::pair<juce::String, juce::String>> attributes = {})
        : zek::CppClassOf<Gadget, GadgetKindClass<id>> ({ "Gadget", false, std::move (attributes) }) {}
};

class SpecialGadgetClass : public GadgetKindClass<1> {};

class PickyGadgetClass : public GadgetKindClass<2>
{
public:
    // Only the value widget and the editor are named, so the toolbar widget of a PickyGadget still
    // comes from the name lookup and is GadgetToolbarWidget.
    PickyGadgetClass() : GadgetKindClass<2> ({ { "defaultValueWidget", "PickyWidget" }, { "defaultEditor", "PickyWidget" } }) {}
};

// The C++ type is Gadget, but the registered base is "Object", so the lookup by name does not pass
// through Gadget and finds none of its widgets. For the same reason the flag has to be declared
// here again.
class LonelyClass : public zek::CppClassOf<Gadget, LonelyClass>
{
public:
    LonelyClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Gadget, flag, "Boolean", false) } }) {}
};

/** TinyGadget derives from SpecialGadget, which has rows and menus of its own. */
class TinyGadgetClass : public zek::CppClassOf<Gadget, TinyGadgetClass>
{
public:
    // The chain searched is TinyGadget, SpecialGadget, Gadget, Object. No row or menu is
    // registered under TinyGadget's own name, so its answers have to come from a base.
    TinyGadgetClass() : CppClassOf ({ "SpecialGadget" }) {}
};

template <int id>
class AbstractPlainClass : public zek::CppClassOf<Plain, AbstractPlainClass<id>>
{
public:
    // The second value marks the class as abstract. It can be found by its name, but the
    // look-and-feel is expected not to hand it out.
    AbstractPlainClass() : zek::CppClassOf<Plain, AbstractPlainClass<id>> ({ "Object", true }) {}
};

/** Gadgets held as variables, whose declarations name widget classes of their own (a value that is
    no class for "broken"). */
struct GadgetHolder : zek::Object
{
    GadgetHolder()
    {
        // The parent link makes the holder an ancestor of its gadgets. NeedsHolderWidget depends
        // on it: it is expected for the variable "plain" but not for a Gadget made on its own.
        for (auto* gadget : { &picked, &plain, &broken, &edited })
            gadget->setParent (this);
    }

    Gadget picked, plain, broken, edited;
};

class GadgetHolderClass : public zek::CppClassOf<GadgetHolder, GadgetHolderClass>
{
public:
    // All four variables have the class Gadget, so any difference between their results comes from
    // the attributes of their declarations.
    GadgetHolderClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (GadgetHolder, picked, "Gadget", false, { { "defaultValueWidget", "PickyWidget" } }),
                          ZEK_VARIABLE (GadgetHolder, plain, "Gadget", false),
                          ZEK_VARIABLE (GadgetHolder, broken, "Gadget", false, { { "defaultValueWidget", "12" } }),
                          ZEK_VARIABLE (GadgetHolder, edited, "Gadget", false, { { "defaultEditor", "PickyWidget" } }) } }) {}
};

/** Value-widget classes with the attributes that decide whether they are offered. */
struct OfferedWidget : ObjectValueWidget {};

using ClassAttributes = std::vector<std::pair<juce::String, juce::String>>;

template <int id>
class OfferedWidgetClass : public zek::CppClassOf<OfferedWidget, OfferedWidgetClass<id>>
{
public:
    explicit OfferedWidgetClass (ClassAttributes attributes, bool abstract = false)
        : zek::CppClassOf<OfferedWidget, OfferedWidgetClass<id>> ({ "ObjectValueWidget", abstract, std::move (attributes) }) {}
};

// Fits a Gadget object as well as a variable whose class is Gadget, and is expected for neither a
// Plain nor a Boolean.
struct ForGadgetsClass : OfferedWidgetClass<1>       { ForGadgetsClass() : OfferedWidgetClass (ClassAttributes { { "target", "Gadget" } }) {} };
// The target matches a Gadget just as in the class above, so its absence from the results can only
// come from the second attribute.
struct NeverOfferedClass : OfferedWidgetClass<2>     { NeverOfferedClass() : OfferedWidgetClass (ClassAttributes { { "target", "Gadget" }, { "creatableInteractively", "false" } }) {} };
// The value is "false", yet the class is expected for a Gadget and a Boolean, which have a default
// widget, and not for a Plain, which has none.
struct NeedsDefaultWidgetClass : OfferedWidgetClass<3> { NeedsDefaultWidgetClass() : OfferedWidgetClass (ClassAttributes { { "requiresDefaultValueWidget", "false" } }) {} };
// Met by a Gadget through its flag. A Plain and a Boolean are expected to be refused.
struct NeedsVariablesClass : OfferedWidgetClass<4>   { NeedsVariablesClass() : OfferedWidgetClass (ClassAttributes { { "requiresVariables", "true" } }) {} };
// The condition is about the object's variables and not the object itself: a Gadget passes through
// its flag, while a Boolean does not.
struct NeedsFlagClass : OfferedWidgetClass<5>        { NeedsFlagClass() : OfferedWidgetClass (ClassAttributes { { "requiresVariableOfClass", "Boolean" } }) {} };
struct NeedsHolderClass : OfferedWidgetClass<6>      { NeedsHolderClass() : OfferedWidgetClass (ClassAttributes { { "requiresAncestorOfClass", "GadgetHolder" } }) {} };
// The reverse of the class above: the object itself has to convert, so a Boolean passes and a
// Gadget that merely contains one does not.
struct ForBooleansClass : OfferedWidgetClass<7>      { ForBooleansClass() : OfferedWidgetClass (ClassAttributes { { "mustBeConvertibleTo", "Boolean" } }) {} };
// Sets no condition on the object, so it is expected for each object the test tries as well as in
// the list for no target.
struct WithoutTargetClass : OfferedWidgetClass<8>    { WithoutTargetClass() : OfferedWidgetClass (ClassAttributes { { "handlesNullTarget", "true" } }) {} };
struct AbstractWithoutTargetClass : OfferedWidgetClass<9>
{
    // Differs from WithoutTargetClass only in being abstract, which is enough to keep it out of
    // both lists.
    AbstractWithoutTargetClass() : OfferedWidgetClass (ClassAttributes { { "handlesNullTarget", "true" } }, true) {}
};

class ClassChoiceLibrary : public zek::Library
{
public:
    ClassChoiceLibrary()
    {
        addRegistrations (rows);

        // The editor of every object with variables lives in another module; stand in for it when
        // that module has not registered it.
        if (zek::findClass ("VariablesEditor") == nullptr)
            addClass<PlainClass<5>> ("VariablesEditor");
    }

    ~ClassChoiceLibrary() override
    {
        undeclare();

        if (auto* standIn = findOwnClass ("VariablesEditor"))
            removeClass (standIn);

        removeRegistrations (rows);
    }

    juce::String getLibraryName() const override    { return "ClassChoiceTest"; }

private:
    // The widget rows from ForGadgetsWidget on stand in the order in which the offering test
    // expects their names, so moving one changes the expected strings there.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<GadgetClass>        ("Gadget"),
        zek::registerClass<PlainClass<1>>      ("GadgetEditor"),
        zek::registerClass<PlainClass<2>>      ("GadgetDefaultWidget"),
        zek::registerClass<PlainClass<3>>      ("GadgetToolbarWidget"),
        zek::registerClass<PlainClass<4>>      ("PickyWidget"),
        zek::registerClass<SpecialGadgetClass> ("SpecialGadget"),
        zek::registerClass<PickyGadgetClass>   ("PickyGadget"),
        zek::registerClass<PlainClass<6>>      ("Plain"),
        zek::registerClass<LonelyClass>        ("Lonely"),
        zek::registerClass<TinyGadgetClass>    ("TinyGadget"),
        zek::registerClass<GadgetHolderClass>  ("GadgetHolder"),
        zek::registerClass<PlainClass<7>>      ("GadgetTableRow"),
        zek::registerClass<PlainClass<8>>      ("SpecialGadgetTableRow"),
        zek::registerClass<PlainClass<9>>      ("LonelyVariableTableRow"),
        zek::registerClass<AbstractPlainClass<1>> ("SpecialGadgetVariableTableRow"),
        zek::registerClass<PlainClass<10>>     ("GadgetOwnedVectorTableRow"),
        zek::registerClass<PlainClass<11>>     ("GadgetMenu"),
        zek::registerClass<AbstractPlainClass<2>> ("SpecialGadgetMenu"),
        zek::registerClass<ForGadgetsClass>    ("ForGadgetsWidget"),
        zek::registerClass<NeverOfferedClass>  ("NeverOfferedWidget"),
        zek::registerClass<NeedsDefaultWidgetClass> ("NeedsDefaultWidget"),
        zek::registerClass<NeedsVariablesClass> ("NeedsVariablesWidget"),
        zek::registerClass<NeedsFlagClass>     ("NeedsFlagWidget"),
        zek::registerClass<NeedsHolderClass>   ("NeedsHolderWidget"),
        zek::registerClass<ForBooleansClass>   ("ForBooleansWidget"),
        zek::registerClass<WithoutTargetClass> ("WithoutTargetWidget"),
        zek::registerClass<AbstractWithoutTargetClass> ("AbstractWithoutTargetWidget"),
    };
};

class FloxLookAndFeelTest : public FloxModelTest
{
protected:
    // The member lookAndFeel is already constructed when this body adds the library, so the
    // lookups must see classes that are registered later.
    FloxLookAndFeelTest()   { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ClassChoiceLibrary>()); }
    ~FloxLookAndFeelTest() override
    {
        // The default objects are reset while the library is still installed, so that none made
        // from its classes is left when those classes go.
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("ClassChoiceTest");
    }

    // The name may also be a class expression such as "OwnedVector(Gadget)". An unknown name gives
    // null, which callers have to check before they dereference the result; the caller owns the
    // object.
    std::unique_ptr<zek::Object> make (const char* name)
    {
        auto* cls = zek::findClass (name);
        return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
    }

    // Turning null into "none" lets the expected tables hold plain text, and a failure prints the
    // class names instead of addresses.
    static juce::String nameOf (zek::Class* cls)     { return cls != nullptr ? cls->getClassExpressionText() : "none"; }

    FloxLookAndFeel lookAndFeel;
};

// Each row runs three lookups on one object. For PickyGadget the attributes decide the value
// widget and the editor, while the toolbar widget is found at its base Gadget. Lonely has nothing
// named after it, but it has a variable and so gets VariablesEditor; Plain has no variables and
// gets none.
TEST_F (FloxLookAndFeelTest, ChoosesWidgetAndEditorClassesByAttributeThenByNameUpTheBases)
{
    struct Row { const char* object; const char* valueWidget; const char* toolbarWidget; const char* editor; };

    const Row rows[] =
    {
        { "Gadget",        "GadgetDefaultWidget", "GadgetToolbarWidget", "GadgetEditor" },
        { "SpecialGadget", "GadgetDefaultWidget", "GadgetToolbarWidget", "GadgetEditor" },
        { "PickyGadget",   "PickyWidget",         "GadgetToolbarWidget", "PickyWidget" },
        { "Lonely",        "none",                "none",                "VariablesEditor" },
        { "Plain",         "none",                "none",                "none" },
        { "OwnedVector(Gadget)", "none",          "none",                "ObjectOwnedVectorEditor" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.object);
        auto object = make (row.object);
        // A failed ASSERT leaves the whole test, so the rows after it are not checked; the trace
        // above tells which row it was.
        ASSERT_NE (object, nullptr);

        EXPECT_EQ (nameOf (lookAndFeel.getDefaultValueWidgetClass (*object)), row.valueWidget);
        EXPECT_EQ (nameOf (lookAndFeel.getToolbarWidgetClass (*object)), row.toolbarWidget);
        EXPECT_EQ (nameOf (lookAndFeel.getDefaultEditorClass (*object)), row.editor);
    }
}

TEST_F (FloxLookAndFeelTest, AVariablesDeclarationChoosesItsWidgetBeforeItsClass)
{
    auto holder = make ("GadgetHolder");
    ASSERT_NE (holder, nullptr);

    struct Row { const char* variable; const char* valueWidget; const char* editor; };

    // The two choices are independent. "picked" names only a value widget, so its editor still
    // comes from the class Gadget; "edited" is the opposite case.
    const Row rows[] =
    {
        { "picked", "PickyWidget",         "GadgetEditor" },
        { "plain",  "GadgetDefaultWidget", "GadgetEditor" },
        // A value that is no class gives none from the declaration, and the name lookup decides.
        { "broken", "GadgetDefaultWidget", "GadgetEditor" },
        { "edited", "GadgetDefaultWidget", "PickyWidget" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.variable);
        // The variable is a member of the holder, so the pointer is valid only while the holder
        // lives and must not be deleted.
        auto* variable = holder->findVariable (row.variable);
        ASSERT_NE (variable, nullptr);

        EXPECT_EQ (nameOf (lookAndFeel.getDefaultValueWidgetClass (*variable)), row.valueWidget);
        EXPECT_EQ (nameOf (lookAndFeel.getDefaultEditorClass (*variable)), row.editor);
    }
}

TEST_F (FloxLookAndFeelTest, FindsRowsVariableRowsAndMenusBySuffixNearestBaseFirst)
{
    struct Row { const char* object; const char* tableRow; const char* variableTableRow; const char* menu; };

    // An abstract class does not act alike in each column. For SpecialGadget the abstract
    // SpecialGadgetVariableTableRow gives way to the generic VariableTableRow, while the abstract
    // SpecialGadgetMenu ends the search with none, although GadgetMenu exists further up.
    const Row rows[] =
    {
        { "Gadget",        "GadgetTableRow",         "VariableTableRow",       "GadgetMenu" },
        // The nearest base's classes win; an abstract menu found there gives none (not the farther one).
        { "SpecialGadget", "SpecialGadgetTableRow",  "VariableTableRow",       "none" },
        { "TinyGadget",    "SpecialGadgetTableRow",  "VariableTableRow",       "none" },
        // The generic row, reached through Object, gives way to the variable row.
        { "Lonely",        "LonelyVariableTableRow", "LonelyVariableTableRow", "none" },
        { "Plain",         "VariableTableRow",       "VariableTableRow",       "none" },
        // Containers take the row found with "TableRow".
        { "OwnedVector(Gadget)", "GadgetOwnedVectorTableRow", "GadgetOwnedVectorTableRow", "ObjectOwnedVectorMenu" },
        { "OwnedVector(Plain)",  "ObjectOwnedVectorTableRow", "ObjectOwnedVectorTableRow", "ObjectOwnedVectorMenu" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.object);
        auto object = make (row.object);
        ASSERT_NE (object, nullptr);

        EXPECT_EQ (nameOf (lookAndFeel.getTableRowClass (*object)), row.tableRow);
        EXPECT_EQ (nameOf (lookAndFeel.getVariableTableRowClass (*object)), row.variableTableRow);
        EXPECT_EQ (nameOf (lookAndFeel.getMenuClass (*object)), row.menu);
    }
}

TEST_F (FloxLookAndFeelTest, OffersTheValueWidgetsThatAcceptTheObjectInLibraryOrder)
{
    auto holder = make ("GadgetHolder");
    auto gadget = make ("Gadget");
    auto plain = make ("Plain");
    auto boolean = make ("Boolean");
    ASSERT_TRUE (holder != nullptr && gadget != nullptr && plain != nullptr && boolean != nullptr);

    // Other libraries register value widgets too. Only these names are compared, so a widget added
    // elsewhere does not break the test.
    const std::vector<juce::String> tested { "ForGadgetsWidget", "NeverOfferedWidget", "NeedsDefaultWidget",
                                             "NeedsVariablesWidget", "NeedsFlagWidget", "NeedsHolderWidget",
                                             "ForBooleansWidget", "WithoutTargetWidget", "AbstractWithoutTargetWidget" };

    // Keeps the order in which the look-and-feel returns the classes, so one string comparison
    // checks both which widgets are offered and their order.
    auto offeredFor = [&] (zek::Object& object)
    {
        juce::StringArray names;

        for (auto* cls : lookAndFeel.getCreatableValueWidgetClasses (object))
            if (std::find (tested.begin(), tested.end(), nameOf (cls)) != tested.end())
                names.add (nameOf (cls));

        return names.joinIntoString (" ");
    };

    EXPECT_EQ (offeredFor (*gadget), "ForGadgetsWidget NeedsDefaultWidget NeedsVariablesWidget NeedsFlagWidget WithoutTargetWidget");
    // The same class as the gadget above, but held by a GadgetHolder: the ancestor adds
    // NeedsHolderWidget and changes nothing else.
    EXPECT_EQ (offeredFor (*holder->findVariable ("plain")),
               "ForGadgetsWidget NeedsDefaultWidget NeedsVariablesWidget NeedsFlagWidget NeedsHolderWidget WithoutTargetWidget");
    // A Plain has no variables, no default widget and no holder, and it is neither a Gadget nor
    // convertible to a Boolean, so only the class without conditions remains.
    EXPECT_EQ (offeredFor (*plain), "WithoutTargetWidget");
    // A Boolean has a default widget (the check box), so the class that needs one is offered too.
    EXPECT_EQ (offeredFor (*boolean), "NeedsDefaultWidget ForBooleansWidget WithoutTargetWidget");

    juce::StringArray withoutTarget;

    for (auto* cls : lookAndFeel.getNullTargetWidgetClasses())
        if (std::find (tested.begin(), tested.end(), nameOf (cls)) != tested.end())
            withoutTarget.add (nameOf (cls));

    EXPECT_EQ (withoutTarget.joinIntoString (" "), "WithoutTargetWidget");
}

TEST_F (FloxLookAndFeelTest, OffersStaticAndLayoutClassesInMenuOrderAndNoOthers)
{
    auto names = [] (const std::vector<zek::Class*>& classes)
    {
        juce::StringArray list;

        for (auto* cls : classes)
            list.add (nameOf (cls));

        return list;
    };

    const auto statics = names (lookAndFeel.getStaticWidgetClasses());
    const auto layouts = names (lookAndFeel.getLayoutClasses());

    // What the modules register today, in the menus' order; the bases of layouts are not offered.
    EXPECT_LT (statics.indexOf ("LabelWidget"), statics.indexOf ("SpacerWidget"));
    EXPECT_LT (statics.indexOf ("SpacerWidget"), statics.indexOf ("ToolbarSeparator"));
    // indexOf gives -1 for a missing name, which would satisfy the comparisons above. With the
    // first index at least 0 and the others larger, all three names are proved present.
    EXPECT_GE (statics.indexOf ("LabelWidget"), 0);
    EXPECT_LT (layouts.indexOf ("FixedLayout"), layouts.indexOf ("StackLayout"));
    EXPECT_LT (layouts.indexOf ("StackLayout"), layouts.indexOf ("GroupLayout"));
    EXPECT_LT (layouts.indexOf ("GroupLayout"), layouts.indexOf ("LabelLayout"));
    EXPECT_GE (layouts.indexOf ("FixedLayout"), 0);

    // LabelWidget is known to be among the static classes, so its absence here shows that the two
    // lists are kept apart.
    for (auto* notOffered : { "VectorLayout", "DecoratorLayout", "LabelWidget" })
        EXPECT_FALSE (layouts.contains (notOffered)) << notOffered;

    EXPECT_FALSE (statics.contains ("StackLayout"));
}

TEST_F (FloxLookAndFeelTest, IsTheInstanceOnlyWhileItIsTheDesktopDefault)
{
    // The fixture constructs a look-and-feel but does not install it, so merely existing must not
    // make it the instance.
    EXPECT_EQ (FloxLookAndFeel::getInstance(), nullptr);

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (FloxLookAndFeel::getInstance(), &lookAndFeel);

    // Passing null brings back JUCE's own default. It also has to happen before the fixture ends,
    // because JUCE keeps only a pointer to the look-and-feel.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    EXPECT_EQ (FloxLookAndFeel::getInstance(), nullptr);
}

TEST_F (FloxLookAndFeelTest, TakesTheSkinsColoursAndFallsBackFromFontsThatAreNotInstalled)
{
    SkinConfiguration skin;
    skin.selection.setRGBA (0.0, 1.0, 0.0, 0.5);
    skin.background.setRGBA (1.0, 0.0, 0.0, 1.0);
    skin.fontChoice.setValue ("No Such Font Family");
    skin.fixedFontChoice.setValue ("No Such Fixed Family");

    lookAndFeel.applySkinConfiguration (skin);

    // The expected colour is read back from the skin, so the half-transparent alpha of 0.5 goes
    // through the same rounding on both sides.
    EXPECT_EQ (lookAndFeel.findColour (0x1664001), skin.selection.getColour());
    // The graphics helpers' default colour is the selection's, under the number they read.
    EXPECT_EQ (lookAndFeel.findColour (16777734), skin.selection.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colours::red);
    EXPECT_EQ (lookAndFeel.getFontName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (lookAndFeel.getFixedFontName(), juce::Font::getDefaultMonospacedFontName());

    // An installed family is taken as it is.
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (installed.isEmpty());
    skin.fontChoice.setValue (installed[0]);
    // The skin is applied again after each change of its values, so this also checks that a second
    // call replaces the fallback chosen by the first.
    lookAndFeel.applySkinConfiguration (skin);
    EXPECT_EQ (lookAndFeel.getFontName(), installed[0]);

    // Text drawn with the skin's fonts shows: a missing family never leaves it invisible.
    skin.fontChoice.setValue ("No Such Font Family");
    lookAndFeel.applySkinConfiguration (skin);
    // The image starts fully transparent, so any pixel with some alpha afterwards was put there by
    // the text.
    juce::Image image (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (20.0f));
        // JUCE asks the default look-and-feel for a font's typeface, so it has to be installed
        // while the text is drawn. It is taken out again straight after, so that no later code
        // meets it as the default.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        g.drawText ("Wg", image.getBounds(), juce::Justification::centred);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Counts the touched pixels among the 60 x 30 = 1800, including faint ones at the edges of the
    // letters. The exact number depends on the installed fonts, so the test asks only for more
    // than none.
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_GT (inked, 0);
}

} // namespace
} // namespace flox::test
