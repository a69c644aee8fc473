#pragma once

#include "Flox/Editor/HierarchicalSelectionEditor.h"

namespace flox
{

//==============================================================================
/** The default widget of hierarchical selections: the HierarchicalSelectionEditor as it stands. */
class HierarchicalSelectionDefaultWidget : public HierarchicalSelectionEditor
{
public:
    HierarchicalSelectionDefaultWidget();
    ~HierarchicalSelectionDefaultWidget() override;
};

/** The meta-class "HierarchicalSelectionDefaultWidget": base "HierarchicalSelectionEditor", concrete. */
class HierarchicalSelectionDefaultWidgetClass
    : public zek::CppClassOf<HierarchicalSelectionDefaultWidget, HierarchicalSelectionDefaultWidgetClass>
{
public:
    HierarchicalSelectionDefaultWidgetClass();
};

} // namespace flox
