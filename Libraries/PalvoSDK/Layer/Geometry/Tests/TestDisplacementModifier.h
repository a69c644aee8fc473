#pragma once

// For the tests that draw a displaced geometry: a vertex-modifier shader that moves every vertex
// along its model +Z by the intensity it is given (in metres), and the shader vertex geometry
// modifier over it, "ShaderVertexGeometryModifier(TestDisplacementVertexModifier)", made by name.
// Register testDisplacementModifierRegistrations() with the test's classes first.

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "Zek/Core/Library.h"

#include <memory>
#include <vector>

namespace palvo::test
{

inline constexpr const char* testDisplacementVertexModifierSource = R"(#include "VertexModifier.pglsl"
struct TestDisplacementVertexModifier : VertexModifier
{
  void compute(inout VertexAttributes attributes, float intensity, vec2 intensityDerivatives)
  {
    attributes.position.z += intensity;
  }
};
)";

class TestDisplacementVertexModifier : public VertexModifier {};

class TestDisplacementVertexModifierClass : public PglslTestClassOf<TestDisplacementVertexModifier, TestDisplacementVertexModifierClass>
{
public:
    TestDisplacementVertexModifierClass()
        : PglslTestClassOf ({ "VertexModifier", false }, "shaderSourceCode", testDisplacementVertexModifierSource) {}
};

inline std::vector<zek::LibraryRegistration> testDisplacementModifierRegistrations()
{
    return { zek::registerClass<TestDisplacementVertexModifierClass> ("TestDisplacementVertexModifier") };
}

/** The class name of the modifier that displaces by its intensity. */
inline constexpr const char* testDisplacementModifierClassName = "ShaderVertexGeometryModifier(TestDisplacementVertexModifier)";

/** A new displacement modifier by `metres` toward +Z (its intensity); null when its classes are not
    registered. */
inline std::unique_ptr<ShaderVertexGeometryModifier> makeTestDisplacementModifier (double metres)
{
    auto modifier = makeTestObject<ShaderVertexGeometryModifier> (testDisplacementModifierClassName);

    if (modifier != nullptr)
        modifier->intensity.setValue (metres);

    return modifier;
}

} // namespace palvo::test
