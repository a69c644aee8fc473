#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A vector layout that flows its children down a column (orientation vertical) or along a row
    (horizontal), each at its default length with margin pixels before and after it, and starts a
    new column (row) columnSize pixels further when the next child does not fit the layout's length.
    The first child always stays in the first column, however long. Every child is columnSize
    minus margin wide across the flow.

    Variables: orientation (Orientation, vertical), margin (PositiveInteger, 2), columnSize
    (PositiveInteger, 300). Message thread only.
*/
class MultiColumnListLayout : public VectorLayout
{
public:
    enum : int { vertical = zek::Orientation::vertical, horizontal = zek::Orientation::horizontal };

    MultiColumnListLayout();
    ~MultiColumnListLayout() override;

    bool isVertical() const noexcept    { return orientation.getValue() != horizontal; }
    /** margin and columnSize in pixels, held to sizes a component can have. */
    int getMarginPixels() const noexcept;
    int getColumnSizePixels() const noexcept;

    //==============================================================================
    void layoutWidgets() override;
    /** Two columns across the flow; along it, half the children's current lengths with their
        margins, at least 200. */
    void computeDefaultSize (int& width, int& height) override;
    /** A child's new default length moves the children after it: placed again. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void initializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Orientation orientation;
    zek::PositiveInteger margin { 2 };
    zek::PositiveInteger columnSize { 300 };
};

/** The meta-class "MultiColumnListLayout": base "VectorLayout". */
class MultiColumnListLayoutClass : public zek::CppClassOf<MultiColumnListLayout, MultiColumnListLayoutClass>
{
public:
    MultiColumnListLayoutClass();
};

} // namespace flox
