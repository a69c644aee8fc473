#include "Flox/Layout/FixedLayout.h"

namespace flox
{

FixedLayout::FixedLayout() = default;

FixedLayout::~FixedLayout() = default;

FixedLayoutClass::FixedLayoutClass()
    : CppClassOf ({ "VectorLayout", false })
{
}

} // namespace flox
