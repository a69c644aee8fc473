#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapGenerator.h"
#include "PalvoSDK/Layer/ShaderHost.h"

namespace palvo
{

//==============================================================================
/**
    A directional-map generator whose map is an object of the class its own class names by the
    attribute "shader" (made on first use as its child, with the defaults of that class): the
    generated classes "ShaderDirectionalMapGenerator(X)" carry it. Abstract by name. Rendering thread.
*/
class ShaderDirectionalMapGenerator : public ShaderHost<DirectionalMapGenerator, DirectionalMap>
{
public:
    ShaderDirectionalMapGenerator();
    ~ShaderDirectionalMapGenerator() override;

    /** The hosted map (getShader), its `rotationMatrix` the inverse of `orientation`: a direction
        is looked up where the turned map has it. Null when the class names no map. */
    DirectionalMap* getDirectionalMap() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShaderDirectionalMapGenerator": abstract, base "DirectionalMapGenerator". */
class ShaderDirectionalMapGeneratorClass : public zek::CppClassOf<ShaderDirectionalMapGenerator, ShaderDirectionalMapGeneratorClass>
{ public: ShaderDirectionalMapGeneratorClass(); };

/** The generator "ShaderDirectionalMapGenerator": parameter "shader" (a directional map class); the
    class ShaderDirectionalMapGenerator(X) derives from "ShaderDirectionalMapGenerator", makes its
    objects and carries "shader" = X. */
class ShaderDirectionalMapGeneratorClassGenerator : public DescribedGeneratedClassGenerator
{ public: ShaderDirectionalMapGeneratorClassGenerator(); };

} // namespace palvo
