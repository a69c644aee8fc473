/*
 * Sets up the abstract base of a progress display. The constructor makes the widget the parent of
 * both variables, and the meta-class attaches the compiled-in description and declares the
 * variables read-only. No progress is computed here.
 */
#include "Flox/ValueWidget/ProgressionWidget.h"

#include "ProgressionWidget.flox.h"

namespace flox
{

ProgressionWidget::ProgressionWidget()
{
    progression.setParent (this);
    statusLabel.setParent (this);
}

ProgressionWidget::~ProgressionWidget() = default;

//==============================================================================
ProgressionWidgetClass::ProgressionWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(ProgressionStatistics)", true,
                    { { "floxSourceCode", ProgressionWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/ValueWidget/ProgressionWidget.flox\"" } },
                    { ZEK_VARIABLE (ProgressionWidget, progression, "Percentage", true),
                      ZEK_VARIABLE (ProgressionWidget, statusLabel, "WeakPointer(LabelStringWidget)", true) } })
{
}

} // namespace flox
