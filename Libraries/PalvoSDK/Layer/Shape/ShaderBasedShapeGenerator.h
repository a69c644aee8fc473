#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"
#include "PalvoSDK/Layer/ShaderHost.h"

namespace palvo
{

//==============================================================================
/**
    An atomic shape generator whose shape is an object of the shape class its own class names by
    the attribute "shader", made on first use as its child (its variables are the shape's
    parameters). The generated classes "ShaderBasedShapeGenerator(X)" carry that attribute;
    concrete generators derive from one. Rendering thread.
*/
class ShaderBasedShapeGenerator : public ShaderHost<AtomicShapeGenerator, Shape>
{
public:
    ShaderBasedShapeGenerator();
    ~ShaderBasedShapeGenerator() override;

    /** The hosted shape (getShader), null when the class names none. */
    Shape* getShape() override                      { return getShader(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShaderBasedShapeGenerator": abstract, base "AtomicShapeGenerator". */
class ShaderBasedShapeGeneratorClass : public zek::CppClassOf<ShaderBasedShapeGenerator, ShaderBasedShapeGeneratorClass>
{ public: ShaderBasedShapeGeneratorClass(); };

/** The generator "ShaderBasedShapeGenerator" (parameter `shader`, an Object class): the abstract
    classes ShaderBasedShapeGenerator(X), base "ShaderBasedShapeGenerator", attribute shader = X. */
class ShaderBasedShapeGeneratorClassGenerator : public DescribedGeneratedClassGenerator
{ public: ShaderBasedShapeGeneratorClassGenerator(); };

} // namespace palvo
