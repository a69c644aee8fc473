#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace graphics
{

//==============================================================================
/**
    The generator "Vector3d": one parameter "real", a class that inherits from "Object". The class
    Vector3d(C) derives from Vector3d, carries C as its class attribute "real" (the class of its
    components), is named "3D <friendly name of C>", and declares the variables x, y and z of class C.
*/
class Vector3dClassGenerator : public zek::TemplateClassGenerator
{
public:
    /** The generated meta-class Vector3d(C). */
    class Vector3dClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return false; }
        /** "Vector3d". */
        zek::Class* getBaseClass() override;
        /** An empty vector: its components come when its class is set. */
        zek::Object* createInstance() override;
        void declareAttributes (zek::ExecutionContext& context) override;
        void declareVariables (zek::ExecutionContext& context) override;
        /** The inherited indices through the base class; the next three are x, y and z. */
        zek::Object* getVariable (zek::Object& object, int index) override;
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;
};

} // namespace graphics
