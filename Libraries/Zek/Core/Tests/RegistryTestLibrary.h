#pragma once

// A small class library for the tests of class expressions, the class registry and libraries:
// shapes (an abstract base and two concrete classes), a converter between two of them, and two
// template families ("TestBox" with one parameter, "TestPairOf" with two).

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/TemplateGeneratedClass.h"

#include <atomic>

namespace zek::registrytest
{

class TestShape : public Object {};
class TestCircle : public TestShape {};
class TestSquare : public TestShape {};

class TestShapeClass : public CppClassOf<TestShape, TestShapeClass>
{
public:
    TestShapeClass() : CppClassOf ({ "Object", true }) {}
};

class TestCircleClass : public CppClassOf<TestCircle, TestCircleClass>
{
public:
    TestCircleClass() : CppClassOf ({ "TestShape" }) {}
};

/** Carries a number attribute, so that a parameter name can stand for a value that is not a class. */
class TestSquareClass : public CppClassOf<TestSquare, TestSquareClass>
{
public:
    TestSquareClass() : CppClassOf ({ "TestShape", false, { { "width", "3" } } }) {}
};

/** A converter from circles to squares: its class derives from a generated Converter class. */
class TestCircleToSquare : public ObjectConverter
{
public:
    bool convert (ExecutionContext&, Object&, Object&) override    { return true; }
};

class TestCircleToSquareClass : public CppClassOf<TestCircleToSquare, TestCircleToSquareClass>
{
public:
    TestCircleToSquareClass() : CppClassOf ({ "Converter({source=TestCircle, target=TestSquare})" }) {}
};

/** A described generator that counts the classes it makes. */
class CountingGenerator : public DescribedTemplateClassGenerator
{
public:
    using DescribedTemplateClassGenerator::DescribedTemplateClassGenerator;

    std::atomic<int> numCreated { 0 };

protected:
    std::unique_ptr<TemplateGeneratedClass> createClass() override
    {
        ++numCreated;
        return DescribedTemplateClassGenerator::createClass();
    }
};

inline std::unique_ptr<CountingGenerator> makeBoxGenerator()
{
    return std::make_unique<CountingGenerator> (std::vector<DescribedTemplateClassGenerator::ParameterSpec> { { "target", "TestShape" } },
                                                DescribedTemplateClass::Description { "Object", false, "Box of %1s" });
}

inline std::unique_ptr<CountingGenerator> makePairGenerator()
{
    return std::make_unique<CountingGenerator> (std::vector<DescribedTemplateClassGenerator::ParameterSpec> { { "key", "Object" }, { "value", "Object" } },
                                                DescribedTemplateClass::Description { "Object", true, "%2 per %1 %3 %" });
}

/** The library "RegistryTest". */
class RegistryTestLibrary : public Library
{
public:
    RegistryTestLibrary()
    {
        addClass<TestShapeClass> ("TestShape");
        addClass<TestCircleClass> ("TestCircle");
        addClass<TestSquareClass> ("TestSquare");
        addClass<TestCircleToSquareClass> ("TestCircleToSquare");
        boxGenerator = static_cast<CountingGenerator*> (addClassGenerator ("TestBox", makeBoxGenerator()));
        addClassGenerator ("TestPairOf", makePairGenerator());
    }

    juce::String getLibraryName() const override    { return "RegistryTest"; }

    CountingGenerator* boxGenerator = nullptr;
};

/** Starts the object model with the test library for its lifetime and stops it afterwards. */
class ScopedRegistryTestModel
{
public:
    ScopedRegistryTestModel()
    {
        auto& topLevel = initializeObjectModel();
        auto library = std::make_unique<RegistryTestLibrary>();
        testLibrary = library.get();
        topLevel.addLibrary (std::move (library));
    }

    ~ScopedRegistryTestModel()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("RegistryTest");
        }

        shutdownObjectModel();
    }

    ClassRegistry& registry()                   { return *ClassRegistry::getInstance(); }
    RegistryTestLibrary& library()              { return *testLibrary; }

    Class* find (const juce::String& text)
    {
        juce::String error;
        auto* cls = registry().findClass (text, error);
        lastError = error;
        return cls;
    }

    juce::String lastError;

private:
    RegistryTestLibrary* testLibrary = nullptr;
};

} // namespace zek::registrytest
