#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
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
    PickyGadgetClass() : GadgetKindClass<2> ({ { "defaultValueWidget", "PickyWidget" }, { "defaultEditor", "PickyWidget" } }) {}
};

class LonelyClass : public zek::CppClassOf<Gadget, LonelyClass>
{
public:
    LonelyClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Gadget, flag, "Boolean", false) } }) {}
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
    };
};

class FloxLookAndFeelTest : public FloxModelTest
{
protected:
    FloxLookAndFeelTest()   { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ClassChoiceLibrary>()); }
    ~FloxLookAndFeelTest() override
    {
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("ClassChoiceTest");
    }

    std::unique_ptr<zek::Object> make (const char* name)
    {
        auto* cls = zek::findClass (name);
        return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
    }

    static juce::String nameOf (zek::Class* cls)     { return cls != nullptr ? cls->getClassExpressionText() : "none"; }

    FloxLookAndFeel lookAndFeel;
};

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
        { "OwnedVector(Gadget)", "none",          "none",                "VariablesEditor" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.object);
        auto object = make (row.object);
        ASSERT_NE (object, nullptr);

        EXPECT_EQ (nameOf (lookAndFeel.getDefaultValueWidgetClass (*object)), row.valueWidget);
        EXPECT_EQ (nameOf (lookAndFeel.getToolbarWidgetClass (*object)), row.toolbarWidget);
        EXPECT_EQ (nameOf (lookAndFeel.getEditorClass (*object)), row.editor);
    }
}

TEST_F (FloxLookAndFeelTest, IsTheInstanceOnlyWhileItIsTheDesktopDefault)
{
    EXPECT_EQ (FloxLookAndFeel::getInstance(), nullptr);

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (FloxLookAndFeel::getInstance(), &lookAndFeel);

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

    EXPECT_EQ (lookAndFeel.findColour (0x1664001), skin.selection.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colours::red);
    EXPECT_EQ (lookAndFeel.getFontName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (lookAndFeel.getFixedFontName(), juce::Font::getDefaultMonospacedFontName());

    // An installed family is taken as it is.
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (installed.isEmpty());
    skin.fontChoice.setValue (installed[0]);
    lookAndFeel.applySkinConfiguration (skin);
    EXPECT_EQ (lookAndFeel.getFontName(), installed[0]);

    // Text drawn with the skin's fonts shows: a missing family never leaves it invisible.
    skin.fontChoice.setValue ("No Such Font Family");
    lookAndFeel.applySkinConfiguration (skin);
    juce::Image image (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (20.0f));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        g.drawText ("Wg", image.getBounds(), juce::Justification::centred);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_GT (inked, 0);
}

} // namespace
} // namespace flox::test
