#pragma once

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo::parametertest
{

/** Collects the dependencies an editability or visibility question declares. */
struct CollectingDeclarator : public zek::VariableDependenciesDeclarator
{
    void declareDependency (zek::Object& variable) override    { declared.push_back (&variable); }
    bool declares (const zek::Object& variable) const           { return std::find (declared.begin(), declared.end(), &variable) != declared.end(); }

    std::vector<zek::Object*> declared;
};

/** The element a parameter bank drives: an annotated element with values of several classes. */
class ParameterTestHolder : public AnnotatedElement
{
public:
    ParameterTestHolder()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &level, &other, &amount, &flag, &caption })
            variable->setParent (this);
    }

    zek::Percentage level;
    zek::Percentage other;
    zek::Real amount;
    zek::Boolean flag;
    zek::StringObject caption;
};

class ParameterTestHolderClass : public zek::CppClassOf<ParameterTestHolder, ParameterTestHolderClass>
{
public:
    ParameterTestHolderClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (ParameterTestHolder, level, "Percentage", false),
                          ZEK_VARIABLE (ParameterTestHolder, other, "Percentage", false),
                          ZEK_VARIABLE (ParameterTestHolder, amount, "Real", false),
                          ZEK_VARIABLE (ParameterTestHolder, flag, "Boolean", false),
                          ZEK_VARIABLE (ParameterTestHolder, caption, "String", false) } }) {}
};

/**
    The element test's rendering service and engine, the test plug-in loaded (it declares the link
    target and the constant modifier that parameters use), and a holder with a parameter bank in its
    tools, installed in the data space and attached to the engine.
*/
class ParameterTest : public elementtest::ElementTest
{
protected:
    ParameterTest()
    {
        juce::String error;
        pluginLoaded = DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error);
        EXPECT_TRUE (pluginLoaded) << error;

        holder = make<ParameterTestHolder> ("ParameterTestHolder", "Holder");
        bank = make<ParameterBank> ("ParameterBank");
        holder->tools.append (bank, false);
    }

    ~ParameterTest() override
    {
        service.dataSpace.clear();

        if (holder != nullptr && ! installed)
        {
            holder->addReference();
            holder->releaseReference();
        }

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            DynamicallyLinkedPluginLibrary::unloadPlugins (*topLevel);
    }

    /** Installs the holder and runs a frame, so that it and its tools are loaded. */
    void installHolder()
    {
        install (holder);
        installed = true;
        runFrame();
    }

    /** A new parameter of class "Parameter(<valueClass>)" appended to the bank, driving target when given. */
    Parameter* addParameter (const juce::String& valueClass, zek::Object* target = nullptr, const juce::String& name = {})
    {
        auto* parameter = make<Parameter> ("Parameter(" + valueClass + ")", name);

        if (parameter == nullptr)
            return nullptr;

        if (target != nullptr)
            parameter->addTarget (*target);

        bank->parameters.append (parameter, true);
        return parameter;
    }

    /** A constant modifier holding a copy of constant, appended to parameter's modifiers. */
    static LinkModifier* addConstant (Parameter& parameter, zek::Object& constant)
    {
        auto* modifier = make<LinkModifier> ("SetConstantLinkModifier");

        if (modifier == nullptr)
            return nullptr;

        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (modifier->findVariable ("value")))
            pointer->set (constant.clone (nullptr), false);

        parameter.modifiers.append (modifier, true);
        return modifier;
    }

    static double valueOf (const Parameter& parameter)
    {
        auto* number = dynamic_cast<zek::Real*> (parameter.getValue());
        return number != nullptr ? number->getValue() : -1.0;
    }

    static void setValue (Parameter& parameter, double newValue)
    {
        if (auto* number = dynamic_cast<zek::Real*> (parameter.getValue()))
            number->setValue (newValue);
    }

    const enginetest::ScopedTestClasses parameterClasses { "ParameterTests",
        { zek::registerClass<ParameterTestHolderClass> ("ParameterTestHolder") } };

    bool pluginLoaded = false;
    bool installed = false;
    ParameterTestHolder* holder = nullptr;
    ParameterBank* bank = nullptr;
};

} // namespace palvo::parametertest
