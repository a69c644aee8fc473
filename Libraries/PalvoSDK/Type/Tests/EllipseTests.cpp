/*
 * Checks how an ellipse, with its size in pixels and its center in fractions of the canvas,
 * becomes a matrix, an outline and a saved State. A small library registers the holder classes,
 * and the fixture builds the chain of parents through which the ellipse finds its canvas. The
 * tests then follow the matrix and its inverse, the cases where no matrix exists, the drawing
 * calls that a recording renderer notes down, and the conversion of version 0 States.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Type/Ellipse.h"

#include <glm/gtc/constants.hpp>

namespace palvo::mediatest
{
namespace
{

/** An object that holds an ellipse, as gradient generators and masks do. */
class EllipseHolder : public zek::Object
{
public:
    // The ellipse looks for its canvas through its parents, so it must be linked to its holder
    // before the holder itself is placed under an element.
    EllipseHolder()     { shape.setParent (this); }
    Ellipse shape;
};

class EllipseHolderClass : public zek::CppClassOf<EllipseHolder, EllipseHolderClass>
{
public:
    EllipseHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (EllipseHolder, shape, "Ellipse", false) } }) {}
};

/** A mask draws its ellipse itself: the ellipse draws no helper of its own there. */
class GradientTextureMask : public EllipseHolder {};

class GradientTextureMaskClass : public zek::CppClassOf<GradientTextureMask, GradientTextureMaskClass>
{
public:
    // Declares no variables of its own; the shape comes from the base class EllipseHolder.
    GradientTextureMaskClass() : CppClassOf ({ "EllipseHolder" }) {}
};

class EllipseElement : public zek::Object, public ElementMarker {};

class EllipseTestLibrary : public zek::Library
{
public:
    EllipseTestLibrary()
    {
        // GradientTextureMask names this class as its base, so the base is added first.
        addClass<EllipseHolderClass> ("EllipseHolder");
        addClass<GradientTextureMaskClass> ("GradientTextureMask");
    }

    juce::String getLibraryName() const override    { return "EllipseTests"; }
};

/** The 1920 × 1080 canvas > an element > a holder > its ellipse. */
class MediaEllipseTest : public MediaTypeTest
{
protected:
    MediaEllipseTest()
    {
        // The classes are registered before the first holder is made.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<EllipseTestLibrary>());
        element.setParent (&canvas);
        holder = std::make_unique<EllipseHolder>();
        holder->setParent (&element);
    }

    ~MediaEllipseTest() override
    {
        // Members are destroyed only after this body has run, so the holder is released by hand;
        // otherwise it would outlive the library that holds its class.
        holder.reset();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("EllipseTests");
    }

    static void expectColumn (const glm::mat3& m, int column, glm::vec3 expected)
    {
        // glm indexes a matrix by column first, so m[column][row] runs down one column.
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR (m[column][row], expected[row], 1.0e-6f) << "column " << column << " row " << row;
    }

    // Declared from the root downwards, so that destruction runs from child to parent and no child
    // is left with a parent that is gone.
    MediaTestCanvasHolder canvas;
    EllipseElement element;
    std::unique_ptr<EllipseHolder> holder;
};

TEST_F (MediaEllipseTest, MatrixMapsTheUnitCircleOntoTheEllipseAndAMatrix3dTakesItsInverse)
{
    auto& ellipse = holder->shape;
    EXPECT_EQ (ellipse.size.getWidthValue(), 1000.0);
    EXPECT_TRUE (ellipse.size.linked.getValue());

    // Half of the 1000 pixels is 500, divided by the canvas width for x and by its height for y.
    // The second column is negative because the matrix flips the y axis, and the third holds the
    // center at 0.5, 0.5.
    auto m = ellipse.getMatrix();
    expectColumn (m, 0, { 500.0f / 1920.0f, 0.0f, 0.0f });
    expectColumn (m, 1, { 0.0f, -500.0f / 1080.0f, 0.0f });
    expectColumn (m, 2, { 0.5f, 0.5f, 1.0f });

    graphics::Matrix3d target;
    ASSERT_TRUE (ellipse.isConvertibleTo (target));
    ASSERT_TRUE (ellipse.assignTo (target));
    // The Matrix3d receives the inverse, from canvas to unit circle, so multiplying it by the
    // ellipse's own matrix must give the identity.
    const auto product = target.getMatrix() * m;

    for (int column = 0; column < 3; ++column)
        expectColumn (product, column, glm::mat3 (1.0f)[column]);

    // A quarter turn, with unequal axes.
    ellipse.size.linked.setValue (false);
    ellipse.size.setSize (800.0, 400.0);
    ellipse.rotation.setValue (glm::half_pi<double>());
    m = ellipse.getMatrix();
    // The half axes are 400 and 200. After the quarter turn the first lies along y and is divided
    // by 1080, the second along x and is divided by 1920: the rotation happens in pixels, before
    // the scaling to the canvas, so the ellipse is not skewed.
    expectColumn (m, 0, { 0.0f, 400.0f / 1080.0f, 0.0f });
    expectColumn (m, 1, { 200.0f / 1920.0f, 0.0f, 0.0f });
}

TEST_F (MediaEllipseTest, WithoutACanvasOrASizeNothingIsConvertedOrDrawn)
{
    struct Case { const char* what; bool onCanvas; double width; };
    const Case cases[] = { { "no canvas", false, 1000.0 }, { "zero width", true, 0.0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Has no parent, and therefore no canvas to measure against.
        EllipseHolder loose;
        EllipseHolder& subject = c.onCanvas ? *holder : loose;
        subject.shape.size.linked.setValue (false);
        subject.shape.size.setSize (c.width, 500.0);
        EXPECT_FALSE (subject.shape.hasMatrix());

        // Starts as twice the identity, so a refused assignment that still wrote to its target
        // would be noticed.
        graphics::Matrix3d target (glm::mat3 (2.0f));
        EXPECT_FALSE (subject.shape.assignTo (target));
        EXPECT_EQ (target.getMatrix(), glm::mat3 (2.0f));

        RecordingRenderer renderer;
        // Helpers are asked for with true, so the empty list comes from the missing matrix and not
        // from the switch.
        subject.shape.renderBuiltinHelpers (renderer, true);
        EXPECT_TRUE (renderer.calls.isEmpty()) << renderer.calls.joinIntoString (", ");
    }
}

TEST_F (MediaEllipseTest, HelperIsTheWhiteOutlineExceptUnderAGradientMask)
{
    RecordingRenderer renderer;
    holder->shape.renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.calls.isEmpty());
    holder->shape.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString (", "),
               "blend 2, colour 1 1 1 1, push window " + juce::String (500.0f / 1920.0f) + " 0.5, arc, pop window, end, pop blend");

    renderer.calls.clear();
    // With the draw refused, no window or arc follows, but the blending mode already pushed still
    // has to be popped.
    renderer.accept = false;
    holder->shape.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "blend 2, colour 1 1 1 1, pop blend") << "a refused draw pops its blending mode";

    // The mask hangs on the same element and canvas and has the same default ellipse as the holder
    // that drew above; only its class differs.
    GradientTextureMask mask;
    mask.setParent (&element);
    ASSERT_EQ (mask.getClassName(), "GradientTextureMask");
    renderer.calls.clear();
    renderer.accept = true;
    mask.shape.renderBuiltinHelpers (renderer, true);
    EXPECT_TRUE (renderer.calls.isEmpty());
}

TEST_F (MediaEllipseTest, VersionZeroStatesHeldSizesRelativeToTheCanvas)
{
    auto& ellipse = holder->shape;
    ASSERT_EQ (zek::findClass ("Ellipse")->getVersion(), 1);

    // Half sizes in fractions of the canvas: 0.25 of 1920 × 1080, doubled.
    ASSERT_TRUE (loadText (ellipse, "{size = {width = 0.25, height = 0.25, linked = false}, rotation = 0.5}", 0)) << reports;
    EXPECT_DOUBLE_EQ (ellipse.size.getWidthValue(), 960.0);
    EXPECT_DOUBLE_EQ (ellipse.size.getHeightValue(), 540.0);
    EXPECT_FALSE (ellipse.size.linked.getValue());
    EXPECT_DOUBLE_EQ (ellipse.rotation.getValue(), 0.5);

    // Without a size it filled its canvas.
    EllipseHolder other;
    other.setParent (&element);
    ASSERT_TRUE (loadText (other.shape, "{center = {x = 0.25, y = 0.75}}", 0)) << reports;
    // The conversion supplies the full canvas size here, not the 1000 pixels of a new ellipse. The
    // center was already a fraction and stays unchanged.
    EXPECT_EQ (other.shape.size.getWidthValue(), 1920.0);
    EXPECT_EQ (other.shape.size.getHeightValue(), 1080.0);
    EXPECT_FLOAT_EQ (other.shape.center.toVec2().x, 0.25f);

    // Version 1 is in pixels, as stored; and it round-trips.
    ASSERT_TRUE (loadText (ellipse, "{size = {width = 300.0, height = 200.0, linked = false}}", 1)) << reports;
    EXPECT_EQ (ellipse.size.getWidthValue(), 300.0);
    EXPECT_EQ (ellipse.size.getHeightValue(), 200.0);

    auto state = zek::Object::exportState (ellipse, false, false);
    // The export carries the current version, so loading it again does not scale the pixel sizes a
    // second time.
    EXPECT_EQ (state->getVersion(), 1u);
    EllipseHolder copy;
    copy.setParent (&element);
    ASSERT_TRUE (zek::loadObjectFromState (copy.shape, zek::getCurrentExecutionContext(), state, false));
    EXPECT_TRUE (copy.shape.equals (ellipse));
}

} // namespace
} // namespace palvo::mediatest
