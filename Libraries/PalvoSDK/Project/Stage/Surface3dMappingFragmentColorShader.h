#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Colours a surface with a texture through a 3D mapping ("Surface3dMappingFragmentColorShader.pglsl"):
    the fragment's colour times `texture` at the coordinates that `mapping` gives the fragment's
    position, taken back to the mapping's space by `mappingInverseModelMatrix` (identity when new).
    A surface keeps one, pointed at its UV mapping, to draw a texture on its own coordinates.
    Rendering thread.
*/
class Surface3dMappingFragmentColorShader : public FragmentColorShader
{
public:
    Surface3dMappingFragmentColorShader();
    ~Surface3dMappingFragmentColorShader() override;

    zek::WeakPointer<Mapping3d> mapping;
    zek::WeakPointer<Texture> texture;
    graphics::Matrix4d mappingInverseModelMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Surface3dMappingFragmentColorShader": base "FragmentColorShader", its snippet,
    creatableInteractively false; mapping (WeakPointer(Mapping3d)), texture (WeakPointer(Texture)),
    mappingInverseModelMatrix (Matrix4d). */
class Surface3dMappingFragmentColorShaderClass
    : public ShaderClassOf<Surface3dMappingFragmentColorShader, Surface3dMappingFragmentColorShaderClass>
{ public: Surface3dMappingFragmentColorShaderClass(); };

} // namespace palvo
