#pragma once

// Makes the file system check permissions for the calling thread, also when the tests run as the
// superuser (as they do in CI): a test of a read-only file or folder then means the same for root as
// for anyone else, instead of having nothing to check.

#include <juce_core/juce_core.h>

#include <cstring>

#if JUCE_LINUX
 #include <linux/capability.h>
 #include <sys/syscall.h>
#endif

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace zek::test
{

/**
    For its lifetime, the calling thread loses the capabilities that let the superuser write and
    search where permissions forbid it (on Linux, capabilities belong to each thread, so other
    threads are not affected); the destructor gives them back. isEnforced() tells whether permissions
    now hold for this thread: always for other users, and for root when the capabilities could be
    dropped.
*/
class ScopedPermissionChecks
{
public:
    ScopedPermissionChecks()
    {
       #if JUCE_LINUX
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;

        if (::syscall (SYS_capget, &header, saved) != 0)
            return;

        __user_cap_data_struct reduced[2];
        std::memcpy (reduced, saved, sizeof (reduced));
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = ::syscall (SYS_capset, &header, reduced) == 0;
       #endif
    }

    ~ScopedPermissionChecks()
    {
       #if JUCE_LINUX
        if (dropped)
            ::syscall (SYS_capset, &header, saved);
       #endif
    }

    bool isEnforced() const noexcept
    {
       #if JUCE_WINDOWS
        return true;
       #else
        return ::geteuid() != 0 || dropped;
       #endif
    }

private:
    bool dropped = false;
   #if JUCE_LINUX
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
   #endif

    JUCE_DECLARE_NON_COPYABLE (ScopedPermissionChecks)
};

} // namespace zek::test
