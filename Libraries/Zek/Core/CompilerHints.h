#pragma once

/** Keeps a function out of line: for the rare path of a hot caller (a cache miss), whose code would
    otherwise crowd the path taken nearly every time, or make it save registers it does not use. */
#if defined (_MSC_VER)
 #define ZEK_NOINLINE __declspec (noinline)
#else
 #define ZEK_NOINLINE __attribute__ ((noinline))
#endif
