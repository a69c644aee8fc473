#pragma once

#include <atomic>

namespace zek
{

template <class Signature>
class Hook;

//==============================================================================
/**
    A function that a later module lends to an earlier one. A module may neither include a later
    module's headers nor find its classes by name; where it needs one of them (a class, a maker, a
    reader), it declares a hook, and the later module's library installs its function when the
    library is built and removes it when the library goes.

    Install and remove on the thread that starts and stops the object model; call from any thread.
    A hook holds a plain function pointer, swapped atomically, and owns nothing. Hooks are
    constant-initialised, so a hook at namespace scope may be installed from any static constructor.
*/
template <class Result, class... Args>
class Hook<Result (Args...)>
{
public:
    using Function = Result (*) (Args...);

    constexpr Hook() noexcept = default;
    Hook (const Hook&) = delete;
    Hook& operator= (const Hook&) = delete;

    /** Installs function, replacing any other. */
    void install (Function function) noexcept       { installed.store (function); }

    /** Removes function when it is the one installed; another module's function stays. */
    void remove (Function function) noexcept        { installed.compare_exchange_strong (function, nullptr); }

    /** The installed function, or null. */
    Function get() const noexcept                   { return installed.load(); }

    /** The installed function's result for args, or fallback when none is installed. */
    Result callOr (Result fallback, Args... args) const
    {
        if (auto function = get())
            return function (args...);

        return fallback;
    }

private:
    std::atomic<Function> installed { nullptr };
};

//==============================================================================
/**
    Puts a stand-in into a hook for the lifetime of the scope (a test's fake of a later module),
    then puts back the function that was installed before it, so that the library that lent the hook
    keeps lending it. When something else replaced the stand-in meanwhile, that stays. Install and end
    it on the thread that starts and stops the object model.
*/
template <class Signature>
class ScopedHookReplacement
{
public:
    using Function = typename Hook<Signature>::Function;

    ScopedHookReplacement (Hook<Signature>& hookToReplace, Function standIn) noexcept
        : hook (hookToReplace), replacement (standIn), previous (hookToReplace.get())
    {
        hook.install (replacement);
    }

    ~ScopedHookReplacement()
    {
        if (hook.get() == replacement)
            hook.install (previous);
    }

    ScopedHookReplacement (const ScopedHookReplacement&) = delete;
    ScopedHookReplacement& operator= (const ScopedHookReplacement&) = delete;

private:
    Hook<Signature>& hook;
    Function replacement, previous;
};

} // namespace zek
