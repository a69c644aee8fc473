#pragma once

/** The path of this build that CMake gave the program being compiled under name (its source tree,
    a program or module built beside it); null for a name it was not given. Each such name is also a
    macro of the program's sources that calls this (zek_build_paths in cmake/ZekModule.cmake): the
    paths stay out of the compile commands, so that a fresh checkout elsewhere compiles every other
    unit the same and a compiler cache serves it. */
extern "C" const char* zekBuildPath (const char* name) noexcept;
