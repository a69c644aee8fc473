#pragma once

// The check that the look-and-feel picks, for a value, the default widget of the value's class, for
// the tests of the value widgets that the look-and-feel finds by class.

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace flox::test
{

/** Expects the default widget made for each target to be of the class named beside it and attached
    to that target. The widgets made are referenced and kept in held (release them with
    releaseValueWidgets). */
inline void expectDefaultWidgetClasses (std::vector<zek::Object*>& held,
                                        std::initializer_list<std::pair<zek::Object*, const char*>> byClass)
{
    for (auto [target, widgetClass] : byClass)
    {
        auto* found = createDefaultValueWidget (target, nullptr);
        EXPECT_NE (found, nullptr) << widgetClass;

        if (found == nullptr)
            continue;

        found->addReference();
        held.push_back (found);
        EXPECT_EQ (found->getClass(), zek::findClass (widgetClass)) << widgetClass;
        EXPECT_EQ (found->getTarget(), target) << widgetClass;
    }
}

} // namespace flox::test
