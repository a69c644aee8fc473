/*
 * Checks the fragment colour shaders both as classes looked up by name in the object model and as
 * plain C++ objects. The lookups read base classes, abstractness and attributes, and objects made
 * by name are compared with constructed ones where their initial state differs. The remaining
 * tests link shaders to owners with setParent to see which gamma they render for, and pass a
 * visitor through accept. The two helper classes play the parts of an owner that supplies a gamma
 * and of a visitor that remembers its calls.
 */
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/Colorizer3d.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/GammaValue.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using FragmentColorShaderClassTest = test::SdkObjectModelTest;

/** An owner that renders for a gamma of its own. */
class FragmentColorShaderGammaOwner : public zek::Object,
                                      public graphics::RenderingGammaProvider
{
public:
    explicit FragmentColorShaderGammaOwner (double g) : gamma (g) {}
    double getRenderingGamma() const override     { return gamma; }

    double gamma;
};

/** Records the shaders handed to it. */
class FragmentColorShaderSpyVisitor : public FragmentColorShaderVisitor
{
public:
    // Keeps the address, so the test can tell that accept passed the shader itself and not a copy.
    // The shaders have to outlive the visitor's use of the list.
    void visitFragmentColorShader (FragmentColorShader& shader) override    { visited.push_back (&shader); }

    std::vector<FragmentColorShader*> visited;
};

// Reads a string attribute by class name. The two fallback texts differ so that a failed
// comparison tells a class that was not found from a class without the attribute.
juce::String fragmentColorShaderStringAttribute (const char* className, const char* attribute)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? cls->getStringAttribute (nullptr, attribute, "<none>") : "<no class>";
}

//==============================================================================
TEST_F (FragmentColorShaderClassTest, TheShaderClassesResolveWithTheirBasesAndSnippets)
{
    // snippetDeclares is just a piece of text to be found in the class's shader source, so the
    // rest of a snippet can change without touching this table.
    struct Case { const char* name; const char* base; bool abstract; const char* snippetDeclares; };
    const Case cases[] = {
        { "FragmentAttributes", "Object", false, "struct FragmentAttributes" },
        { "ColorFragmentOutputAttributes", "Object", false, "vec4 color0;" },
        { "FragmentColorShader", "Element", true, "interface FragmentColorShader" },
        { "Colorizer3d", "FragmentColorShader", true, "interface Colorizer3d : FragmentColorShader" },
        { "UniformColorizer", "FragmentColorShader", false, "struct UniformColorizer : FragmentColorShader" },
        { "ColorAttributesFragmentColorShader", "FragmentColorShader", false, "return attributes.color;" },
        { "TextureFragmentColorShader", "FragmentColorShader", false, "color.a * opacity" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        // Fatal because cls is dereferenced below. A class that does not resolve ends the whole
        // test, including the rows after it.
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
        EXPECT_EQ (cls->isAbstract(), c.abstract);
        // Compares two booleans, so it covers both directions: an abstract class must give null
        // and a concrete one must give an object.
        EXPECT_EQ (create (c.name) == nullptr, c.abstract) << "abstract classes are refused by name";
        EXPECT_TRUE (fragmentColorShaderStringAttribute (c.name, "shaderSourceCode").contains (c.snippetDeclares));
        EXPECT_TRUE (fragmentColorShaderStringAttribute (c.name, "shaderSourceCodeOrigin")
                         .endsWith ("Graphics/" + juce::String (c.name) + ".pglsl"));
    }

    EXPECT_EQ (fragmentColorShaderStringAttribute ("FragmentColorShader", "nameForFriendlyNames"), "Colorizer");
    EXPECT_EQ (fragmentColorShaderStringAttribute ("Colorizer3d", "nameForFriendlyNames"), "3dColorizer");
    EXPECT_EQ (fragmentColorShaderStringAttribute ("Colorizer3d", "friendlyName"), "3D Colorizer");
    EXPECT_EQ (fragmentColorShaderStringAttribute ("UniformColorizer", "mainValue"), "color");

    // The fallback passed here is true, so a class that lacked the attribute would fail: both have
    // to state false explicitly.
    for (auto* name : { "ColorAttributesFragmentColorShader", "TextureFragmentColorShader" })
        EXPECT_FALSE (zek::findClass (name)->getBooleanAttribute (nullptr, "creatableInteractively", true)) << name;

    EXPECT_TRUE (zek::findClass ("UniformColorizer")->getBooleanAttribute (nullptr, "creatableInteractively", true));
}

TEST_F (FragmentColorShaderClassTest, AUniformColorizerIsOpaqueBlackByNameAndTransparentBlackConstructed)
{
    auto made = create ("UniformColorizer");
    ASSERT_NE (made, nullptr);
    // The reference form of dynamic_cast throws when the object has another type, so a wrong class
    // fails the test here instead of giving a null pointer.
    EXPECT_EQ (dynamic_cast<UniformColorizer&> (*made).color.toString(), zek::ColorWithAlpha (0.0, 0.0, 0.0, 1.0).toString());

    UniformColorizer member;
    EXPECT_EQ (member.color.toString(), zek::ColorWithAlpha (0.0, 0.0, 0.0, 0.0).toString());
    EXPECT_EQ (member.color.getParent(), &member);
}

TEST_F (FragmentColorShaderClassTest, ATextureShaderHoldsNoTextureAndANeverNegativeOpacity)
{
    auto made = create ("TextureFragmentColorShader");
    ASSERT_NE (made, nullptr);
    auto& shader = dynamic_cast<TextureFragmentColorShader&> (*made);
    EXPECT_EQ (shader.opacity.getValue(), 1.0);
    EXPECT_EQ (shader.texture.get(), nullptr);
    EXPECT_EQ (shader.opacity.getParent(), &shader);

    shader.opacity.setValue (0.5);
    EXPECT_EQ (shader.opacity.getValue(), 0.5);
    // Written after 0.5 so that the result is unambiguous: a write that was merely ignored would
    // leave 0.5, while clamping gives 0.
    shader.opacity.setValue (-2.0);
    EXPECT_EQ (shader.opacity.getValue(), 0.0) << "a negative opacity is stored as 0";
}

//==============================================================================
TEST_F (FragmentColorShaderClassTest, AShaderRendersForTheGammaOfItsNearestProviderOwner)
{
    UniformColorizer shader;
    EXPECT_EQ (shader.getRenderingGamma(), graphics::GammaValue().getValue()) << "without owner: the default gamma";

    FragmentColorShaderGammaOwner linearOwner (1.0);
    shader.setParent (&linearOwner);
    EXPECT_EQ (shader.getRenderingGamma(), 1.0);

    // Through an owner that is no provider (the variable that holds the shader, say).
    zek::Object holder;
    // 1.8 differs from the 1.0 of linearOwner, so the gamma read back tells which provider
    // answered.
    FragmentColorShaderGammaOwner outerOwner (1.8);
    holder.setParent (&outerOwner);
    shader.setParent (&holder);
    EXPECT_EQ (shader.getRenderingGamma(), 1.8);

    // The nearest provider wins over one further up.
    linearOwner.setParent (&outerOwner);
    // The chain is now shader, holder, linearOwner (1.0), outerOwner (1.8). The search passes over
    // holder, which provides no gamma, and stops at 1.0.
    holder.setParent (&linearOwner);
    EXPECT_EQ (shader.getRenderingGamma(), 1.0);

    // Having a parent is not enough: the search runs off the top of this chain and ends at the
    // same default as a shader without owner.
    zek::Object orphanHolder;
    shader.setParent (&orphanHolder);
    EXPECT_EQ (shader.getRenderingGamma(), graphics::GammaValue::defaultGamma) << "no provider above";
}

TEST_F (FragmentColorShaderClassTest, AcceptHandsTheShaderItselfToTheVisitor)
{
    UniformColorizer uniform;
    ColorAttributesFragmentColorShader vertexColour;
    FragmentColorShaderSpyVisitor visitor;

    uniform.accept (visitor);
    vertexColour.accept (visitor);

    // Fatal because the two elements are indexed next. Their order is the order of the accept
    // calls.
    ASSERT_EQ (visitor.visited.size(), 2u);
    EXPECT_EQ (visitor.visited[0], &uniform);
    EXPECT_EQ (visitor.visited[1], &vertexColour);
}

} // namespace
} // namespace palvo
