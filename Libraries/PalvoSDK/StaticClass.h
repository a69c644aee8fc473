#pragma once

#include "Zek/Core/Class.h"

/** Defines Name::getStaticClass(): the registered meta-class Name##Class, null while its library is
    not built. Each reflected SDK class declares `static zek::Class* getStaticClass() noexcept;`. */
#define PALVO_DEFINE_STATIC_CLASS(Name) \
    zek::Class* Name::getStaticClass() noexcept     { return Name##Class::getInstance(); }
