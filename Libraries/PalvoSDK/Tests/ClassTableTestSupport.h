#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Object.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace palvo::test
{

/** A variable a class declares: its name and the name of its declared class. */
using DeclaredVariable = std::pair<const char*, const char*>;

/** Checks that cls declares exactly ownVariables after those it inherits, in that order and of those
    classes, and that created (an instance of cls, or null for an abstract class) holds each of them as
    a child variable of its declared class. */
inline void expectOwnVariables (zek::Class& cls, zek::Object* created, const std::vector<DeclaredVariable>& ownVariables)
{
    ASSERT_EQ (cls.getNumVariables() - cls.getNumInheritedVariables(), (int) ownVariables.size());

    for (size_t v = 0; v < ownVariables.size(); ++v)
    {
        auto* declaration = cls.getVariableDeclarationAt (cls.getNumInheritedVariables() + (int) v);
        EXPECT_EQ (declaration->getName(), ownVariables[v].first);
        EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (ownVariables[v].second)) << ownVariables[v].first;

        if (created != nullptr)
        {
            auto* variable = created->findVariable (ownVariables[v].first);
            ASSERT_NE (variable, nullptr) << ownVariables[v].first;
            EXPECT_EQ (variable->getParent(), created);
            EXPECT_EQ (variable->getClass(), declaration->getDeclaredClass()) << ownVariables[v].first;
        }
    }
}

} // namespace palvo::test
