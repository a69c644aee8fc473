#pragma once

#include "Flox/Core/VectorLayout.h"

namespace flox
{

//==============================================================================
/** The layout whose children keep the bounds the user gave them: it places nothing itself, and a
    child's bounds are part of its description (see Widget::exportVariable). Its component lets
    mouse clicks through to its children and takes none itself. Like every vector layout it adds the
    components of the widgets listed and takes out those of widgets that left the list (a widget
    held elsewhere must not stay on screen once removed). */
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
