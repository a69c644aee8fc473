/*
 * Checks the wrap mode classes from registration to conversion. The fixture tests go through the
 * library: class order, element names, declared variables and defaults, and an export and import
 * that must keep sides contradicting their link. The plain tests build the objects directly and
 * check linking, setAll(), setBoth() and the vectors they convert to. A spy subclass records which
 * variables signalled and in what order, so that a missing, repeated or misplaced notification
 * shows up as a different string.
 */
#include "PalvoSDK/Graphics/WrapMode/CoordinateWrapModes.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapMode.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/IVector4d.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{
namespace
{

using PalvoSDKGraphicsWrapModeLibraryTest = test::SdkObjectModelTest;

/** Frame wrap modes that note, in order, which of their variables signalled a change. */
class WrapModeSpyFrameModes : public FrameWrapModes
{
public:
    // Names are appended without removing repeats, so a variable that signals twice appears twice.
    juce::StringArray notified;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        // The name is noted before the base call, because that call sets the followers, whose
        // notifications come back here. The side that started the change therefore stands first in
        // the list.
        notified.add (&variable == &link ? "link" : sideName (variable));
        FrameWrapModes::variableChanged (variable, changedObject);
    }

private:
    juce::String sideName (const zek::Object& variable) const
    {
        // Variables are told apart by address, since the four sides have the same type and may
        // hold equal values. An unknown variable becomes "?", which matches no expected list.
        return &variable == &top ? "top" : &variable == &bottom ? "bottom" : &variable == &left ? "left"
             : &variable == &right ? "right" : "?";
    }
};

//==============================================================================
TEST_F (PalvoSDKGraphicsWrapModeLibraryTest, RegistersTheEnumerationAndBothSettingsInOrderWithTheirDefaults)
{
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();
    // The ASSERT forms end the test here on failure, as the next lines use the pointer.
    ASSERT_NE (topLevel, nullptr);
    auto* library = topLevel->findLibraryByPath ("PalvoSDK/Graphics/WrapMode");
    ASSERT_NE (library, nullptr);

    const struct { const char* name; const char* base; } rows[] =
    {
        { "FrameWrapMode",       "Enumeration" },
        { "FrameWrapModes",      "Object" },
        { "CoordinateWrapModes", "Object" },
    };

    // The count must match before the loop uses the row index to fetch classes.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (rows));

    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        auto* cls = library->getClassAt (i);
        EXPECT_EQ (cls->getClassExpressionText(), rows[i].name);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), rows[i].base);
        EXPECT_FALSE (cls->isAbstract());
    }

    // These compare addresses: the static accessor must give the very meta-class the library
    // holds, not an equal one.
    EXPECT_EQ (FrameWrapMode::getStaticClass(), library->getClassAt (0));
    EXPECT_EQ (FrameWrapModes::getStaticClass(), library->getClassAt (1));
    EXPECT_EQ (CoordinateWrapModes::getStaticClass(), library->getClassAt (2));

    // The enumeration's elements, by value and by name.
    auto mode = create ("FrameWrapMode");
    // The object stays owned by `mode`; this is a typed view of it, valid as long as `mode` keeps
    // it.
    auto* enumeration = dynamic_cast<FrameWrapMode*> (mode.get());
    ASSERT_NE (enumeration, nullptr);
    EXPECT_EQ (enumeration->getValue(), FrameWrapMode::transparent);

    // The names are spelled out again instead of taken from the implementation, so a reordered or
    // renamed element fails here.
    const char* const names[] = { "transparent", "black", "white", "repeat", "mirroredRepeat", "edge", "blurredEdge" };

    for (int value = 0; value < FrameWrapMode::numModes; ++value)
    {
        enumeration->setValue (value);
        EXPECT_EQ (enumeration->toString(), names[value]);
    }

    // Made by name, with their declared variables and defaults.
    auto frame = create ("FrameWrapModes");
    auto* frameModes = dynamic_cast<FrameWrapModes*> (frame.get());
    ASSERT_NE (frameModes, nullptr);
    EXPECT_EQ (frameModes->link.getValue(), zek::FrameSidesLink::all);
    EXPECT_TRUE (frameModes->isAllTransparent());

    auto coordinate = create ("CoordinateWrapModes");
    auto* coordinateModes = dynamic_cast<CoordinateWrapModes*> (coordinate.get());
    ASSERT_NE (coordinateModes, nullptr);
    EXPECT_TRUE (coordinateModes->linked.getValue());
    // One argument fills both components, so this expects (3, 3).
    EXPECT_EQ (coordinateModes->getShaderModes(), glm::ivec2 (FrameWrapMode::repeat));

    // Each row gives a variable's index in its class and what its declaration must say. A null
    // declaredDefault means that the declaration must have no "default" attribute at all.
    const struct { zek::Class* cls; int index; const char* name; const char* type; const char* declaredDefault; } variables[] =
    {
        { FrameWrapModes::getStaticClass(),      0, "link",     "FrameSidesLink", "\"all\"" },
        { FrameWrapModes::getStaticClass(),      1, "top",      "FrameWrapMode",  nullptr },
        { FrameWrapModes::getStaticClass(),      2, "bottom",   "FrameWrapMode",  nullptr },
        { FrameWrapModes::getStaticClass(),      3, "left",     "FrameWrapMode",  nullptr },
        { FrameWrapModes::getStaticClass(),      4, "right",    "FrameWrapMode",  nullptr },
        { CoordinateWrapModes::getStaticClass(), 0, "linked",   "Boolean",        "true" },
        { CoordinateWrapModes::getStaticClass(), 1, "negative", "FrameWrapMode",  "\"repeat\"" },
        { CoordinateWrapModes::getStaticClass(), 2, "positive", "FrameWrapMode",  "\"repeat\"" },
    };

    for (auto& v : variables)
    {
        SCOPED_TRACE (v.name);
        auto* declaration = v.cls->getVariableDeclarationAt (v.index);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getName(), v.name);
        ASSERT_NE (declaration->getDeclaredClass(), nullptr);
        EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText(), v.type);
        EXPECT_FALSE (declaration->isReadOnly());

        auto declared = declaration->getAttribute ("default");

        if (v.declaredDefault == nullptr)
        {
            EXPECT_EQ (declared, nullptr);
        }
        else
        {
            ASSERT_NE (declared, nullptr);
            zek::ToStringExecutionContext context;
            // The expected text is parsed and written out again, so both sides of the comparison
            // have the form toText() gives.
            EXPECT_EQ (declared->toText(), zek::State::readFromText (context, v.declaredDefault, "expected")->toText());
        }
    }

    // The five variables use indices 0 to 4, so null at 5 shows that nothing more is declared.
    EXPECT_EQ (FrameWrapModes::getStaticClass()->getVariableDeclarationAt (5), nullptr);
}

TEST_F (PalvoSDKGraphicsWrapModeLibraryTest, ALoadedSettingKeepsSidesThatContradictItsLink)
{
    // Saved as link all with top repeat and bottom black (set while no link held).
    FrameWrapModes saved;
    // The link has to go first: under the initial "all", setting top to repeat would give (3, 3,
    // 3, 3), and black for bottom would then turn that into (1, 1, 1, 1).
    saved.link.setValue (zek::FrameSidesLink::none);
    saved.top.setValue (FrameWrapMode::repeat);
    saved.bottom.setValue (FrameWrapMode::black);
    // Restoring "all" last makes the state contradict its own link, which is the case under test.
    saved.link.setValue (zek::FrameSidesLink::all);
    ASSERT_EQ (saved.getShaderModes(), glm::ivec4 (3, 1, 0, 0)) << "a change of the link moves no side";

    const auto state = zek::Object::exportState (saved, false, false);
    ASSERT_NE (state, nullptr);

    FrameWrapModes loaded;
    // The target starts at (5, 5, 5, 5), so each side must be changed by the import to reach the
    // saved values, left and right back to 0 included.
    loaded.left.setValue (FrameWrapMode::edge);     // all follow: edge everywhere

    zek::ToStringExecutionContext context;
    zek::ObjectImporter importer (context, state, false);
    importer.importObject (loaded);

    EXPECT_EQ (loaded.link.getValue(), zek::FrameSidesLink::all) << state->toText();
    // Had the sides linked while loading under "all", they would have ended up equal.
    EXPECT_EQ (loaded.getShaderModes(), glm::ivec4 (3, 1, 0, 0)) << state->toText();
    EXPECT_FALSE (loaded.isInSilentUpdate());

    // The next change of a side links again.
    loaded.right.setValue (FrameWrapMode::white);
    // One change of right gives (2, 2, 2, 2), which wipes out the imported difference between the
    // sides.
    EXPECT_EQ (loaded.getShaderModes(), glm::ivec4 (FrameWrapMode::white));
}

//==============================================================================
TEST (PalvoSDKGraphicsWrapModes, AChangedSideCarriesItsPartnersUnderTheLinkOnceEach)
{
    using Side = FrameWrapModes::Side;

    // Each case starts with the sides transparent, so a 0 in `expected` marks a side that must not
    // move.
    const struct
    {
        int link;
        Side side;
        int mode;
        glm::ivec4 expected;            // top, bottom, left, right
        // Names in the order they signal, separated by spaces; the side that is set comes first,
        // then its followers.
        const char* notified;
    } cases[] =
    {
        { zek::FrameSidesLink::all,                   Side::left,   FrameWrapMode::mirroredRepeat, glm::ivec4 (4, 4, 4, 4), "left top bottom right" },
        { zek::FrameSidesLink::all,                   Side::top,    FrameWrapMode::black,          glm::ivec4 (1, 1, 1, 1), "top bottom left right" },
        { zek::FrameSidesLink::leftRight,             Side::top,    FrameWrapMode::black,          glm::ivec4 (1, 0, 0, 0), "top" },
        { zek::FrameSidesLink::leftRight,             Side::right,  FrameWrapMode::edge,           glm::ivec4 (0, 0, 5, 5), "right left" },
        { zek::FrameSidesLink::topBottom,             Side::bottom, FrameWrapMode::repeat,         glm::ivec4 (3, 3, 0, 0), "bottom top" },
        { zek::FrameSidesLink::topBottom,             Side::left,   FrameWrapMode::white,          glm::ivec4 (0, 0, 2, 0), "left" },
        { zek::FrameSidesLink::leftRightAndTopBottom, Side::bottom, FrameWrapMode::white,          glm::ivec4 (2, 2, 0, 0), "bottom top" },
        { zek::FrameSidesLink::leftRightAndTopBottom, Side::left,   FrameWrapMode::blurredEdge,    glm::ivec4 (0, 0, 6, 6), "left right" },
        { zek::FrameSidesLink::none,                  Side::right,  FrameWrapMode::repeat,         glm::ivec4 (0, 0, 0, 3), "right" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.link) + " " + juce::String ((int) c.side) + " " + juce::String (c.mode));
        // A new object per case keeps modes and notifications from one row out of the next.
        WrapModeSpyFrameModes modes;
        modes.link.setValue (c.link);
        // A link other than the initial "all" signals its own change, which must not count among
        // the sides.
        modes.notified.clear();

        modes.set (c.side, c.mode);

        EXPECT_EQ (modes.getShaderModes(), c.expected);
        // For left under "all", the followers come in the order of setAll(): top, bottom, right.
        // Left is written again there but already has the mode, so it is listed once.
        EXPECT_EQ (modes.notified.joinIntoString (" "), c.notified);
        EXPECT_EQ (modes.get (c.side), c.mode);
        EXPECT_FALSE (modes.isInSilentUpdate()) << "the scope ends with the change";
    }
}

TEST (PalvoSDKGraphicsWrapModes, SetAllAndLinkChangesMoveSidesWithoutLinking)
{
    WrapModeSpyFrameModes modes;
    // Under leftRight, top has no partner, so setting it to edge below gives (5, 0, 0, 0).
    modes.link.setValue (zek::FrameSidesLink::leftRight);
    modes.notified.clear();

    // Setting the link moves nothing; setAll changes each side that differs once.
    modes.top.setValue (FrameWrapMode::edge);
    modes.notified.clear();
    modes.setAll (FrameWrapMode::edge);
    EXPECT_EQ (modes.getShaderModes(), glm::ivec4 (FrameWrapMode::edge));
    // Top is missing because it already was edge. Right appears once, set by setAll() itself and
    // not as the follower of left.
    EXPECT_EQ (modes.notified.joinIntoString (" "), "bottom left right");
    EXPECT_FALSE (modes.isAllTransparent());

    modes.notified.clear();
    modes.link.setValue (zek::FrameSidesLink::all);
    // Going from leftRight to "all" signals the link alone; a moved side would add its name.
    EXPECT_EQ (modes.notified.joinIntoString (" "), "link");
    EXPECT_EQ (modes.getShaderModes(), glm::ivec4 (FrameWrapMode::edge));

    modes.setAll (FrameWrapMode::transparent);
    EXPECT_TRUE (modes.isAllTransparent());
    EXPECT_TRUE (modes.areChangesAtomic());

    // An object already in a silent update (being loaded) keeps its flag after setAll.
    modes.setFlag (zek::Object::loading);
    // The scope inside setAll() opens with the flag already on, and its end must put back that
    // earlier state instead of clearing it.
    modes.setAll (FrameWrapMode::black);
    EXPECT_TRUE (modes.isInSilentUpdate());
    // The flag was set by hand, so it is cleared by hand too.
    modes.setFlag (zek::Object::loading, false);
}

TEST (PalvoSDKGraphicsWrapModes, ConvertToTheIntegerVectorsTheSnippetsRead)
{
    FrameWrapModes modes;
    // Without a link the four sides can hold four different modes, so a swapped component would
    // show.
    modes.link.setValue (zek::FrameSidesLink::none);
    modes.top.setValue (FrameWrapMode::repeat);
    modes.bottom.setValue (FrameWrapMode::black);
    modes.left.setValue (FrameWrapMode::edge);
    modes.right.setValue (FrameWrapMode::white);

    graphics::IVector4d sides;
    EXPECT_TRUE (modes.isConvertibleTo (sides));
    EXPECT_TRUE (modes.assignTo (sides));
    // Top repeat is 3, bottom black 1, left edge 5 and right white 2.
    EXPECT_EQ (sides.getVector(), glm::ivec4 (3, 1, 5, 2));

    // The size must fit: four sides do not convert to two components, nor, further down, two ends
    // to four.
    graphics::IVector2d pair;
    EXPECT_FALSE (modes.isConvertibleTo (pair));

    CoordinateWrapModes axis;
    // Unlinked for the same reason: otherwise the second end set would overwrite the first, giving
    // (2, 2).
    axis.linked.setValue (false);
    axis.negative.setValue (FrameWrapMode::mirroredRepeat);
    axis.positive.setValue (FrameWrapMode::white);
    EXPECT_TRUE (axis.isConvertibleTo (pair));
    EXPECT_FALSE (axis.isConvertibleTo (sides));
    EXPECT_TRUE (axis.assignTo (pair));
    // Negative comes first: mirroredRepeat is 4, white is 2.
    EXPECT_EQ (pair.getVector(), glm::ivec2 (4, 2));
}

TEST (PalvoSDKGraphicsWrapModes, CoordinateEndsFollowEachOtherOnlyWhileLinked)
{
    CoordinateWrapModes axis;
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::repeat));
    EXPECT_TRUE (axis.areChangesAtomic());

    // The two changes below test the link in both directions, first negative leading, then
    // positive.
    axis.negative.setValue (FrameWrapMode::edge);
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::edge));
    axis.positive.setValue (FrameWrapMode::black);
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::black));
    EXPECT_FALSE (axis.isInSilentUpdate());

    // Unlinking moves neither end; an unlinked end changes alone.
    axis.linked.setValue (false);
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::black));
    axis.negative.setValue (FrameWrapMode::white);
    // Negative goes to 2 while positive stays at 1.
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::white, FrameWrapMode::black));

    // Linking again moves neither; setBoth sets both ends whatever the link.
    axis.linked.setValue (true);
    // The ends still differ as (2, 1) after linking; it takes a later change of an end to make
    // them equal.
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::white, FrameWrapMode::black));
    // With the link off, an end can reach the new mode only if setBoth() sets it directly.
    axis.linked.setValue (false);
    axis.setBoth (FrameWrapMode::mirroredRepeat);
    EXPECT_EQ (axis.getShaderModes(), glm::ivec2 (FrameWrapMode::mirroredRepeat));
}

} // namespace
} // namespace palvo
