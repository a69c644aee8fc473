// The 3x3 and 4x4 matrices: their columns, the single-precision cache and when it is rebuilt, the
// threshold below which setting a matrix does nothing, the identity and mirroring tests.

#include "VectorsTestSupport.h"

#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/MatrixIdentity.h"

namespace graphics::vectorstest
{
namespace
{

class GraphicsTypeMatrices : public GraphicsVectorsTest {};

/** The change counts of the sixteen components, column by column. */
std::vector<juce::int64> componentChanges (Matrix4d& matrix)
{
    // Component r of column c lands at index 4 * c + r, so x.y is at 1 and z.y at 9. The tests
    // below rely on this layout.
    std::vector<juce::int64> changes;

    for (auto* column : { &matrix.x, &matrix.y, &matrix.z, &matrix.w })
        for (int r = 0; r < 4; ++r)
            changes.push_back (column->getComponent (r)->getNumChanges());

    return changes;
}

//==============================================================================
TEST_F (GraphicsTypeMatrices, DefaultMatricesAreTheIdentityInTheirColumnsAndText)
{
    Matrix4d matrix;
    // Compared exactly, without a tolerance: the defaults have to be true zeros and ones.
    EXPECT_EQ (matrix.getMatrix(), glm::mat4 (1.0f));
    EXPECT_TRUE (matrix.isIdentity());
    EXPECT_EQ (componentValues (matrix.z), (std::vector<double> { 0.0, 0.0, 1.0, 0.0 }));
    EXPECT_EQ (matrix.toString(), "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1");
    EXPECT_EQ (matrix.x.getParent(), &matrix);

    Matrix3d small;
    EXPECT_EQ (small.getMatrix(), glm::mat3 (1.0f));
    EXPECT_EQ (small.toString(), "1 0 0\n0 1 0\n0 0 1");
    EXPECT_EQ (small.y.getClass(), zek::findClass ("Vector3d(Real)"));

    // Made by name, the declared defaults give the identity as well.
    for (auto* name : { "Matrix3d", "Matrix4d" })
    {
        SCOPED_TRACE (name);
        auto made = createByName (name);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->toString(), juce::String (name) == "Matrix3d" ? small.toString() : matrix.toString());
    }

    // A column is read as rows of the cached matrix: column y, row 0.
    const glm::mat4 translation (1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  5, 6, 7, 1);
    // glm takes its sixteen numbers column by column, so the last four, 5 6 7 1, become column w.
    Matrix4d moved (translation);
    EXPECT_EQ (componentValues (moved.w), (std::vector<double> { 5.0, 6.0, 7.0, 1.0 }));
    EXPECT_EQ (moved.getMatrix(), translation);
    EXPECT_FALSE (moved.isIdentity());
}

TEST_F (GraphicsTypeMatrices, SettingAlmostTheSameMatrixDoesNothingAndADifferenceWritesEveryComponent)
{
    Matrix4d matrix;
    // Both baselines are needed: the matrix's own count shows whether observers of the whole would
    // hear a change, the component counts which values were really written.
    const auto changesBefore = matrix.getNumChanges();
    const auto componentChangesBefore = componentChanges (matrix);

    glm::mat4 tiny (1.0f);
    // Index [2][1] is column z, row y. The difference of 1e-8 lies under the threshold, so the
    // matrix keeps its exact 0 there instead of taking the tiny value.
    tiny[2][1] = 1e-8f;
    matrix.setMatrix (tiny);
    EXPECT_EQ (matrix.getMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (matrix.z.y.getValue(), 0.0);
    EXPECT_EQ (matrix.getNumChanges(), changesBefore);
    EXPECT_EQ (componentChanges (matrix), componentChangesBefore);

    // A component edited silently leaves the cache as it was; the next real difference writes all
    // sixteen components, so that one is put right too.
    matrix.x.y.setValue (5.0, zek::Notify::no);

    // Still the identity but for 1e-6 in z.y, which is enough to count as a difference. The cache
    // still holds the plain identity, as the silent edit of x.y did not reach it.
    glm::mat4 small (1.0f);
    small[2][1] = 1e-6f;
    matrix.setMatrix (small);
    EXPECT_EQ (matrix.getMatrix(), small);
    // The component holds a double widened from the float, so the expected value takes the same
    // route; the double literal 1e-6 would not compare equal.
    EXPECT_EQ (matrix.z.y.getValue(), (double) 1e-6f);
    EXPECT_EQ (matrix.x.y.getValue(), 0.0);
    EXPECT_GT (matrix.getNumChanges(), changesBefore);

    // Only two counts move, although all sixteen components are set: setting a component to the
    // value it already has adds nothing. The silent edit to 5 added nothing either, so x.y gains
    // just one.
    auto expected = componentChangesBefore;
    expected[1] += 1;           // x.y, back to 0
    expected[2 * 4 + 1] += 1;   // z.y, the difference
    EXPECT_EQ (componentChanges (matrix), expected);
}

TEST_F (GraphicsTypeMatrices, EditingAColumnRebuildsTheCache)
{
    Matrix3d matrix;
    // Reading first fills the cache with the identity, so the read after the edit can succeed only
    // if the edit made the cache stale.
    EXPECT_EQ (matrix.getMatrix()[1][2], 0.0f);

    setVectorComponentValue (matrix.y.getZ(), 0.75);
    EXPECT_EQ (matrix.getMatrix()[1][2], 0.75f);

    Matrix4d big;
    // Column w, row x, which glm addresses as [3][0]. This time the component is set directly
    // rather than through setVectorComponentValue.
    big.w.x.setValue (-2.0);
    EXPECT_EQ (big.getMatrix()[3][0], -2.0f);

    // Loading State text goes through the columns as well.
    juce::String reports;
    EXPECT_TRUE (loadVectorFromText (big, "{y={x=0.0, y=3.0, z=0.0, w=0.0}}", reports)) << reports;
    EXPECT_EQ (big.getMatrix()[1][1], 3.0f);
}

TEST_F (GraphicsTypeMatrices, TheVersionChangesWithEveryWayTheMatrixCanChangeAndNotOnReads)
{
    Matrix4d matrix, copy;
    // The baseline is taken before the first read of the matrix, so building the cache would show
    // up as a version change if it counted as one.
    auto version = matrix.getMatrixVersion();
    // Reads a version and says whether it moved since the last one read.
    const auto moved = [&matrix, &version]
    {
        // Storing the new version makes each check cover only what happened since the previous
        // one, so every step below must be followed by exactly one call.
        const auto now = matrix.getMatrixVersion();
        const bool result = now != version;
        version = now;
        return result;
    };

    matrix.getMatrix();
    EXPECT_FALSE (moved());

    glm::mat4 tiny (1.0f);
    tiny[2][1] = 1e-8f;
    matrix.setMatrix (tiny);
    EXPECT_FALSE (moved()) << "a matrix within the tolerance changes nothing";

    // glm::mat4 (3.0f) has 3 on the diagonal and 0 elsewhere, far outside the tolerance.
    matrix.setMatrix (glm::mat4 (3.0f));
    EXPECT_TRUE (moved());

    matrix.y.w.setValue (4.0);
    EXPECT_TRUE (moved()) << "a column's component";
    // Column y, row w. The version moved before this read, so a caller can compare versions first
    // and fetch the matrix only when needed.
    EXPECT_EQ (matrix.getMatrix()[1][3], 4.0f);

    juce::String reports;
    EXPECT_TRUE (loadVectorFromText (matrix, "{x={x=7.0, y=0.0, z=0.0, w=0.0}}", reports)) << reports;
    EXPECT_TRUE (moved()) << "loaded State";

    // The copy has its own version, taken before copyTo, since the target is the one that changes.
    const auto copyVersion = copy.getMatrixVersion();
    matrix.copyTo (copy);
    EXPECT_NE (copy.getMatrixVersion(), copyVersion) << "a copy";
    EXPECT_EQ (copy.getMatrix(), matrix.getMatrix());
}

TEST_F (GraphicsTypeMatrices, CopyCarriesColumnsAndCacheAndEqualityComparesColumns)
{
    // A quarter turn about z: column x is (0, 1, 0) and column y is (-1, 0, 0). It is not
    // symmetric, so swapped rows and columns would show.
    glm::mat3 rotation (0, 1, 0,  -1, 0, 0,  0, 0, 1);
    Matrix3d source (rotation), target;
    EXPECT_FALSE (source.equals (target));

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_TRUE (source.equals (target));
    EXPECT_EQ (target.getMatrix(), rotation);
    EXPECT_EQ (target.toString(), source.toString());

    Matrix4d a (glm::mat4 (2.0f)), b;
    a.copyTo (b);
    EXPECT_EQ (b.getMatrix(), glm::mat4 (2.0f));
    // Editing the copy must leave the source alone and still reach the copy's own cache, which was
    // filled by the read just above.
    b.z.z.setValue (9.0);
    EXPECT_FALSE (a.equals (b));
    EXPECT_EQ (b.getMatrix()[2][2], 9.0f);
}

TEST_F (GraphicsTypeMatrices, ValuesTravelThroughStateIntoTheCacheOfANewMatrix)
{
    // Scale, rotation and translation together, so that nearly every column differs from the
    // identity the new matrix starts with.
    const glm::mat4 transform (0, 2, 0, 0,  -2, 0, 0, 0,  0, 0, 1, 0,  3, 4, 5, 1);
    Matrix4d source (transform);
    const auto state = zek::Object::exportState (source, true, true);
    ASSERT_TRUE (state);

    auto loaded = createByName ("Matrix4d");
    auto* target = dynamic_cast<Matrix4d*> (loaded.get());
    ASSERT_NE (target, nullptr);
    // Also fills the new matrix's cache with the identity, so the comparison after loading fails
    // if the load leaves that cache in place.
    EXPECT_TRUE (target->getMatrix() == glm::mat4 (1.0f));

    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    EXPECT_TRUE (zek::loadObjectFromState (*target, context, state, false)) << reports;
    EXPECT_TRUE (target->equals (source)) << target->toString();
    EXPECT_EQ (target->getMatrix(), transform);
}

TEST_F (GraphicsTypeMatrices, NegativeDeterminantOfTheUpperLeftPartMeansAMirror)
{
    // The sign comes from the upper left 3x3 part. Swapping x and y gives 0 * 0 - 1 * 1 = -1, a
    // mirror, while two negated axes give (-1) * (-1) = 1.
    struct Case { glm::mat4 matrix; bool negative; };
    const Case cases[] =
    {
        { glm::mat4 (1.0f), false },
        { glm::mat4 (-1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1), true },
        { glm::mat4 (-1, 0, 0, 0,  0, -1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1), false },   // a half turn
        { glm::mat4 (1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, -1), false },    // w plays no part
        { glm::mat4 (0, 1, 0, 0,  1, 0, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1), true },      // x and y swapped
    };

    for (auto& c : cases)
    {
        Matrix4d matrix (c.matrix);
        EXPECT_EQ (matrix.hasNegativeDeterminant(), c.negative) << matrix.toString();
    }
}

// Needs no object model, since isNearlyIdentity works on a plain glm matrix; hence TEST without a
// fixture.
TEST (GraphicsTypeMatrixIdentity, EveryElementWithinTheToleranceInclusive)
{
    // The value replaces one element of an identity matrix. At (1, 1) the value 1.5 is 0.5 away
    // from 1, so a tolerance of 0.5 accepts it and 0.49 does not. A NaN must be refused whatever
    // the tolerance; as every ordered comparison with NaN is false, a test written as "fail if the
    // difference is greater" would let it through.
    struct Case { int column, row; float value; float tolerance; bool identity; };
    const Case cases[] =
    {
        { 0, 0, 1.0f,      0.0f,   true },
        { 1, 1, 1.5f,      0.5f,   true },     // the bound itself is inside
        { 1, 1, 1.5f,      0.49f,  false },
        { 2, 3, 0.25f,     0.25f,  true },
        { 3, 2, -0.25f,    0.2f,   false },
        { 3, 3, 0.0f,      0.5f,   false },    // the diagonal is compared with 1
        { 0, 1, 1e-9f,     1e-9f,  true },
        { 0, 1, 2e-9f,     1e-9f,  false },
        { 2, 0, std::numeric_limits<float>::quiet_NaN(), 1.0f, false },
    };

    for (auto& c : cases)
    {
        glm::mat4 matrix (1.0f);
        // All other elements stay exact, so this one alone decides the result.
        matrix[c.column][c.row] = c.value;
        EXPECT_EQ (isNearlyIdentity (matrix, c.tolerance), c.identity)
            << c.column << "," << c.row << " = " << c.value << " within " << c.tolerance;
    }
}

} // namespace
} // namespace graphics::vectorstest
