#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace palvo
{

//==============================================================================
/**
    The class generator "Helper": one parameter, "target", a class inheriting from "Object". Each
    class it makes ("Helper(Element)") is an ObjectHelperClass: base "ObjectHelper", creatable, no
    variables of its own, its parameter as the class attribute "target". Generation runs under the
    class registry's model lock, like every generation.
*/
class HelperClassGenerator : public zek::TemplateClassGenerator
{
public:
    /** A class of the family: creating it by name gives an object helper without target. */
    class ObjectHelperClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return false; }
        zek::Class* getBaseClass() override;
        zek::Object* createInstance() override;
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;
};

} // namespace palvo
