#pragma once

#include "Flox/Layout/CollapsibleLayout.h"

namespace flox
{

//==============================================================================
/** A collapsible panel whose body shows only while it is expanded, at its size for the space under
    the header. Its default size is the header's (the body is not counted). */
class ExpandableLayout : public CollapsibleLayout
{
public:
    ExpandableLayout();

    /** The body is visible exactly when expanded. */
    void showExpandableWidget (Widget& widget, bool expanded) override;
    /** The body's size for the space; height 0 when collapsed. */
    void computeExpandableWidgetSize (Widget& widget, bool expanded, int availableWidth, int availableHeight,
                                      int& width, int& height) override;
    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "ExpandableLayout": base "CollapsibleLayout". */
class ExpandableLayoutClass : public zek::CppClassOf<ExpandableLayout, ExpandableLayoutClass>
{
public:
    ExpandableLayoutClass() : CppClassOf ({ "CollapsibleLayout", false }) {}
};

} // namespace flox
