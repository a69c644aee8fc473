#pragma once

#include "Flox/Core/VectorLayout.h"

namespace flox
{

//==============================================================================
/** The layout whose children keep the bounds the user gave them: it places nothing itself, and a
    child's bounds are part of its description (see Widget::exportVariable). */
class FixedLayout : public VectorLayout
{
public:
    FixedLayout();
    ~FixedLayout() override;
};

/** The meta-class "FixedLayout": base "VectorLayout". */
class FixedLayoutClass : public zek::CppClassOf<FixedLayout, FixedLayoutClass>
{
public:
    FixedLayoutClass();
};

} // namespace flox
