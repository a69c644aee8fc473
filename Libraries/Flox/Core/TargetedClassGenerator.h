#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace flox
{

//==============================================================================
/**
    A generator of abstract classes over a target class: one template parameter, "target", a class
    inheriting from "Object". Each generated class derives from the generator's base class and carries
    the target as its class attribute "target", so that the commands and menus written for one kind of
    object (declared base "Command(TabBarButton)", "Menu(TabBarButton)") say what they act on.
*/
class TargetedClassGenerator : public zek::TemplateClassGenerator
{
public:
    ~TargetedClassGenerator() override;

    /** The base class of every class generated here ("ObjectCommand", "ObjectMenu"). */
    const char* getBaseClassName() const noexcept   { return baseClassName; }

protected:
    explicit TargetedClassGenerator (const char* baseClassName);

    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;

private:
    const char* baseClassName;
};

/** The generator "Command": "Command(T)" is the abstract base of the commands over a T. */
class CommandClassGenerator : public TargetedClassGenerator
{
public:
    CommandClassGenerator() : TargetedClassGenerator ("ObjectCommand") {}
};

/** The generator "Menu": "Menu(T)" is the abstract base of the menus over a T. */
class MenuClassGenerator : public TargetedClassGenerator
{
public:
    MenuClassGenerator() : TargetedClassGenerator ("ObjectMenu") {}
};

} // namespace flox
