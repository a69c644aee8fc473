/*
 * Builds the meta-classes Vector3d(C), which describe vectors whose components have class C. The
 * generator declares the parameter "real", and createClass supplies the class object that declares
 * x, y and z with that type. At run time getVariable links those three declarations to the
 * components the vector owns.
 */
#include "Graphics/Type/Vector3dClassGenerator.h"

#include "Graphics/Type/Vector3d.h"
#include "Zek/Core/State.h"

namespace graphics
{

zek::Class* Vector3dClassGenerator::Vector3dClass::getBaseClass()
{
    // The namespace is needed: inside this class, plain Vector3dClass means the generated class
    // itself, not the base.
    return graphics::Vector3dClass::getInstance();
}

zek::Object* Vector3dClassGenerator::Vector3dClass::createInstance()
{
    return new Vector3d();
}

void Vector3dClassGenerator::Vector3dClass::declareAttributes (zek::ExecutionContext& context)
{
    declareAttribute (context, "friendlyNameExpression", "\"3D %1\"");
    TemplateGeneratedClass::declareAttributes (context);
}

void Vector3dClassGenerator::Vector3dClass::declareVariables (zek::ExecutionContext& context)
{
    // The type "real" is the template parameter, substituted when the expression is resolved.
    for (auto* name : { "x", "y", "z" })
        declareVariable (context, "real", name, false, {});
}

zek::Object* Vector3dClassGenerator::Vector3dClass::getVariable (zek::Object& object, int index)
{
    // Own variables follow the inherited ones: with 2 inherited, index 3 gives own = 1, which is
    // y. The order must match the declaration order x, y, z.
    const auto own = index - getNumInheritedVariables();

    if (own >= 0 && own < 3)
        if (auto* vector = dynamic_cast<Vector3d*> (&object))
            return vector->getComponent (own);

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> Vector3dClassGenerator::createClass()
{
    return std::make_unique<Vector3dClass>();
}

void Vector3dClassGenerator::declareParameters (zek::ExecutionContext&)
{
    // The bound "Object" admits component classes that are not numbers; Vector3d reads such
    // components as 0.
    addParameter ("real", "Object");
}

} // namespace graphics
