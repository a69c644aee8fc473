/*
 * Serves a one-parameter class template: declareParameters adds "target", createClass hands out a
 * new ObjectHelperClass for each call, and createInstance on that class makes a plain ObjectHelper
 * with no target.
 */
#include "PalvoSDK/Graphics/Widget/HelperClassGenerator.h"

#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"

namespace palvo
{

zek::Class* HelperClassGenerator::ObjectHelperClass::getBaseClass()
{
    return ObjectHelper::getStaticClass();
}

zek::Object* HelperClassGenerator::ObjectHelperClass::createInstance()
{
    return new ObjectHelper();
}

std::unique_ptr<zek::TemplateGeneratedClass> HelperClassGenerator::createClass()
{
    return std::make_unique<ObjectHelperClass>();
}

void HelperClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("target", "Object");
}

} // namespace palvo
