/*
 * Makes a vector layout whose own surface ignores clicks while its children get them.
 */
#include "Flox/Layout/FixedLayout.h"

namespace flox
{

FixedLayout::FixedLayout()
{
    setInterceptsMouseClicks (false, true);
}

FixedLayout::~FixedLayout() = default;

FixedLayoutClass::FixedLayoutClass()
    : CppClassOf ({ "VectorLayout", false })
{
}

} // namespace flox
