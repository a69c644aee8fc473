#pragma once

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace flox
{

class Widget;

//==============================================================================
/*
    The state of a widget tree: what the user produced by working with it (whatever a widget keeps in
    its variable "state"), written into a State and read back into a tree of the same shape, without
    the tree's structure, captions or values.

    A widget's state is a variables State with the widget's class and version, holding, in declaration
    order and only among the variables declared beyond those of Widget:
      - "state" (a variable without flag): its object's variables, without class;
      - a widget variable: the child's state;
      - an owned pointer to a widget that holds one: that widget's state;
      - an owned vector of widgets: one unnamed entry per element, each the element's state.
    Everything else is left out. Widget::writeState, writeVariable, loadWidget and readVariable write
    and read it (each child through its own operations, so that a widget class may change how its own
    part is written); the functions below work on whole trees.

    Message thread only.
*/

/** The widget's state, defaults omitted, pruned: void when the tree holds no state at all. */
zek::StatePtr exportWidgetState (Widget& widget);

/** Reads a State made by exportWidgetState back into widget (errors go to context): a null State
    changes nothing and answers true. */
bool loadWidgetStateFromState (Widget& widget, zek::ExecutionContext& context, const zek::StatePtr& state);

/** Removes, in place and recursively, what carries no information: named entries that are void once
    pruned, map entries {key, value} whose value went, and owned pointers to nothing. Unnamed entries
    (a vector's elements, read back by position) stay, void, unless every entry of their node is
    void. A variables State left without entries becomes void. */
void pruneWidgetState (zek::State& state);

/** Whether variable index of a widget exported as an ordinary object (a widget description) is
    written: with defaults omitted, "bounds" only inside a "FixedLayout" (elsewhere a layout computes
    them); a weak pointer only when it has an address, except the target of a value widget. */
bool isWidgetVariableExported (Widget& widget, const zek::ObjectExporter& exporter, int index);

} // namespace flox
