// The graphics vectors: components and their classes, text forms, loading from a single real, and
// the assignments between vectors, numbers, colours, colour shifts and gamma corrections.

#include "VectorsTestSupport.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/IVector4d.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/RealVector3d.h"
#include "Graphics/Type/RenderingGammaProvider.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "Graphics/Type/Vector4d.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Standard/ColorShift.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/GammaCorrection.h"

namespace graphics::vectorstest
{
namespace
{

using Values = std::vector<double>;

/** An element rendering with a gamma, holding colours directly and one level down. */
class VectorsGammaElement : public zek::Object, public RenderingGammaProvider
{
public:
    struct Group : public zek::Object
    {
        Group()     { rgba.setParent (this); }
        zek::ColorWithAlpha rgba;
    };

    explicit VectorsGammaElement (double renderingGamma) : gamma (renderingGamma)
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &color, &rgba, &group })
            variable->setParent (this);
    }

    double getRenderingGamma() const override   { return gamma; }

    zek::Color color;
    zek::ColorWithAlpha rgba;
    Group group;
    double gamma;
};

/** A holder of elements whose class asks them to ignore gamma. */
class VectorsGammaIgnoringHolder : public zek::Object {};

class VectorsGammaIgnoringHolderClass : public zek::CppClassOf<VectorsGammaIgnoringHolder, VectorsGammaIgnoringHolderClass>
{
public:
    VectorsGammaIgnoringHolderClass() : CppClassOf ({ "Object", false, { { "ignoreGamma", "true" } } }) {}
};

class VectorsGammaTestLibrary : public zek::Library
{
public:
    VectorsGammaTestLibrary()   { addClass<VectorsGammaIgnoringHolderClass> ("VectorsGammaIgnoringHolder"); }
    juce::String getLibraryName() const override    { return "VectorsGammaTests"; }
};

class GraphicsTypeVectors : public GraphicsVectorsTest
{
protected:
    GraphicsTypeVectors()       { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<VectorsGammaTestLibrary>()); }

    ~GraphicsTypeVectors() override
    {
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("VectorsGammaTests");
    }

    static double decoded (double component)     { return (double) convertGamma ((float) component, 2.2, 1.0); }
};

//==============================================================================
TEST_F (GraphicsTypeVectors, Vector3dOfPercentageClampsItsValuesAndTakesTheGeneratedClass)
{
    Vector3d vector (zek::PercentageClass::getInstance(), 2.0, 0.5, -1.0);

    EXPECT_EQ (componentValues (vector), (Values { 1.0, 0.5, 0.0 }));
    ASSERT_NE (vector.getClass(), nullptr);
    EXPECT_EQ (vector.getClass()->getClassExpressionText(), "Vector3d(Percentage)");
    EXPECT_EQ (vector.getClass(), zek::findClass ("Vector3d(Percentage)"));

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE (dynamic_cast<zek::Percentage*> (vector.getComponent (i)), nullptr) << i;
        EXPECT_EQ (vector.getComponent (i)->getParent(), &vector) << i;
    }

    // A change of a component is a change of the vector.
    const auto before = vector.getNumChanges();
    setVectorComponentValue (vector.getY(), 0.25);
    EXPECT_GT (vector.getNumChanges(), before);
}

TEST_F (GraphicsTypeVectors, Vector3dMakesItsComponentsFromItsClassWhenItGetsOneOrIsRead)
{
    // Default construction: nothing until the class is set.
    Vector3d percentages;
    percentages.setClass (zek::findClass ("Vector3d(Percentage)"));
    EXPECT_NE (dynamic_cast<zek::Percentage*> (percentages.getX()), nullptr);

    // Read without a class set: the plain class, whose components are reals.
    Vector3d plain;
    auto* x = plain.getX();
    ASSERT_NE (x, nullptr);
    EXPECT_EQ (x->getClass(), zek::RealClass::getInstance());
    EXPECT_EQ (plain.getClass(), zek::findClass ("Vector3d"));

    // A later class keeps the components the vector already has.
    plain.setClass (zek::findClass ("Vector3d(Percentage)"));
    EXPECT_EQ (plain.getX(), x);

    // Made by name through the generator, with the variables x, y, z of the parameter class.
    auto made = createByName ("Vector3d(Percentage)");
    ASSERT_NE (made, nullptr);
    auto* madeVector = dynamic_cast<Vector3d*> (made.get());
    ASSERT_NE (madeVector, nullptr);
    EXPECT_EQ (made->getVariable (0), madeVector->getX());
    EXPECT_EQ (made->getVariable (2), madeVector->getZ());
    EXPECT_NE (dynamic_cast<zek::Percentage*> (made->getVariable (1)), nullptr);

    RealVector3d real;
    EXPECT_EQ (real.getClass(), zek::findClass ("RealVector3d"));
    EXPECT_EQ (componentValues (real), (Values { 0.0, 0.0, 0.0 }));
    EXPECT_EQ (RealVector3d (1.0, 2.0, 3.0).getClass(), zek::findClass ("Vector3d(Real)"));
}

TEST_F (GraphicsTypeVectors, ComponentsByIndexAndTextForms)
{
    Vector2d v2 (1.5, -2.0);
    IVector2d i2 (3, 4);
    Vector4d v4 (1.0, 2.0, 3.0, 4.0);
    RealVector3d v3 (0.5, 1e6, -3.0);

    // The 2D vectors give y for every index but 0; the others give x for an index out of range.
    EXPECT_EQ (v2.getComponent (0), &v2.x);
    EXPECT_EQ (v2.getComponent (7), &v2.y);
    EXPECT_EQ (i2.getComponent (-1), &i2.y);
    EXPECT_EQ (v4.getComponent (3), &v4.w);
    EXPECT_EQ (v4.getComponent (4), &v4.x);
    EXPECT_EQ (v3.getComponent (3), v3.getX());

    EXPECT_EQ (v2.toString(), "1.5 -2");
    EXPECT_EQ (i2.toString(), "3 4");
    EXPECT_EQ (v4.toString(), "1 2 3 4");
    EXPECT_EQ (v3.toString(), "0.5 1e+06 -3");
    EXPECT_EQ (IVector4d (glm::ivec4 (1, -2, 3, -4)).toString(), "1 -2 3 -4");
}

TEST_F (GraphicsTypeVectors, CopyAndEqualityGoComponentByComponent)
{
    Vector2d a (1.0, 2.0), b;
    EXPECT_FALSE (a.equals (b));
    EXPECT_TRUE (a.copyTo (b));
    EXPECT_TRUE (a.equals (b));
    b.y.setValue (3.0);
    EXPECT_FALSE (a.equals (b));

    IVector3d i (1, 2, 3), j;
    EXPECT_TRUE (i.copyTo (j));
    EXPECT_EQ (j.getVector(), glm::ivec3 (1, 2, 3));

    Vector4d c (1.0, 2.0, 3.0, 4.0), d;
    c.copyTo (d);
    EXPECT_TRUE (d.equals (c));
    EXPECT_FALSE (d.equals (a));

    // The plain 3D vector class declares no variables: its values are copied and compared all the same.
    Vector3d p, q;
    p.setComponents (1.0, 2.0, 3.0);
    EXPECT_FALSE (p.equals (q));
    EXPECT_TRUE (p.copyTo (q));
    EXPECT_EQ (componentValues (q), (Values { 1.0, 2.0, 3.0 }));
    EXPECT_TRUE (p.equals (q));
}

TEST_F (GraphicsTypeVectors, IntegerVector3dShowsComparesAndCopiesItsThreeIntegers)
{
    IVector3d v (1, 2, 3);
    EXPECT_EQ (v.toString(), "1 2 3");
    EXPECT_EQ (v.getNumComponents(), 3);
    EXPECT_EQ (v.getComponent (2), &v.z);
    EXPECT_EQ (v.getComponent (5), &v.x);
    EXPECT_EQ (v.getComponent (-1), &v.x);

    EXPECT_TRUE (IVector3d (7).equals (IVector3d (7, 7, 7)));
    EXPECT_FALSE (IVector3d (7).equals (IVector3d (7, 7, 8)));
    EXPECT_EQ (IVector3d (glm::ivec3 (4, 5, 6)).getVector(), glm::ivec3 (4, 5, 6));
    for (auto* component : { &v.x, &v.y, &v.z })
        EXPECT_EQ (component->getParent(), &v);

    // Onto itself: nothing changes and nobody hears of it.
    const auto changes = v.getNumChanges();
    const auto componentChanges = v.x.getNumChanges();
    EXPECT_TRUE (v.copyTo (v));
    EXPECT_EQ (v.getNumChanges(), changes);
    EXPECT_EQ (v.x.getNumChanges(), componentChanges);
    EXPECT_EQ (v.getVector(), glm::ivec3 (1, 2, 3));
}

TEST_F (GraphicsTypeVectors, ASingleRealStateSetsEveryComponent)
{
    struct Case { std::function<zek::Object* ()> make; const char* text; Values expected; };

    const Case cases[] =
    {
        { [] { return new Vector4d(); },     "2.5",          { 2.5, 2.5, 2.5, 2.5 } },
        { [] { return new Vector2d(); },     "-1.25",        { -1.25, -1.25 } },
        { [] { return new RealVector3d(); }, "0.5",          { 0.5, 0.5, 0.5 } },
        { [] { return new Vector2d(); },     "{x=1, y=2}",   { 1.0, 2.0 } },
        { [] { return new Vector4d(); },     "{y=7}",        { 0.0, 7.0, 0.0, 0.0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        std::unique_ptr<zek::Object> vector (c.make());
        juce::String reports;
        EXPECT_TRUE (loadVectorFromText (*vector, c.text, reports)) << reports;
        EXPECT_EQ (componentValues (*vector), c.expected);
    }

    // Any other State is the loader's business, which refuses it.
    Vector2d vector (1.0, 2.0);
    juce::String reports;
    EXPECT_FALSE (loadVectorFromText (vector, "\"text\"", reports));
    EXPECT_EQ (componentValues (vector), (Values { 1.0, 2.0 }));
}

//==============================================================================
TEST_F (GraphicsTypeVectors, Vector3dTakesVectorsNumbersAndColourShifts)
{
    RealVector3d target;

    // Another 3D vector arrives in single precision.
    target.assignFrom (RealVector3d (0.1, 0.2, -0.3));
    EXPECT_EQ (componentValues (target), (Values { (double) 0.1f, (double) 0.2f, (double) -0.3f }));
    EXPECT_NE (target.getXValue(), 0.1);

    EXPECT_TRUE (target.assignFrom (zek::Real (0.7)));
    EXPECT_EQ (componentValues (target), (Values { (double) 0.7f, (double) 0.7f, (double) 0.7f }));

    zek::ColorShift shift;
    shift.cyanRed.setValue (-0.5);
    shift.magentaGreen.setValue (0.25);
    shift.yellowBlue.setValue (1.0);
    EXPECT_TRUE (target.assignFrom (shift));
    EXPECT_EQ (componentValues (target), (Values { -0.5, 0.25, 1.0 }));

    // A colour shift is taken though not announced; a 2D vector is neither.
    EXPECT_FALSE (target.canAssignFrom (shift));
    EXPECT_TRUE (target.canAssignFrom (zek::Color()));
    EXPECT_TRUE (target.canAssignFrom (zek::Real()));
    EXPECT_FALSE (target.canAssignFrom (Vector2d()));
    EXPECT_FALSE (target.assignFrom (Vector2d (9.0, 9.0)));
    EXPECT_EQ (componentValues (target), (Values { -0.5, 0.25, 1.0 }));
}

TEST_F (GraphicsTypeVectors, Vector3dGivesColoursClampedAndGammaCorrectionsNotNegative)
{
    RealVector3d source (1.5, -0.2, 0.3);

    zek::Color color;
    EXPECT_TRUE (source.assignTo (color));
    EXPECT_EQ (color.red.getValue(), 1.0);
    EXPECT_EQ (color.green.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (color.blue.getValue(), 0.3);

    zek::GammaCorrection gamma;
    gamma.uniform.setValue (false);
    EXPECT_TRUE (source.assignTo (gamma));
    EXPECT_EQ (gamma.red.getValue(), 1.5);
    EXPECT_EQ (gamma.green.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (gamma.blue.getValue(), 0.3);

    // Convertible to exactly a Color, not to the RGBA colour that derives from it.
    zek::ColorWithAlpha rgba;
    EXPECT_TRUE (source.isConvertibleTo (color));
    EXPECT_FALSE (source.isConvertibleTo (rgba));
}

TEST_F (GraphicsTypeVectors, Vector4dTakesNumbersAndSmallerVectorsWithOnesForTheRest)
{
    Vector4d target;

    EXPECT_TRUE (target.assignFrom (Vector2d (0.1, 2.0)));
    EXPECT_EQ (componentValues (target), (Values { (double) 0.1f, 2.0, 1.0, 1.0 }));

    EXPECT_TRUE (target.assignFrom (RealVector3d (3.0, 0.2, 5.0)));
    EXPECT_EQ (componentValues (target), (Values { 3.0, (double) 0.2f, 5.0, 1.0 }));

    EXPECT_TRUE (target.assignFrom (zek::Real (0.3)));
    EXPECT_EQ (componentValues (target), (Values (4, (double) 0.3f)));

    EXPECT_FALSE (target.assignFrom (zek::ColorShift()));
    EXPECT_FALSE (target.canAssignFrom (zek::ColorShift()));
    EXPECT_EQ (componentValues (target), (Values (4, (double) 0.3f)));

    // An RGBA colour receives the four components clamped.
    zek::ColorWithAlpha rgba;
    EXPECT_TRUE (Vector4d (1.5, 0.5, -1.0, 0.25).assignTo (rgba));
    EXPECT_EQ (componentValues (rgba), (Values { 1.0, 0.5, 0.0, 0.25 }));
    EXPECT_TRUE (target.isConvertibleTo (rgba));

    zek::Color rgb;
    EXPECT_FALSE (target.isConvertibleTo (rgb));
}

TEST_F (GraphicsTypeVectors, ColoursArriveInTheRenderingGammaOfTheirElement)
{
    // Without an element, or under one rendering with 2.2, a colour is taken as it is.
    RealVector3d vector;
    zek::Color loose (0.5, 0.25, 1.0);
    EXPECT_TRUE (vector.assignFrom (loose));
    EXPECT_EQ (componentValues (vector), (Values { 0.5, 0.25, 1.0 }));

    VectorsGammaElement standard (2.2);
    standard.color.setRGB (0.5, 0.25, 0.1);
    vector.assignFrom (standard.color);
    EXPECT_EQ (componentValues (vector), (Values { 0.5, 0.25, (double) 0.1 }));

    // Under a linear element: decoded from 2.2 (the sRGB curve), in single precision.
    VectorsGammaElement linear (1.0);
    linear.color.setRGB (0.5, 0.25, 0.01);
    vector.assignFrom (linear.color);
    EXPECT_NEAR (vector.getXValue(), 0.214, 0.001);
    EXPECT_EQ (componentValues (vector), (Values { decoded (0.5), decoded (0.25), decoded (0.01) }));

    // RGBA colours: alpha as it is, and the element is found above the colour's own parent.
    Vector4d rgba;
    linear.group.rgba.setRGBA (0.5, 0.0, 0.0, 1.0);
    EXPECT_TRUE (rgba.assignFrom (linear.group.rgba));
    EXPECT_EQ (componentValues (rgba), (Values { decoded (0.5), 0.0, 0.0, 1.0 }));
    EXPECT_NE (decoded (0.5), 0.5);

    // Black, white and the primaries need no conversion: taken exactly.
    linear.rgba.setRGBA (1.0, 0.0, 1.0, 0.5);
    rgba.assignFrom (linear.rgba);
    EXPECT_EQ (componentValues (rgba), (Values { 1.0, 0.0, 1.0, 0.5 }));

    // An element whose holder asks to ignore gamma takes colours as they are.
    auto holder = createByName ("VectorsGammaIgnoringHolder");
    ASSERT_NE (holder, nullptr);
    VectorsGammaElement ignoring (1.0);
    ignoring.setParent (holder.get());
    ignoring.color.setRGB (0.5, 0.5, 0.5);
    vector.assignFrom (ignoring.color);
    EXPECT_EQ (componentValues (vector), (Values { 0.5, 0.5, 0.5 }));
    ignoring.rgba.setRGBA (0.5, 0.5, 0.5, 0.5);
    rgba.assignFrom (ignoring.rgba);
    EXPECT_EQ (componentValues (rgba), (Values { 0.5, 0.5, 0.5, 0.5 }));

    // Another gamma than 1.0 is a plain power law.
    VectorsGammaElement gamma24 (2.4);
    gamma24.color.setRGB (0.5, 0.5, 0.5);
    vector.assignFrom (gamma24.color);
    EXPECT_EQ (vector.getXValue(), (double) std::pow (0.5f, (float) (2.2 / 2.4)));
}

} // namespace
} // namespace graphics::vectorstest
