/*
 * Pins down the names, order and numbers of the standard enumerations, which are reachable both as
 * registered classes and as compiled C++ types. Tables of expected elements are compared with the
 * classes found by name, and the compiled constants are checked against the same numbers. Loading
 * goes from text through a parsed state into a value, and saving gives the element name back. The
 * numbers are not always positions in the list, so the tests keep index and value apart. Changing
 * an expected name or number here means changing what saved data is read as.
 */
#include "StandardTestSupport.h"

#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace
{

using namespace zek;
using namespace zek::standardtest;

// Adds nothing to StandardModelTest; it gives these tests a suite name of their own.
class StandardEnumerationTest : public StandardModelTest {};

/** Loads State text into a value; reports go to reports. */
bool loadText (Object& object, const juce::String& text, juce::String& reports)
{
    ToStringExecutionContext context (reports);
    auto state = State::readFromText (context, text, "test");
    // Text that cannot be parsed gives a null state, and the test for null keeps it from reaching
    // the loader. Parsing and loading share one context, so messages from both land in the same
    // string.
    return state != nullptr && loadObjectFromState (object, context, state, false);
}

/** The string a value is saved as (its element name). */
juce::String exportedName (const Object& object)
{
    const auto state = Object::exportState (object, false, false);

    // A value saved as a number or not at all yields a marker that matches none of the expected
    // names, so the caller's comparison fails with a readable text.
    if (state == nullptr || state->getType() != State::Type::string)
        return "<not a string>";

    return state->getString();
}

//==============================================================================
TEST_F (StandardEnumerationTest, NewValuesHoldTheirFirstElement)
{
    struct Case { const char* className; const char* firstName; int numElements; };
    const Case cases[] =
    {
        { "ActivationState", "active", 3 },
        { "BufferComponentType", "int8", 14 },
        { "FrameSidesLink", "none", 5 },
        { "HierarchicalSelectionStatus", "unselectedItem", 5 },
        { "Justification", "middleCenter", 9 },
        { "OperatingSystemType", "unknownOS", 26 },
        { "Orientation", "vertical", 2 },
        { "SuccessState", "success", 3 },
        { "TaskState", "uninitialized", 4 },
    };

    for (auto& c : cases)
    {
        // The cast also proves that the registered class is an enumeration, which the element
        // functions below need.
        auto* cls = dynamic_cast<EnumerationClass*> (findClass (c.className));
        ASSERT_NE (cls, nullptr) << c.className;
        EXPECT_FALSE (cls->isAbstract());
        ASSERT_NE (cls->getDeclaredBaseClass(), nullptr);
        EXPECT_EQ (cls->getDeclaredBaseClass()->getClassExpressionText(), "Enumeration");
        EXPECT_EQ (cls->getNumElements(), c.numElements) << c.className;

        auto* value = dynamic_cast<Enumeration*> (cls->createObject());
        ASSERT_NE (value, nullptr) << c.className;
        // The number 0 is the code of the first element in each of these classes, so a new value
        // is valid from the start.
        EXPECT_EQ (value->getValue(), 0);
        EXPECT_EQ (value->toString(), c.firstName) << c.className;
        EXPECT_EQ (value->getClass(), cls);
        // The object is held by a raw pointer and no reference was added, so the test has to end
        // its life itself.
        value->destroy();

        for (int i = 0; i < cls->getNumElements(); ++i)
            EXPECT_TRUE (cls->getElement (i).labels.empty()) << c.className << " " << i;
    }

    // The compiled value classes find the same meta-classes.
    EXPECT_EQ (ActivationState().toString(), "active");
    EXPECT_EQ (BufferComponentType().toString(), "int8");
    EXPECT_EQ (FrameSidesLink().toString(), "none");
    EXPECT_EQ (HierarchicalSelectionStatus().toString(), "unselectedItem");
    EXPECT_EQ (Justification().toString(), "middleCenter");
    EXPECT_EQ (OperatingSystemType().toString(), "unknownOS");
    EXPECT_EQ (Orientation().toString(), "vertical");
    EXPECT_EQ (SuccessState().toString(), "success");
    EXPECT_EQ (TaskState().toString(), "uninitialized");
    EXPECT_EQ (TaskState (TaskState::terminated).toString(), "terminated");
    EXPECT_EQ (FrameSidesLink (FrameSidesLink::all).toString(), "all");
    // A plain number is accepted as well as the constant, and 4 is the code of the same element.
    EXPECT_EQ (FrameSidesLink (4).toString(), "all");
    EXPECT_EQ (Justification().getClass(), JustificationClass::getInstance());
}

TEST_F (StandardEnumerationTest, ElementListsInOrder)
{
    struct Case { const char* className; std::vector<std::pair<juce::String, int>> elements; };
    // Each element is listed with its number because position and number can differ: macOSX is
    // second in its list, at index 1, but its number is 256. The rows follow the class's own
    // order, which is checked too.
    const Case cases[] =
    {
        { "ActivationState", { { "active", 0 }, { "activationRequested", 1 }, { "inactive", 2 } } },
        { "BufferComponentType", { { "int8", 0 }, { "uint8", 1 }, { "int16", 2 }, { "uint16", 3 }, { "int32", 4 },
                                   { "uint32", 5 }, { "int2_10_10_10", 6 }, { "uint2_10_10_10", 7 },
                                   { "int10_10_10_2", 8 }, { "uint10_10_10_2", 9 }, { "float16", 10 },
                                   { "float32", 11 }, { "float64", 12 }, { "int24", 13 } } },
        { "FrameSidesLink", { { "none", 0 }, { "leftRight", 1 }, { "topBottom", 2 }, { "leftRightAndTopBottom", 3 }, { "all", 4 } } },
        { "HierarchicalSelectionStatus", { { "unselectedItem", 0 }, { "selectedItem", 1 }, { "unselectedGroup", 2 },
                                           { "partiallySelectedGroup", 3 }, { "selectedGroup", 4 } } },
        { "Justification", { { "middleCenter", 0 }, { "middleLeft", 1 }, { "middleRight", 2 }, { "topCenter", 3 },
                             { "topLeft", 4 }, { "topRight", 5 }, { "bottomCenter", 6 }, { "bottomLeft", 7 },
                             { "bottomRight", 8 } } },
        { "OperatingSystemType", { { "unknownOS", 0 }, { "macOSX", 256 }, { "macOSX104", 260 }, { "macOSX105", 261 },
                                   { "macOSX106", 262 }, { "macOSX107", 263 }, { "macOSX108", 264 }, { "macOSX109", 265 },
                                   { "macOSX1010", 266 }, { "macOSX1011", 267 }, { "macOSX1012", 268 },
                                   { "macOSX1013", 269 }, { "macOSX1014", 270 }, { "macOSX1015", 271 },
                                   { "macOSX1016", 272 }, { "windows", 512 }, { "win2000", 513 }, { "winXP", 514 },
                                   { "winVista", 515 }, { "win7", 516 }, { "win8_0", 517 }, { "win8_1", 518 },
                                   { "win10", 519 }, { "linux", 1024 }, { "android", 2048 }, { "iOS", 4096 } } },
        { "Orientation", { { "vertical", 0 }, { "horizontal", 1 } } },
        { "SuccessState", { { "success", 0 }, { "warning", 1 }, { "error", 2 } } },
        { "TaskState", { { "uninitialized", 0 }, { "running", 1 }, { "canceled", 2 }, { "terminated", 3 } } },
    };

    for (auto& c : cases)
    {
        auto* cls = dynamic_cast<EnumerationClass*> (findClass (c.className));
        ASSERT_NE (cls, nullptr) << c.className;
        // Stops the test on a different count, since the loop below would otherwise index past the
        // expected list.
        ASSERT_EQ (cls->getNumElements(), (int) c.elements.size()) << c.className;

        for (int i = 0; i < cls->getNumElements(); ++i)
        {
            EXPECT_EQ (cls->getElement (i).name, c.elements[(size_t) i].first) << c.className;
            // The argument is an index, the result the stored number. For OperatingSystemType,
            // index 15 gives 512.
            EXPECT_EQ (cls->getElementValue (i), c.elements[(size_t) i].second) << c.className;
        }

        // None of these classes has the attribute, not even OperatingSystemType with its powers of
        // two such as 1024, 2048 and 4096.
        EXPECT_EQ (cls->getAttribute ("bitFlags"), nullptr) << c.className;
    }

    // The constants of the compiled classes match the registered values.
    EXPECT_EQ ((int) BufferComponentType::int24, 13);
    EXPECT_EQ ((int) BufferComponentType::float32, 11);
    // The constant is called linuxOS although the element is named linux; some compilers predefine
    // linux as a macro, which would break a constant of that name.
    EXPECT_EQ ((int) OperatingSystemType::linuxOS, 1024);
    EXPECT_EQ ((int) Justification::bottomCenter, 6);
    EXPECT_EQ ((int) HierarchicalSelectionStatus::selectedGroup, 4);
}

TEST_F (StandardEnumerationTest, AlternativeJustificationNamesLoadButAreNeverWritten)
{
    struct Case { const char* name; juce::int64 value; const char* written; };
    // The first five rows load by an alternative name and must be written back under the main one.
    // The last two have no alternative, so their name goes in and comes out unchanged.
    const Case cases[] =
    {
        { "centred", 0, "middleCenter" },
        { "centredLeft", 1, "middleLeft" },
        { "centredRight", 2, "middleRight" },
        { "centredTop", 3, "topCenter" },
        { "centredBottom", 6, "bottomCenter" },
        { "topLeft", 4, "topLeft" },
        { "bottomRight", 8, "bottomRight" },
    };

    for (auto& c : cases)
    {
        // Starts at bottomLeft, number 7, which no row expects, so a load that changes nothing
        // cannot pass.
        Justification justification (Justification::bottomLeft);
        juce::String reports;
        // The added quotes make the text a string state, which is looked up as an element name.
        EXPECT_TRUE (loadText (justification, "\"" + juce::String (c.name) + "\"", reports)) << c.name << ": " << reports;
        EXPECT_TRUE (reports.isEmpty()) << reports;
        EXPECT_EQ (justification.getValue(), c.value) << c.name;
        EXPECT_EQ (justification.toString(), c.written);
        EXPECT_EQ (exportedName (justification), c.written) << c.name;
    }

    auto* cls = JustificationClass::getInstance();
    ASSERT_NE (cls, nullptr);
    // The result is an index, as its use in getElement below shows. In this class index and number
    // coincide.
    EXPECT_EQ (cls->findElementByName ("topLeft"), 4);
    for (auto* name : { "topLeft", "topRight", "bottomLeft", "bottomRight" })
        EXPECT_TRUE (cls->getElement (cls->findElementByName (name)).alternativeName.isEmpty()) << name;
}

TEST_F (StandardEnumerationTest, OperatingSystemCodes)
{
    EXPECT_EQ (OperatingSystemType (519).toString(), "win10");
    EXPECT_EQ (OperatingSystemType (256).toString(), "macOSX");
    // The hexadecimal 0x110 is 256 + 16 = 272, the last macOSX entry.
    EXPECT_EQ (OperatingSystemType (0x110).toString(), "macOSX1016");
    EXPECT_EQ (OperatingSystemType (4096).toString(), "iOS");

    // The number 768 is 256 + 512, so it falls between listed codes. The value is kept as given,
    // reported as invalid and named by a text that contains the number, instead of being replaced
    // by a valid element.
    OperatingSystemType invalid (768);
    EXPECT_FALSE (invalid.isValid());
    EXPECT_EQ (invalid.getElementName(), "Invalid value 768");
    EXPECT_TRUE (OperatingSystemType (1024).isValid());

    // The record of the machine stores what JUCE reports, unchanged: it must be an element.
    OperatingSystemType here ((juce::int64) juce::SystemStats::getOperatingSystemType());
    EXPECT_TRUE (here.isValid()) << here.getValue();
#if JUCE_LINUX
    // Only for a Linux build is the expected name known in advance; elsewhere the check above has
    // to do.
    EXPECT_EQ (here.toString(), "linux");
#endif
}

TEST_F (StandardEnumerationTest, BufferComponentTypesLoadByNumberAndByName)
{
    BufferComponentType byNumber;
    juce::String reports;
    // Without quotes the text is read as a number, and with quotes, as below, as a name. Both must
    // lead to the same element.
    EXPECT_TRUE (loadText (byNumber, "13", reports)) << reports;
    EXPECT_EQ (byNumber.toString(), "int24");

    BufferComponentType byName;
    EXPECT_TRUE (loadText (byName, "\"int24\"", reports)) << reports;
    EXPECT_EQ (byName.getValue(), 13);
    // Saving writes the name, so saved data does not show the number.
    EXPECT_EQ (exportedName (byName), "int24");
    EXPECT_TRUE (reports.isEmpty()) << reports;
}

TEST_F (StandardEnumerationTest, ActivationStateInterpolatesAsABoolean)
{
    auto* cls = ActivationStateClass::getInstance();
    ASSERT_NE (cls, nullptr);
    // The attribute's value is itself a class, here the one for booleans.
    EXPECT_EQ (cls->getClassAttribute ("interpolationKey", nullptr), findClass ("Boolean"));
    EXPECT_TRUE (cls->getBooleanAttribute ("learnable", false));

    // A class name followed by a colon and an attribute name resolves to the class held in that
    // attribute.
    EXPECT_EQ (findClass ("ActivationState:interpolationKey"), BooleanClass::getInstance());
    // A class without the attribute resolves to itself.
    EXPECT_EQ (findClass ("Orientation:interpolationKey"), OrientationClass::getInstance());

    for (auto* other : { "BufferComponentType", "FrameSidesLink", "HierarchicalSelectionStatus", "Justification",
                         "OperatingSystemType", "Orientation", "SuccessState", "TaskState" })
    {
        // The attribute must be absent, not merely set to a default, in the other eight
        // enumerations.
        EXPECT_EQ (findClass (other)->getAttribute ("interpolationKey"), nullptr) << other;
        EXPECT_EQ (findClass (other)->getAttribute ("learnable"), nullptr) << other;
    }
}

TEST_F (StandardEnumerationTest, EveryEnumerationRoundTripsThroughTextAndBinary)
{
    // Each source value in this test differs from 0, the value a new target starts with, so a load
    // that does nothing would be noticed.
    expectRoundTrips (ActivationState (ActivationState::inactive), [] { return std::make_unique<ActivationState>(); });
    expectRoundTrips (BufferComponentType (BufferComponentType::int24), [] { return std::make_unique<BufferComponentType>(); });
    expectRoundTrips (FrameSidesLink (FrameSidesLink::all), [] { return std::make_unique<FrameSidesLink>(); });
    // The number 3 is partiallySelectedGroup, given here without its constant.
    expectRoundTrips (HierarchicalSelectionStatus (3), [] { return std::make_unique<HierarchicalSelectionStatus>(); });
    expectRoundTrips (Justification (Justification::bottomRight), [] { return std::make_unique<Justification>(); });
    expectRoundTrips (OperatingSystemType (519), [] { return std::make_unique<OperatingSystemType>(); });
    expectRoundTrips (Orientation (Orientation::horizontal), [] { return std::make_unique<Orientation>(); });
    expectRoundTrips (SuccessState (SuccessState::error), [] { return std::make_unique<SuccessState>(); });
    expectRoundTrips (TaskState (TaskState::canceled), [] { return std::make_unique<TaskState>(); });
}

} // namespace
