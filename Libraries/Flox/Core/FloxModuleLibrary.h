#pragma once

#include "Zek/Core/Library.h"

/** Declares className, the library of the user-interface module called name ("Editor"): a
    zek::Library whose constructor (written in the module) registers the module's classes and whose
    destructor removes them; getLibraryName() is name. The library "Flox" adds it as one of its
    sub-libraries. Write it at namespace scope, in the module's library header. */
#define FLOX_DECLARE_MODULE_LIBRARY(className, name)                                    \
    class className : public zek::Library                                               \
    {                                                                                   \
    public:                                                                             \
        className();                                                                    \
        ~className() override;                                                          \
                                                                                        \
        juce::String getLibraryName() const override    { return name; }               \
    }
