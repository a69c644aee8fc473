#pragma once

// For the GPU tests of textures: a probe fragment stage of the shader-include fixture that holds a
// texture and writes what it computes. Register textureGpuProbeRegistration() with the fixture.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"

#include "Zek/Pointer/ObjectWeakPointer.h"

#include <string>

namespace palvo::test
{

// op 0: compute at the matrix (x0 x1 x2), (x3 x4 x5), (x6 x7 x8); op 1: getResolution. A string
// that lives as long as the program: the probe's class keeps a pointer to its text.
inline const std::string textureGpuProbeSource = R"(#include "ShaderIncludeGpuStages.pglsl"
#include "Texture.pglsl"
struct TextureGpuProbe
{
  Texture texture;
  int op; int n0; int n1; int n2; int n3;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;
  FragmentOutput pglslMain(FragmentInput f)
  {
    if (op == 1)
      return FragmentOutput(vec4(vec2(texture.getResolution()), 0.0, 0.0));
    mat3 coordinates = mat3(vec3(x0, x1, x2), vec3(x3, x4, x5), vec3(x6, x7, x8));
    return FragmentOutput(texture.compute(coordinates));
  }
};
)";

class TextureGpuProbe : public ShaderIncludeGpuProbe
{
public:
    TextureGpuProbe()       { texture.setParent (this); }

    zek::ObjectWeakPointer texture;
};

class TextureGpuProbeClass : public ShaderIncludeGpuProbeClassOf<TextureGpuProbe, TextureGpuProbeClass>
{
public:
    TextureGpuProbeClass()
        : ShaderIncludeGpuProbeClassOf (textureGpuProbeSource, { ZEK_VARIABLE (TextureGpuProbe, texture, "WeakPointer(Texture)", false) }) {}
};

inline zek::LibraryRegistration textureGpuProbeRegistration()
{
    return zek::registerClass<TextureGpuProbeClass> ("TextureGpuProbe");
}

} // namespace palvo::test
