/*
 * Registers an abstract generator base and the family of classes derived from it, one for each
 * shape class given as "shader".
 */
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShaderBasedShapeGenerator::ShaderBasedShapeGenerator() = default;
ShaderBasedShapeGenerator::~ShaderBasedShapeGenerator() = default;

PALVO_DEFINE_STATIC_CLASS (ShaderBasedShapeGenerator)

ShaderBasedShapeGeneratorClass::ShaderBasedShapeGeneratorClass() : CppClassOf ({ "AtomicShapeGenerator", true }) {}

// The base class is handed over as a function, so building this description does not itself call
// getStaticClass.
ShaderBasedShapeGeneratorClassGenerator::ShaderBasedShapeGeneratorClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] () -> zek::Class* { return ShaderBasedShapeGenerator::getStaticClass(); },
                                          nullptr, {}, {}, DescribedGeneratedClass::Abstract::yes })
{
}

} // namespace palvo
