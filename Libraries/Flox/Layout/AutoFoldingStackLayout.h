#pragma once

#include "Flox/Core/StackLayout.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    A stack that folds away the children that do not fit: before placing them it walks the list
    adding up each child's length along the axis plus the margin, and hides every child whose length
    would take the sum past the stack's length, except the first, which always stays. Since folded
    children still count in the sum, once one child folds, all later ones do too.

    Variables: forceEvenWidgetSizeDistribution (Boolean, false): every child is made to stretch along
    the axis, so that all get the same length (the stretch options are only ever set here, never
    cleared); fixedMinimumWidgetSize (PositiveInteger, 0): the length counted for every child when
    deciding what fits, 0 meaning each child's own default length.

    Message thread only.
*/
class AutoFoldingStackLayout : public StackLayout
{
public:
    explicit AutoFoldingStackLayout (int orientation = vertical, int margin = 2);
    ~AutoFoldingStackLayout() override;

    /** Folds the children that do not fit, then places the others as a stack does. */
    void layoutWidgets() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean forceEvenWidgetSizeDistribution;
    zek::PositiveInteger fixedMinimumWidgetSize;

private:
    void foldChildren();
};

/** The meta-class "AutoFoldingStackLayout": base "StackLayout", friendly name "Auto Folding Stack Layout". */
class AutoFoldingStackLayoutClass : public zek::CppClassOf<AutoFoldingStackLayout, AutoFoldingStackLayoutClass>
{
public:
    AutoFoldingStackLayoutClass();
};

} // namespace flox
