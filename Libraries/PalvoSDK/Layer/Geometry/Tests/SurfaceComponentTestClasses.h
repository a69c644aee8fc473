#pragma once

// For the tests of surface components: a concrete shader of each component kind, a texture that
// shows the coordinates it is read at, a directional map that shows the direction it is read in,
// and a texture generator that hands on its texture.

#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/Library.h"

#include <vector>

namespace palvo::test
{

// Adds (level, 2 level, 1) to the diffuse colour it is given.
inline constexpr const char* testLevelComponentShaderSource = R"(#include "SurfaceComponentShader.pglsl"
struct TestLevelComponentShader : SurfaceComponentShader
{
  void computeComponent(float level, inout SurfaceState state)
  {
    state.diffuse += vec3(level, 2.0 * level, 1.0);
  }
};
)";

// The diffuse colour becomes the texture's colour at the level.
inline constexpr const char* testTextureComponentShaderSource = R"(#include "TextureLayerBasedSurfaceComponentShader.pglsl"
struct TestTextureComponentShader : TextureLayerBasedSurfaceComponentShader
{
  void computeComponent(float level, inout SurfaceState state)
  {
    state.diffuse = level * computeTexture(state).rgb;
  }
};
)";

// The diffuse colour becomes the map's colour in the direction of the normal, at the level.
inline constexpr const char* testMapComponentShaderSource = R"(#include "DirectionalMapBasedSurfaceComponentShader.pglsl"
struct TestMapComponentShader : DirectionalMapBasedSurfaceComponentShader
{
  void computeComponent(float level, inout SurfaceState state)
  {
    state.diffuse = level * map.computeRotated(state.worldOrientation[2], 1.0).rgb;
  }
};
)";

// One column of the coordinates it is read at.
inline constexpr const char* testCoordinatesTextureSource = R"(#include "Texture.pglsl"
struct TestCoordinatesTexture : Texture
{
  int column;

  vec4 compute(mat3 coordinates)
  {
    return vec4(coordinates[column], 1.0);
  }
};
)";

// The direction it is read in.
inline constexpr const char* testDirectionMapSource = R"(#include "DirectionalMap.pglsl"
struct TestDirectionMap : DirectionalMap
{
  vec4 compute(vec3 direction, float scale)
  {
    return vec4(direction, scale);
  }
};
)";

class TestLevelComponentShader : public SurfaceComponentShader {};
class TestTextureComponentShader : public TextureLayerBasedSurfaceComponentShader {};
class TestMapComponentShader : public DirectionalMapBasedSurfaceComponentShader {};
class TestDirectionMap : public DirectionalMap {};

class TestCoordinatesTexture : public Texture
{
public:
    TestCoordinatesTexture()    { column.setParent (this); }

    zek::Integer column;
};

class TestLevelComponentShaderClass : public PglslTestClassOf<TestLevelComponentShader, TestLevelComponentShaderClass>
{ public: TestLevelComponentShaderClass() : PglslTestClassOf ({ "SurfaceComponentShader", false }, "shaderSourceCode", testLevelComponentShaderSource) {} };

class TestTextureComponentShaderClass : public PglslTestClassOf<TestTextureComponentShader, TestTextureComponentShaderClass>
{
public:
    TestTextureComponentShaderClass()
        : PglslTestClassOf ({ "TextureLayerBasedSurfaceComponentShader", false }, "shaderSourceCode", testTextureComponentShaderSource) {}
};

class TestMapComponentShaderClass : public PglslTestClassOf<TestMapComponentShader, TestMapComponentShaderClass>
{
public:
    TestMapComponentShaderClass()
        : PglslTestClassOf ({ "DirectionalMapBasedSurfaceComponentShader", false }, "shaderSourceCode", testMapComponentShaderSource) {}
};

class TestCoordinatesTextureClass : public PglslTestClassOf<TestCoordinatesTexture, TestCoordinatesTextureClass>
{
public:
    TestCoordinatesTextureClass()
        : PglslTestClassOf ({ "Texture", false, {}, { ZEK_VARIABLE (TestCoordinatesTexture, column, "Integer", false) } },
                            "shaderSourceCode", testCoordinatesTextureSource) {}
};

class TestDirectionMapClass : public PglslTestClassOf<TestDirectionMap, TestDirectionMapClass>
{ public: TestDirectionMapClass() : PglslTestClassOf ({ "DirectionalMap", false }, "shaderSourceCode", testDirectionMapSource) {} };

/** A texture generator that hands on its coordinates texture. */
class TestCoordinatesTextureGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                  { return { 1.0f, 1.0f }; }
    glm::vec2 getResolution() const override            { return { 16.0f, 16.0f }; }

    bool produceTexture (TextureGenerationResult& result) override
    {
        result.texture = &texture;
        return true;
    }

    TestCoordinatesTexture texture;
};

class TestCoordinatesTextureGeneratorClass : public zek::CppClassOf<TestCoordinatesTextureGenerator, TestCoordinatesTextureGeneratorClass>
{ public: TestCoordinatesTextureGeneratorClass() : CppClassOf ({ "TextureGenerator", false }) {} };

/** The classes above, by their names. */
inline std::vector<zek::LibraryRegistration> testSurfaceComponentRegistrations()
{
    return { zek::registerClass<TestLevelComponentShaderClass> ("TestLevelComponentShader"),
             zek::registerClass<TestTextureComponentShaderClass> ("TestTextureComponentShader"),
             zek::registerClass<TestMapComponentShaderClass> ("TestMapComponentShader"),
             zek::registerClass<TestCoordinatesTextureClass> ("TestCoordinatesTexture"),
             zek::registerClass<TestDirectionMapClass> ("TestDirectionMap"),
             zek::registerClass<TestCoordinatesTextureGeneratorClass> ("TestCoordinatesTextureGenerator") };
}

} // namespace palvo::test
