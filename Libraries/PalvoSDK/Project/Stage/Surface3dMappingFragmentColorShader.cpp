/*
 * Ties a fragment shader that textures a surface through a 3D mapping to its snippet. The
 * constructor parents the three inputs, and the meta-class registers the same three under their
 * member names together with the snippet's source.
 */
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"

#include "Surface3dMappingFragmentColorShader.pglsl.h"

namespace palvo
{

Surface3dMappingFragmentColorShader::Surface3dMappingFragmentColorShader()
{
    // mapping and texture are weak pointers: being their parent does not make the shader own what
    // they point at.
    for (auto* variable : std::initializer_list<zek::Object*> { &mapping, &texture, &mappingInverseModelMatrix })
        variable->setParent (this);
}

Surface3dMappingFragmentColorShader::~Surface3dMappingFragmentColorShader() = default;

PALVO_DEFINE_STATIC_CLASS (Surface3dMappingFragmentColorShader)

Surface3dMappingFragmentColorShaderClass::Surface3dMappingFragmentColorShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Surface3dMappingFragmentColorShader),
                     { "FragmentColorShader", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (Surface3dMappingFragmentColorShader, mapping, "WeakPointer(Mapping3d)", false),
                         ZEK_VARIABLE (Surface3dMappingFragmentColorShader, texture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (Surface3dMappingFragmentColorShader, mappingInverseModelMatrix, "Matrix4d", false) } })
{
}

} // namespace palvo
