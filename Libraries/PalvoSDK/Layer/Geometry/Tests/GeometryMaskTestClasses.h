#pragma once

// For the tests of geometry masks and of what applies them: a mask whose own value the test sets
// or reads off the vertex, the same mask with a requirement on the geometry, a geometry that
// carries the properties it is given (and, through ShaderProbePixel.h, the draw of a probe).

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderProbePixel.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/Library.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace palvo::test
{

// source 0: (value, tangentDerivative, bitangentDerivative); 1: (age, group, smoothing epsilon) of
// the vertex; 2: (seed, normal.y, position.z); 3: (smoothing epsilon × 100000, 0, 0); 4: (group, 0,
// 0); 5: (normal.y / 2 + 0.5, 0, 0).
inline constexpr const char* testValueGeometryMaskSource = R"(#include "GeometryMask.pglsl"
struct TestValueGeometryMask : GeometryMask
{
  float value;
  float tangentDerivative;
  float bitangentDerivative;
  int source;

  vec3 computeMask(VertexAttributes attributes, float smoothingEpsilon)
  {
    if (source == 1)
      return vec3(attributes.age, attributes.group, smoothingEpsilon);
    if (source == 2)
      return vec3(attributes.seed, attributes.normal.y, attributes.position.z);
    if (source == 3)
      return vec3(smoothingEpsilon * 100000.0, 0.0, 0.0);
    if (source == 4)
      return vec3(attributes.group, 0.0, 0.0);
    if (source == 5)
      return vec3(attributes.normal.y * 0.5 + 0.5, 0.0, 0.0);
    return vec3(value, tangentDerivative, bitangentDerivative);
  }
};
)";

class TestValueGeometryMask : public GeometryMask
{
public:
    TestValueGeometryMask()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &value, &tangentDerivative, &bitangentDerivative, &source })
            variable->setParent (this);
    }

    /** Sets the mask's own value and derivatives (source 0). */
    void setOwnValue (double v, double dt = 0.0, double db = 0.0)
    {
        value.setValue (v);
        tangentDerivative.setValue (dt);
        bitangentDerivative.setValue (db);
        source.setValue (0);
    }

    zek::Real value, tangentDerivative, bitangentDerivative;
    zek::Integer source;
};

// The vertex record that probes hand to masks: at a position, with a texture coordinate and a
// normal, the tangent frame along x and y, the volume coordinate the position, the rest neutral.
inline constexpr const char* testProbeVertexSource = R"(#ifndef TEST_PROBE_VERTEX_PGLSL_
#define TEST_PROBE_VERTEX_PGLSL_
#include "VertexAttributes.pglsl"
VertexAttributes makeTestProbeVertex(vec3 position, vec2 texCoord, vec3 normal)
{
  VertexAttributes v;
  v.position = position;
  v.texCoord = texCoord;
  v.color = vec4(1.0);
  v.normal = normal;
  v.tangent = vec3(1.0, 0.0, 0.0);
  v.bitangent = vec3(0.0, 1.0, 0.0);
  v.volumeUVW = position;
  v.seed = 0.0;
  v.scale = vec3(1.0);
  v.rotation = vec3(0.0);
  v.group = 0.0;
  v.age = 0.0;
  v.velocity = 0.0;
  v.mask = 1.0;
  v.vertexId = 0;
  return v;
}
#endif
)";

/** Makes "TestProbeVertex.pglsl" includable. */
class TestProbeVertexClass : public PglslTestClassOf<zek::Object, TestProbeVertexClass>
{ public: TestProbeVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeTestProbeVertex", testProbeVertexSource) {} };

/** "TestValueGeometryMask", and under another name the same mask asking geometries for triangles
    and texture coordinates (requirementText the attribute's State text, or none). */
template <class Self>
class TestValueGeometryMaskClassOf : public PglslTestClassOf<TestValueGeometryMask, Self>
{
public:
    explicit TestValueGeometryMaskClassOf (const char* requirementText = nullptr)
        : PglslTestClassOf<TestValueGeometryMask, Self> ({ "GeometryMask", false, makeAttributes (requirementText),
                                                          { ZEK_VARIABLE (TestValueGeometryMask, value, "Real", false),
                                                            ZEK_VARIABLE (TestValueGeometryMask, tangentDerivative, "Real", false),
                                                            ZEK_VARIABLE (TestValueGeometryMask, bitangentDerivative, "Real", false),
                                                            ZEK_VARIABLE (TestValueGeometryMask, source, "Integer", false) } },
                                                        "shaderSourceCode", testValueGeometryMaskSource) {}

private:
    static std::vector<std::pair<juce::String, juce::String>> makeAttributes (const char* text)
    {
        if (text == nullptr)
            return {};
        return { { "geometryRequirement", text } };
    }
};

struct TestValueGeometryMaskClass : TestValueGeometryMaskClassOf<TestValueGeometryMaskClass> {};
struct TestTexturedGeometryMaskClass : TestValueGeometryMaskClassOf<TestTexturedGeometryMaskClass>
{ TestTexturedGeometryMaskClass() : TestValueGeometryMaskClassOf ("{\"triangles\", \"texCoords\"}") {} };

inline std::vector<zek::LibraryRegistration> testGeometryMaskRegistrations()
{
    return { zek::registerClass<TestValueGeometryMaskClass> ("TestValueGeometryMask"),
             zek::registerClass<TestTexturedGeometryMaskClass> ("TestTexturedGeometryMask"),
             zek::registerClass<TestProbeVertexClass> ("TestProbeVertex") };
}

/** A new element of the class registered as className, active or not, appended to list (which then
    owns it); throws when the class is unknown. */
template <class ElementType>
ElementType& appendTestElement (zek::ObjectOwnedVector& list, const char* className, bool active = true)
{
    auto made = makeTestObject<ElementType> (className);

    if (made == nullptr)
        throw std::runtime_error ("no such class");

    made->activation.setValue (active ? zek::ActivationState::active : zek::ActivationState::inactive);
    list.append (made.get(), false);
    return *made.release();
}

/** Records the elements handed to its helpers, in order. */
class RecordingHelpersHost : public HelpersHost
{
public:
    void addHelper (Element& element) override                  { added.push_back (&element); }
    void addHelpersOf (HelpersHost*) override                   {}
    void clearHelpers() override                                { added.clear(); }
    const HelpersVector& getHelpers() const override            { return helpers; }

    std::vector<Element*> added;
    HelpersVector helpers;
};

/** A geometry that carries the given properties and draws nothing. */
class MaskTestGeometry : public Geometry
{
public:
    explicit MaskTestGeometry (std::set<juce::int32> carried = {}) : properties (std::move (carried)) {}

    bool hasProperty (juce::int32 property) override                    { return properties.count (property) != 0; }
    bool draw (GraphicsRenderer&, juce::int64, juce::int64) override    { return false; }
    juce::int64 getNumPoints() override                                 { return 0; }
    juce::int64 getNumLines() override                                  { return 0; }
    juce::int64 getNumTriangles() override                              { return 0; }

    std::set<juce::int32> properties;
};

} // namespace palvo::test
