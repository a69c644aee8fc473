// The declarations of the vector and matrix classes as the type library registers them: bases,
// variables, class attributes, the Vector3d generator and the declared defaults.

#include "VectorsTestSupport.h"

#include "Graphics/Type/Vector2d.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace graphics::vectorstest
{
namespace
{

// Holds the registered classes against literal tables and values, looking them up by class name.
// The first test passes each row of its table to expectDeclaration, which does the comparing. The
// second reads class attributes and display names, and loads every preset of Vector2d into a live
// vector, so the presets are tested as usable states and not just as text.
class GraphicsTypeVectorDeclarations : public GraphicsVectorsTest {};

using zek::declarationstest::ExpectedClass;

TEST_F (GraphicsTypeVectorDeclarations, EveryClassHasItsBaseAndVariables)
{
    // The bare Vector3d row has no variables; x, y and z appear with the generated classes, typed
    // by the parameter. RealVector3d lists them again although its base row has them. A
    // converter's base is spelled with its source and target, so changing either one changes the
    // expected text.
    const ExpectedClass classes[] =
    {
        { "IVector2d", "Object", false, { { "x", "Integer" }, { "y", "Integer" } } },
        { "IVector3d", "Object", false, { { "x", "Integer" }, { "y", "Integer" }, { "z", "Integer" } } },
        { "IVector4d", "Object", false, { { "x", "Integer" }, { "y", "Integer" }, { "z", "Integer" }, { "w", "Integer" } } },
        { "Vector2d", "Object", false, { { "x", "Real" }, { "y", "Real" } } },
        { "Vector3d", "Object", false, {} },
        { "Vector3d(Real)", "Vector3d", false, { { "x", "Real" }, { "y", "Real" }, { "z", "Real" } } },
        { "Vector3d(Percentage)", "Vector3d", false, { { "x", "Percentage" }, { "y", "Percentage" }, { "z", "Percentage" } } },
        { "RealVector3d", "Vector3d(Real)", false, { { "x", "Real" }, { "y", "Real" }, { "z", "Real" } } },
        { "Vector4d", "Object", false, { { "x", "Real" }, { "y", "Real" }, { "z", "Real" }, { "w", "Real" } } },
        { "Matrix3d", "Object", false, { { "x", "Vector3d(Real)" }, { "y", "Vector3d(Real)" }, { "z", "Vector3d(Real)" } } },
        { "Matrix4d", "Object", false, { { "x", "Vector4d" }, { "y", "Vector4d" }, { "z", "Vector4d" }, { "w", "Vector4d" } } },
        { "Vector2Buffer", "MemoryBuffer", false, {} },
        { "Vector3Buffer", "MemoryBuffer", false, {} },
        { "Vector4Buffer", "MemoryBuffer", false, {} },
        { "Matrix3dBuffer", "MemoryBuffer", false, {} },
        { "Matrix4dBuffer", "MemoryBuffer", false, {} },
        { "PixelSizeToIVector2d", "Converter({source = PixelSize, target = IVector2d})", false, {} },
        { "AngleToVector2d", "Converter({source = Angle, target = Vector2d})", false, {} },
        { "ColorToVector3d", "Converter({source = Color, target = Vector3d})", false, {} },
        { "GammaCorrectionToVector3d", "Converter({source = GammaCorrection, target = Vector3d})", false, {} },
    };

    for (auto& expected : classes)
        zek::declarationstest::expectDeclaration (expected);
}

TEST_F (GraphicsTypeVectorDeclarations, ClassAttributes)
{
    auto* vector2d = zek::findClass ("Vector2d");
    ASSERT_NE (vector2d, nullptr);
    // The attribute lookups in this test pass a fallback that differs from the expected value
    // (false here, 0 for the height of 70, true for the resizable flag), so a missing attribute
    // fails instead of matching by accident.
    EXPECT_TRUE (vector2d->getBooleanAttribute ("learnable", false));

    auto presets = vector2d->getAttribute ("presets");
    ASSERT_TRUE (presets);

    struct Preset { const char* name; double x, y; };
    // The order counts, because presets are compared by index. y grows downwards: top has y = 0
    // and bottom has y = 1.
    const Preset expected[] =
    {
        { "center", 0.5, 0.5 }, { "left", 0.0, 0.5 }, { "topLeft", 0.0, 0.0 },
        { "top", 0.5, 0.0 }, { "topRight", 1.0, 0.0 }, { "right", 1.0, 0.5 },
        { "bottomRight", 1.0, 1.0 }, { "bottom", 0.5, 1.0 }, { "bottomLeft", 0.0, 1.0 },
    };

    // This has to be fatal: the loop runs to the number of registered presets and indexes expected
    // with it, so a tenth preset would read past the nine rows.
    ASSERT_EQ (presets->getNumVariables(), (int) std::size (expected));

    for (int i = 0; i < presets->getNumVariables(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (presets->getVariableName (i), expected[i].name);

        // Each preset loads into a vector as the editors apply it.
        Vector2d point (-1.0, -1.0);
        juce::String reports;
        zek::ToStringExecutionContext context (reports);
        EXPECT_TRUE (zek::loadObjectFromState (point, context, presets->getVariableValue (i), false)) << reports;
        // The point started at (-1, -1), which no preset uses, so a coordinate the load left alone
        // shows up here.
        EXPECT_EQ (point.x.getValue(), expected[i].x);
        EXPECT_EQ (point.y.getValue(), expected[i].y);
    }

    EXPECT_EQ (zek::findClass ("Vector4d")->getName(), "4D Vector");

    auto* matrix4d = zek::findClass ("Matrix4d");
    EXPECT_EQ (matrix4d->getName(), "4x4 Matrix");
    EXPECT_EQ (matrix4d->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 70);
    EXPECT_FALSE (matrix4d->getBooleanAttribute ("resizableWhenUsedInParameterRow", true));

    // A generated 3D vector names its component class, and carries it as its attribute "real".
    auto* percentages = zek::findClass ("Vector3d(Percentage)");
    ASSERT_NE (percentages, nullptr);
    // Just the prefix is pinned; the full name is printed on failure.
    EXPECT_TRUE (percentages->getName().startsWith ("3D ")) << percentages->getName();
    EXPECT_EQ (percentages->getClassAttribute ("real", nullptr), zek::findClass ("Percentage"));
    // Compares class pointers: asking by template and parameter must give the same class object as
    // asking by the full name, not a second equal one.
    EXPECT_EQ (zek::getTemplateClass ("Vector3d", zek::findClass ("Real")), zek::findClass ("Vector3d(Real)"));
}

} // namespace
} // namespace graphics::vectorstest
