/*
 * Supplies a directional map turned by the generator's orientation. The map is the hosted shader
 * object, and its rotation is refreshed on each request, so a caller gets the current orientation
 * by asking again rather than by keeping the pointer.
 */
#include "PalvoSDK/Layer/Geometry/ShaderDirectionalMapGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

ShaderDirectionalMapGenerator::ShaderDirectionalMapGenerator() = default;
ShaderDirectionalMapGenerator::~ShaderDirectionalMapGenerator() = default;

DirectionalMap* ShaderDirectionalMapGenerator::getDirectionalMap()
{
    // May be null, in which case there is no rotation to set and null is passed on.
    auto* map = getShader();

    // A rotation's inverse is its transpose; an unchanged matrix is not set again.
    if (map != nullptr)
        map->rotationMatrix.setMatrix (glm::transpose (glm::mat3 (orientation.toMatrix())));

    return map;
}

PALVO_DEFINE_STATIC_CLASS (ShaderDirectionalMapGenerator)

ShaderDirectionalMapGeneratorClass::ShaderDirectionalMapGeneratorClass() : CppClassOf ({ "DirectionalMapGenerator", true }) {}

// The first function yields the base class of the generated classes and the second makes their
// objects; the hosted map class comes from the "shader" parameter.
ShaderDirectionalMapGeneratorClassGenerator::ShaderDirectionalMapGeneratorClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ShaderDirectionalMapGenerator::getStaticClass(); },
                                          [] () -> zek::Object* { return new ShaderDirectionalMapGenerator(); },
                                          {}, {} })
{
}

} // namespace palvo
