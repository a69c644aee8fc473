#pragma once

// The checks of a module library against a table of its classes: for each class its base, whether it
// is abstract, its attributes, and its own declared variables with their defaults, as declared and as
// a new instance holds them.

#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace flox::test
{

struct LibraryObjectDeleter
{
    void operator() (zek::Object* o) const   { delete o; }
};

/** An object made by a class of the table, deleted with its owner. */
using LibraryObjectPtr = std::unique_ptr<zek::Object, LibraryObjectDeleter>;

/** What gives a meta-class's instance, to compare with the class registered by name. */
using LibraryClassAccessor = zek::Class* (*)();

/** One declared variable of a class: its type expression, whether it is declared read-only, and its
    declared default as State text (null: none is required; the variable starts from the
    constructor's value, which a declaration may repeat). */
struct LibraryVariable
{
    const char* name;
    const char* type;
    bool readOnly = false;
    const char* declaredDefault = nullptr;
};

/** The UI library's sub-library of that name ("Menu", "Table", ...), or null when it is not loaded. */
inline zek::Library* findFloxSubLibrary (const juce::String& name)
{
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();
    return topLevel != nullptr ? topLevel->findLibraryByPath ("Flox/" + name) : nullptr;
}

/** The class expressions of the library's classes, in registration order. */
inline juce::StringArray registeredClassNames (const zek::Library& library)
{
    juce::StringArray names;

    for (int i = 0; i < library.getNumClasses(); ++i)
        names.add (library.getClassAt (i)->getClassExpressionText());

    return names;
}

/** A State text as the State writer gives it back, to compare texts whatever their spacing. */
inline juce::String normalisedStateText (const juce::String& text)
{
    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "expected");
    return state != nullptr ? state->toText() : "<does not parse: " + text + ">";
}

/** What a variable of the class holds once the text is loaded into it, as saved State text. */
inline juce::String textOnceLoaded (zek::Class& variableClass, const juce::String& text)
{
    LibraryObjectPtr fresh (variableClass.createObject());
    if (fresh == nullptr)
        return "<no " + variableClass.getClassExpressionText() + ">";

    zek::ToStringExecutionContext context;
    zek::ObjectImporter importer (context, zek::State::readFromText (context, text, "expected"), true);
    importer.importObject (*fresh);
    return zek::Object::exportState (*fresh, false, false)->toText();
}

/** Checks the declared variable of cls at index, and what a new instance (may be null) holds there. */
inline void expectDeclaredVariable (zek::Class& cls, zek::Object* instance, int index, const LibraryVariable& expected)
{
    SCOPED_TRACE (expected.name);
    auto* declaration = cls.getVariableDeclarationAt (index);
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getName(), expected.name);
    ASSERT_NE (declaration->getDeclaredClass(), nullptr);
    EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText(), expected.type);
    EXPECT_EQ (declaration->isReadOnly(), expected.readOnly);

    if (expected.declaredDefault != nullptr)
    {
        auto declared = declaration->getAttribute ("default");
        ASSERT_NE (declared, nullptr) << "no declared default";
        EXPECT_EQ (declared->toText(), normalisedStateText (expected.declaredDefault));
    }

    if (instance == nullptr)
        return;

    // By index: the class's own variables follow the inherited ones, and each is the one of its name.
    auto* variable = instance->getVariable (index);
    ASSERT_NE (variable, nullptr);
    EXPECT_EQ (instance->findVariable (expected.name), variable);

    if (expected.declaredDefault != nullptr)
    {
        EXPECT_EQ (zek::Object::exportState (*variable, false, false)->toText(),
                   textOnceLoaded (*declaration->getDeclaredClass(), expected.declaredDefault));
    }
}

/** Checks the registered class cls against its row: base class expression, abstractness, the
    attributes given (name, State text), and its own variables in order; a new instance (null for an
    abstract class) is left in instance for the caller's further checks. A fatal failure stops the
    check early: the caller stops on HasFatalFailure(). */
inline void expectLibraryClass (zek::Class& cls, const char* base, bool abstract,
                                const std::vector<std::pair<const char*, const char*>>& attributes,
                                const std::vector<LibraryVariable>& variables, LibraryObjectPtr& instance)
{
    auto* baseClass = cls.getBaseClass();
    ASSERT_NE (baseClass, nullptr);
    EXPECT_EQ (baseClass->getClassExpressionText(), base);
    EXPECT_EQ (cls.isAbstract(), abstract);

    for (auto& [name, text] : attributes)
    {
        auto state = cls.getAttribute (name);
        ASSERT_NE (state, nullptr) << name;
        EXPECT_EQ (state->toText(), normalisedStateText (text)) << name;
    }

    instance.reset (cls.createObject());
    EXPECT_EQ (instance == nullptr, abstract);
    if (instance != nullptr)
        EXPECT_EQ (instance->getClass(), &cls);

    const auto inherited = cls.getNumInheritedVariables();
    EXPECT_EQ (inherited, baseClass->getNumVariables());
    ASSERT_EQ (cls.getNumVariables() - inherited, (int) variables.size());

    for (size_t i = 0; i < variables.size(); ++i)
        expectDeclaredVariable (cls, instance.get(), inherited + (int) i, variables[i]);

    // Below the class's own variables, an index reaches the base's variable of that place.
    if (instance != nullptr && inherited > 0)
        EXPECT_EQ (instance->getVariable (0), instance->findVariable (baseClass->getVariableDeclarationAt (0)->getName()));
}

} // namespace flox::test
