#pragma once

#include "Flox/Core/VectorLayout.h"

namespace flox
{

//==============================================================================
/** The layout whose children keep the bounds the user gave them: it places nothing itself, and a
    child's bounds are part of its description (see Widget::exportVariable). Its component lets
    mouse clicks through to its children and takes none itself. */
class FixedLayout : public VectorLayout
{
public:
    FixedLayout();
    ~FixedLayout() override;

    /** Adds the component of every listed widget that is not here yet; removes and places none. */
    void updateChildComponents() override;
};

/** The meta-class "FixedLayout": base "VectorLayout". */
class FixedLayoutClass : public zek::CppClassOf<FixedLayout, FixedLayoutClass>
{
public:
    FixedLayoutClass();
};

} // namespace flox
