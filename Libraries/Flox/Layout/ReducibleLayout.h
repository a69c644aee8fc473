#pragma once

#include "Flox/Layout/CollapsibleLayout.h"

namespace flox
{

//==============================================================================
/**
    A collapsible panel whose body always shows: reducedSize pixels high while collapsed, and
    expandedSize high while expanded (all the space under the header, at the body's own height, when
    expandedSize is 0). Variables after those of CollapsibleLayout: expandedSize (PositiveInteger,
    600) and reducedSize (PositiveInteger, 40). Its default size is the header's width by the body's
    height as above (the header's height when expanded with expandedSize 0).
*/
class ReducibleLayout : public CollapsibleLayout
{
public:
    ReducibleLayout();

    zek::PositiveInteger expandedSize;
    zek::PositiveInteger reducedSize;

    /** Nothing: the body stays visible. */
    void showExpandableWidget (Widget& widget, bool expanded) override;
    void computeExpandableWidgetSize (Widget& widget, bool expanded, int availableWidth, int availableHeight,
                                      int& width, int& height) override;
    void computeDefaultSize (int& width, int& height) override;
    /** The sizes announce a default-size change and lay the panel out again. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "ReducibleLayout": base "CollapsibleLayout"; expandedSize, reducedSize. */
class ReducibleLayoutClass : public zek::CppClassOf<ReducibleLayout, ReducibleLayoutClass>
{
public:
    ReducibleLayoutClass();
};

} // namespace flox
