/*
 * Gives hierarchical selections a default widget under a class name of its own, adding no
 * behaviour to the HierarchicalSelectionEditor it inherits.
 */
#include "Flox/Editor/HierarchicalSelectionDefaultWidget.h"

namespace flox
{

HierarchicalSelectionDefaultWidget::HierarchicalSelectionDefaultWidget() = default;

HierarchicalSelectionDefaultWidget::~HierarchicalSelectionDefaultWidget() = default;

HierarchicalSelectionDefaultWidgetClass::HierarchicalSelectionDefaultWidgetClass()
    : CppClassOf ({ "HierarchicalSelectionEditor", false })
{
}

} // namespace flox
