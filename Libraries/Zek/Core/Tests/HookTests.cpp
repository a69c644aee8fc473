#include "Zek/Core/Hook.h"

#include <gtest/gtest.h>

namespace zek::hooktest
{

int twice (int x)       { return 2 * x; }
int negated (int x)     { return -x; }

TEST (CoreHook, CallsTheInstalledFunctionAndLetsOnlyItsOwnerRemoveIt)
{
    Hook<int (int)> hook;
    EXPECT_EQ (hook.get(), nullptr);
    EXPECT_EQ (hook.callOr (7, 5), 7);      // nothing installed: the fallback

    hook.install (&twice);
    EXPECT_EQ (hook.callOr (7, 5), 10);

    // A module that goes removes only its own function: the one installed after it stays.
    hook.install (&negated);
    hook.remove (&twice);
    EXPECT_EQ (hook.callOr (7, 5), -5);

    hook.remove (&negated);
    EXPECT_EQ (hook.get(), nullptr);
    EXPECT_EQ (hook.callOr (7, 5), 7);
}

} // namespace zek::hooktest
