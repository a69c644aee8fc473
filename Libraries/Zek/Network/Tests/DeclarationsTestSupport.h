#pragma once

// A table check of compiled class declarations: each class as the registry resolves it, with its
// base, its abstractness, what createObject makes of it and its variables by index, inherited
// ones first.

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace zek::declarationstest
{

/** One class of the table: name, base class expression, abstract, every variable (name, class). */
struct ExpectedClass
{
    const char* name;
    const char* base;
    bool abstract;
    std::vector<std::pair<const char*, const char*>> variables;
};

struct ObjectDeleter
{
    void operator() (Object* o) const   { delete o; }
};

/** Checks one row; a creatable class is also instantiated and its variables reached by index. */
inline void expectDeclaration (const ExpectedClass& expected)
{
    SCOPED_TRACE (expected.name);

    auto* cls = findClass (expected.name);
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getClassExpressionText(), juce::String (expected.name));

    auto* base = cls->getBaseClass();
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->getClassExpressionText(), juce::String (expected.base));
    EXPECT_EQ (cls->getDeclaredBaseClass(), base);
    EXPECT_TRUE (cls->inheritsFrom (base));
    EXPECT_EQ (cls->isAbstract(), expected.abstract);

    ASSERT_EQ (cls->getNumVariables(), (int) expected.variables.size());
    EXPECT_EQ (cls->getNumInheritedVariables(), base->getNumVariables());

    for (int i = 0; i < cls->getNumVariables(); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (i);
        ASSERT_NE (declaration, nullptr) << i;
        EXPECT_EQ (declaration->getName(), juce::String (expected.variables[(size_t) i].first)) << i;
        ASSERT_NE (declaration->getDeclaredClass(), nullptr) << declaration->getName();
        EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText(),
                   juce::String (expected.variables[(size_t) i].second)) << declaration->getName();
    }

    std::unique_ptr<Object, ObjectDeleter> object (cls->createObject());

    if (expected.abstract)
    {
        EXPECT_EQ (object, nullptr);
        return;
    }

    ASSERT_NE (object, nullptr);
    EXPECT_EQ (object->getClass(), cls);
    ASSERT_EQ (object->getNumVariables(), (int) expected.variables.size());

    for (int i = 0; i < object->getNumVariables(); ++i)
    {
        auto* variable = object->getVariable (i);
        ASSERT_NE (variable, nullptr) << i;
        EXPECT_EQ (variable->getParent(), object.get()) << expected.variables[(size_t) i].first;
        EXPECT_EQ (object->findVariable (expected.variables[(size_t) i].first), variable);

        // Each variable is a distinct member: two indexes reaching one object would alias values.
        for (int j = 0; j < i; ++j)
            EXPECT_NE (object->getVariable (j), variable) << i << " and " << j;

        auto* declared = cls->getVariableDeclarationAt (i)->getDeclaredClass();
        auto* actual = variable->getClass();
        ASSERT_NE (actual, nullptr) << expected.variables[(size_t) i].first;
        EXPECT_TRUE (actual->inheritsFrom (declared))
            << expected.variables[(size_t) i].first << " is a " << actual->getClassExpressionText();
    }
}

} // namespace zek::declarationstest
