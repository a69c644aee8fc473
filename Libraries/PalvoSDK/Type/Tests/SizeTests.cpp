/*
 * Checks sizes with two or three sides, whose link keeps the proportions when one side is edited.
 * Single edits go through setComponentValue and pass the limits and the link, whereas setSize,
 * loading and assigning a vector supply the sides together and renew the recorded proportions. A
 * 2D size remembers a ratio of width to height, a 3D size a reference size. The tests also cover
 * conversion to vectors, copying, and the older names accepted when loading.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Type/NumberComponents.h"
#include "PalvoSDK/Type/Size3d.h"
#include "Zek/Atomic/Real.h"

namespace palvo::mediatest
{
namespace
{

using MediaSizeTest = MediaTypeTest;

void expectSize (const Size2d& size, double width, double height)
{
    EXPECT_DOUBLE_EQ (size.getWidthValue(), width);
    EXPECT_DOUBLE_EQ (size.getHeightValue(), height);
}

TEST_F (MediaSizeTest, ConstructedSizeTakesItsGeneratedClassAndASafeRatio)
{
    // 4 / 0 has no usable ratio, so 1 is recorded instead and a later link has a finite number to
    // work with.
    Size2d flat (zek::RealClass::getInstance(), 4.0, 0.0);
    EXPECT_EQ (flat.getClass(), zek::findClass ("Size2d(Real)"));
    EXPECT_EQ (flat.getRatio(), 1.0);
    expectSize (flat, 4.0, 0.0);

    // The components are clamped to their class's range.
    Size2d positive (zek::findClass ("PositiveReal"), -3.0, 2.0);
    expectSize (positive, 0.0, 2.0);

    // Made through the class: components of the parameter class, parented to the size.
    auto made = createMediaObject<Size2d> ("Size2d(PositivePixels)");
    ASSERT_NE (made, nullptr);
    ASSERT_NE (made->getWidth(), nullptr);
    EXPECT_EQ (made->getWidth()->getClass(), zek::findClass ("PositivePixels"));
    EXPECT_EQ (made->getHeight()->getParent(), made.get());
    // Index 0 is the width, and an index beyond the two sides, such as 7, yields the height rather
    // than null.
    EXPECT_EQ (made->getComponent (0), made->getWidth());
    EXPECT_EQ (made->getComponent (7), made->getHeight());
}

TEST_F (MediaSizeTest, LinkedSizeKeepsItsProportionOnEitherSide)
{
    Size2d size (zek::RealClass::getInstance(), 2.0, 1.0);
    size.linked.setValue (true);

    // The ratio 2 / 1 = 2 was recorded at construction, so height 4 gives width 4 × 2 = 8, and
    // width 6 below gives height 6 / 2 = 3.
    setComponentValue (size.getHeight(), 4.0);
    expectSize (size, 8.0, 4.0);

    setComponentValue (size.getWidth(), 6.0);
    expectSize (size, 6.0, 3.0);
    EXPECT_DOUBLE_EQ (size.getRatio(), 2.0);

    // setSize takes both sides as given and records their ratio.
    size.setSize (10.0, 5.0);
    size.setSize (3.0, 3.0);
    expectSize (size, 3.0, 3.0);
    EXPECT_DOUBLE_EQ (size.getRatio(), 1.0);

    // Unlinked, each side is free and the ratio follows.
    size.linked.setValue (false);
    setComponentValue (size.getWidth(), 9.0);
    expectSize (size, 9.0, 3.0);
    EXPECT_DOUBLE_EQ (size.getRatio(), 3.0);

    // Growing keeps the proportion even while unlinked: the height gains 1 and the width 1 × 3,
    // from 9 × 3 to 12 × 4.
    size.grow (1.0);
    expectSize (size, 12.0, 4.0);

    // Linked first, so that the reset has a link to clear.
    size.linked.setValue (true);
    size.reset();
    EXPECT_FALSE (size.linked.getValue());
    expectSize (size, 1.0, 1.0);
}

TEST_F (MediaSizeTest, DeclaredMinimumLiftsASideBeforeTheLinkApplies)
{
    auto holder = createMediaObject<MediaTestBoundsHolder> ("MediaTestBoundsHolder");
    ASSERT_NE (holder, nullptr);
    auto& size = holder->size;
    size.setSize (2.0, 2.0);

    // The declared minimum lifts 0.5 to 1. Without a link the height stays at 2.
    setComponentValue (size.getWidth(), 0.5);
    expectSize (size, 1.0, 2.0);

    size.linked.setValue (true);
    size.setSize (4.0, 2.0);
    // The ratio is 4 / 2 = 2, so a width of 1 asks for a height of 0.5. That ends at 1 as well:
    // the minimum takes precedence over the proportion.
    setComponentValue (size.getWidth(), 0.5);
    expectSize (size, 1.0, 1.0);            // the width is lifted, then the height follows it
}

TEST_F (MediaSizeTest, OlderNamesAndTheSavedRatioLoad)
{
    Size2d size (zek::RealClass::getInstance(), 1.0, 1.0);
    // The older x, y and uniform stand for width, height and linked. Both sides are taken as saved
    // although the link is on, and the ratio becomes 3 / 2 = 1.5.
    EXPECT_TRUE (loadText (size, "{x = 3, y = 2, uniform = true}"));
    expectSize (size, 3.0, 2.0);
    EXPECT_TRUE (size.linked.getValue());
    EXPECT_DOUBLE_EQ (size.getRatio(), 1.5);

    // A zero side keeps the saved ratio.
    EXPECT_TRUE (loadText (size, "{width = 5, height = 0, ratio = 2.5}"));
    // 5 / 0 cannot be computed, so the ratio is stored with the sides and survives a side of zero.
    EXPECT_DOUBLE_EQ (size.getRatio(), 2.5);

    const auto text = exportText (size);
    EXPECT_TRUE (text.contains ("ratio = 2.5")) << text;
    EXPECT_TRUE (text.contains ("width = 5")) << text;
}

TEST_F (MediaSizeTest, SizeConvertsToAndFromTwoDimensionalVectors)
{
    Size2d size (zek::RealClass::getInstance(), 0.1, 2.0);
    graphics::Vector2d vector;
    EXPECT_TRUE (size.isConvertibleTo (vector));
    EXPECT_TRUE (size.assignTo (vector));
    // The value passes through a float on its way to the vector, so 0.1 comes back as the nearest
    // float. 2.0 is exact in both types.
    EXPECT_DOUBLE_EQ (vector.x.getValue(), (double) 0.1f);
    EXPECT_DOUBLE_EQ (vector.y.getValue(), 2.0);

    size.linked.setValue (true);
    // The link does not bend an assigned vector: both sides are taken and the ratio becomes 6 / 2
    // = 3. A single number, tried below, is refused.
    EXPECT_TRUE (size.assignFrom (graphics::Vector2d (6.0, 2.0)));
    expectSize (size, 6.0, 2.0);
    EXPECT_DOUBLE_EQ (size.getRatio(), 3.0);
    EXPECT_FALSE (size.assignFrom (zek::Real (4.0)));

    // A copy takes the class, the sides, the link and the ratio.
    Size2d copy;
    EXPECT_TRUE (size.copyTo (copy));
    EXPECT_EQ (copy.getClass(), size.getClass());
    expectSize (copy, 6.0, 2.0);
    EXPECT_TRUE (copy.linked.getValue());
    EXPECT_DOUBLE_EQ (copy.getRatio(), 3.0);
}

TEST_F (MediaSizeTest, LinkedSize3dScalesByTheProportionsOfItsReference)
{
    auto size = createMediaObject<Size3d> ("Size3d(Real)");
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->getValues(), glm::dvec3 (1.0, 1.0, 1.0));    // the declared defaults

    size->setSize (1.0, 2.0, 4.0);
    size->linked.setValue (true);

    // The edited side gives one factor for the three sides: 2 / 1 doubles 1, 2, 4 to 2, 4, 8.
    // Setting z to 2 afterwards gives 2 / 4 = 0.5 of the reference, so 0.5, 1, 2.
    setComponentValue (size->getX(), 2.0);
    EXPECT_EQ (size->getValues(), glm::dvec3 (2.0, 4.0, 8.0));

    setComponentValue (size->getZ(), 2.0);
    EXPECT_EQ (size->getValues(), glm::dvec3 (0.5, 1.0, 2.0));

    // Unlinked, an edit becomes the new reference.
    size->linked.setValue (false);
    setComponentValue (size->getY(), 3.0);
    EXPECT_EQ (size->getReferenceSize(), glm::vec3 (0.5f, 3.0f, 2.0f));

    // A 3D vector sets the size and links it.
    graphics::Vector3d vector (zek::RealClass::getInstance(), 1.0, 2.0, 3.0);
    // The size is unlinked at this point, so the link seen below was set by the assignment.
    EXPECT_TRUE (size->assignFrom (vector));
    EXPECT_EQ (size->getValues(), glm::dvec3 (1.0, 2.0, 3.0));
    EXPECT_TRUE (size->linked.getValue());

    graphics::Vector3d target (zek::RealClass::getInstance(), 0.0, 0.0, 0.0);
    EXPECT_TRUE (size->assignTo (target));
    EXPECT_EQ (target.getVector(), glm::vec3 (1.0f, 2.0f, 3.0f));
}

TEST_F (MediaSizeTest, Size3dReadsItsOlderNames)
{
    auto size = createMediaObject<Size3d> ("Size3d(Real)");
    ASSERT_NE (size, nullptr);
    // In three dimensions width, height and length are the older names, for x, y and z; in a 2D
    // size width and height are the current ones and x and y the older.
    EXPECT_TRUE (loadText (*size, "{width = 2, height = 3, length = 4, uniform = true}"));
    EXPECT_EQ (size->getValues(), glm::dvec3 (2.0, 3.0, 4.0));
    EXPECT_TRUE (size->linked.getValue());
    EXPECT_EQ (size->getReferenceSize(), glm::vec3 (2.0f, 3.0f, 4.0f));
    EXPECT_TRUE (reports.isEmpty()) << reports;
    EXPECT_EQ (size->getComponent (1), size->getY());
    // An index past the three sides, such as 9, falls back to x, unlike the 2D size, where 7 gave
    // the second side.
    EXPECT_EQ (size->getComponent (9), size->getX());
}

} // namespace
} // namespace palvo::mediatest
