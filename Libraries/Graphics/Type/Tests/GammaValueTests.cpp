/*
 * Checks the gamma value class, the conversion between gammas, and the search that decides whether
 * an element's gamma is ignored. For that search it builds small trees of objects linked by their
 * parents, with the ignoreGamma attribute declared at a different level in each. The meta-classes
 * carrying these declarations are registered by a test library, which the fixture adds before each
 * test and removes after it. The trees are locals of the test body, so they are gone before their
 * classes are.
 */
#include "GraphicsTypeTestSupport.h"

#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/RenderingGammaProvider.h"

namespace graphics::typetest
{
namespace
{

//==============================================================================
/** An element rendering with a gamma, and the holders that place it in a tree. */
class GammaTestProvider : public zek::Object, public RenderingGammaProvider {};

class GammaTestHolder : public zek::Object
{
public:
    // The search starts with nothing but the provider, so this parent link is its way to the
    // holder and to the declarations there.
    GammaTestHolder()   { provider.setParent (this); }
    GammaTestProvider provider;
};

/** A holder whose class asks to ignore gamma. */
class GammaTestIgnoringHolder : public GammaTestHolder {};

// Puts one more level above the provider: its parent is the holder and its grandparent is this
// object.
class GammaTestOwner : public zek::Object
{
public:
    GammaTestOwner()    { holder.setParent (this); }
    GammaTestHolder holder;
};

// The third level above the provider: provider, holder, owner, then this object.
class GammaTestOwnerHolder : public zek::Object
{
public:
    GammaTestOwnerHolder()  { owner.setParent (this); }
    GammaTestOwner owner;
};

// Holds the four trees side by side. They differ in depth and in where ignoreGamma is declared,
// which happens in GammaTestRootClass and not here.
class GammaTestRoot : public zek::Object
{
public:
    GammaTestRoot()
    {
        // The list type is spelled out because the members have three different classes, from
        // which no common pointer type could be deduced.
        for (auto* variable : std::initializer_list<Object*> { &ignoringHolder, &plainHolder, &ignoringOwnerHolder, &ignoringOwner })
            variable->setParent (this);
    }

    GammaTestHolder ignoringHolder, plainHolder;
    GammaTestOwnerHolder ignoringOwnerHolder;
    GammaTestOwner ignoringOwner;
};

class GammaTestProviderClass : public zek::CppClassOf<GammaTestProvider, GammaTestProviderClass>
{
public:
    GammaTestProviderClass() : CppClassOf ({ "Object" }) {}
};

class GammaTestHolderClass : public zek::CppClassOf<GammaTestHolder, GammaTestHolderClass>
{
public:
    // The provider variable is declared without attributes, so a positive answer has to come from
    // a level above it.
    GammaTestHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (GammaTestHolder, provider, "GammaTestProvider", false) } }) {}
};

class GammaTestIgnoringHolderClass : public zek::CppClassOf<GammaTestIgnoringHolder, GammaTestIgnoringHolderClass>
{
public:
    // Here the attribute belongs to the class itself, so it holds for an instance that is no
    // variable of anything.
    GammaTestIgnoringHolderClass() : CppClassOf ({ "GammaTestHolder", false, { { "ignoreGamma", "true" } } }) {}
};

class GammaTestOwnerClass : public zek::CppClassOf<GammaTestOwner, GammaTestOwnerClass>
{
public:
    GammaTestOwnerClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (GammaTestOwner, holder, "GammaTestHolder", false) } }) {}
};

class GammaTestOwnerHolderClass : public zek::CppClassOf<GammaTestOwnerHolder, GammaTestOwnerHolderClass>
{
public:
    GammaTestOwnerHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (GammaTestOwnerHolder, owner, "GammaTestOwner", false) } }) {}
};

class GammaTestRootClass : public zek::CppClassOf<GammaTestRoot, GammaTestRootClass>
{
public:
    // Here the attribute sits on the variable declarations, so two GammaTestHolder objects of the
    // same class can give different answers. The plain one is the counterexample.
    GammaTestRootClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (GammaTestRoot, ignoringHolder, "GammaTestHolder", false, { { "ignoreGamma", "true" } }),
        ZEK_VARIABLE (GammaTestRoot, plainHolder, "GammaTestHolder", false),
        ZEK_VARIABLE (GammaTestRoot, ignoringOwnerHolder, "GammaTestOwnerHolder", false, { { "ignoreGamma", "true" } }),
        ZEK_VARIABLE (GammaTestRoot, ignoringOwner, "GammaTestOwner", false, { { "ignoreGamma", "true" } }) } }) {}
};

class GammaTestLibrary : public zek::Library
{
public:
    // Each class is added after those it names as base or variable type: the provider before the
    // holder, the holder before the ignoring holder and the owner, the root last.
    GammaTestLibrary()
    {
        addClass<GammaTestProviderClass> ("GammaTestProvider");
        addClass<GammaTestHolderClass> ("GammaTestHolder");
        addClass<GammaTestIgnoringHolderClass> ("GammaTestIgnoringHolder");
        addClass<GammaTestOwnerClass> ("GammaTestOwner");
        addClass<GammaTestOwnerHolderClass> ("GammaTestOwnerHolder");
        addClass<GammaTestRootClass> ("GammaTestRoot");
    }

    // The fixture removes the library by this text, so the two must stay the same.
    juce::String getLibraryName() const override    { return "GammaTests"; }
};

class GammaValueTest : public GraphicsTypeTest
{
protected:
    // The base fixture's constructor has already run at this point, and its destructor runs only
    // after the library is removed below.
    GammaValueTest()            { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<GammaTestLibrary>()); }
    ~GammaValueTest() override
    {
        // Default objects can be instances of the test classes, so they are reset while those
        // classes are still registered.
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("GammaTests");
    }
};

//==============================================================================
TEST_F (GammaValueTest, GammaValueIsARealOf2Point2)
{
    auto* cls = zek::findClass ("GammaValue");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, GammaValueClass::getInstance());
    ASSERT_NE (cls->getBaseClass(), nullptr);
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Real");
    EXPECT_FALSE (cls->isAbstract());
    EXPECT_DOUBLE_EQ (cls->getRealAttribute ("default", 0.0), 2.2);

    // Created through its class by name, the object takes the declared default; the one
    // constructed directly below keeps its own 1.0 but reports the same class.
    auto created = createGraphicsObject ("GammaValue");
    auto* gamma = dynamic_cast<GammaValue*> (created.get());
    ASSERT_NE (gamma, nullptr);
    EXPECT_EQ (gamma->getValue(), 2.2);
    EXPECT_EQ (gamma->getClass(), cls);

    GammaValue linear (1.0);
    EXPECT_EQ (linear.getValue(), 1.0);
    EXPECT_EQ (linear.getClass(), cls);
}

TEST_F (GammaValueTest, ConversionUsesTheSrgbCurveBetween1And2Point2AndAPowerOtherwise)
{
    struct Case
    {
        float component;
        double from, to;
        float expected;
        float tolerance;
    };

    // Outside the sRGB pair the exponent is from / to, so 4.4 to 2.2 squares 0.25 into 0.0625. The
    // tolerance is tight enough to tell the curves apart: decoding 0.5 by sRGB gives 0.21404, a
    // plain power of 2.2 would give 0.21764.
    const Case cases[] =
    {
        { 0.5f,   2.2, 1.0, 0.21404f,  1e-4f },    // sRGB decoding
        { 0.5f,   2.4, 1.0, 0.18946f,  1e-4f },    // plain power 2.4
        { 0.5f,   1.0, 2.2, 0.73536f,  1e-4f },    // sRGB encoding
        { 0.002f, 1.0, 2.2, 0.025840f, 1e-6f },    // its linear part: 12.92 x
        { 0.03f,  2.2, 1.0, 0.0023220f, 1e-6f },   // the decoding's linear part: x / 12.92
        { 0.5f,   1.0, 2.4, 0.74915f,  1e-4f },    // power 1 / 2.4, not the sRGB curve
        { 0.25f,  4.4, 2.2, 0.0625f,   1e-6f },    // power 2: 2.2 is a plain exponent beside other gammas
        { 0.5f,   2.2, 2.2, 0.5f,      0.0f },
        { 1.0f,   2.2, 1.0, 1.0f,      1e-6f },
        { 0.0f,   1.0, 2.2, 0.0f,      0.0f },
    };

    for (auto& c : cases)
        EXPECT_NEAR (convertGamma (c.component, c.from, c.to), c.expected, c.tolerance)
            << c.component << " from " << c.from << " to " << c.to;

    // Each component of a colour on its own.
    const auto converted = convertGamma (glm::vec3 (0.5f, 0.002f, 1.0f), 1.0, 2.2);
    // The middle component falls on the linear part and the first on the power part, so the branch
    // has to be chosen per component and not once for the colour.
    EXPECT_NEAR (converted.x, 0.73536f, 1e-4f);
    EXPECT_NEAR (converted.y, 0.025840f, 1e-6f);
    EXPECT_NEAR (converted.z, 1.0f, 1e-6f);

    // Equal gammas return the input bit for bit, even one the curves would move.
    const glm::vec3 odd (0.123456789f, -0.5f, 7.0f);
    // Compared exactly, with components below 0 and above 1, so clamping or a round trip through
    // linear values would fail here.
    EXPECT_EQ (convertGamma (odd, 2.2, 2.2), odd);
}

// Two levels are asked: the provider's parent, and the parent three levels up. The grandparent
// between them is skipped.
TEST_F (GammaValueTest, IgnoringGammaIsAskedOfTheHolderAndOfTheOwnersHolder)
{
    GammaTestRoot root;
    EXPECT_TRUE (isGammaIgnored (root.ignoringHolder.provider));               // the holder's declaration
    EXPECT_FALSE (isGammaIgnored (root.plainHolder.provider));
    EXPECT_TRUE (isGammaIgnored (root.ignoringOwnerHolder.owner.holder.provider)); // three levels up
    EXPECT_FALSE (isGammaIgnored (root.ignoringOwner.holder.provider));        // the provider's grandparent is not asked

    GammaTestIgnoringHolder ignoringByClass;
    EXPECT_TRUE (isGammaIgnored (ignoringByClass.provider));

    // Without a parent the search has nothing to climb and must end with no.
    GammaTestProvider alone;
    EXPECT_FALSE (isGammaIgnored (alone));

    // A provider need not be a zek::Object. Such a one has no parents to ask, and without an
    // override its rendering gamma is 2.2.
    struct NoObject : RenderingGammaProvider {} notAnObject;
    EXPECT_FALSE (isGammaIgnored (notAnObject));
    EXPECT_EQ (notAnObject.getRenderingGamma(), 2.2);
}

} // namespace
} // namespace graphics::typetest
