#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"

#include "Flox/Utilities/Button.h"

#include "PresetSelectorDefaultWidget.flox.h"

namespace flox
{

PresetSelectorDefaultWidget::PresetSelectorDefaultWidget() = default;
PresetSelectorDefaultWidget::~PresetSelectorDefaultWidget() = default;

void PresetSelectorDefaultWidget::buttonClicked (Button& button)
{
    if (button.identifier.getValue() != saveButtonIdentifier)
        return;

    if (auto* selector = getTypedTarget())
        selector->savePreset();
}

//==============================================================================
PresetSelectorDefaultWidgetClass::PresetSelectorDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(PresetSelector)", false,
                    { { "floxSourceCode", PresetSelectorDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/ValueWidget/PresetSelectorDefaultWidget.flox\"" } } })
{
}

} // namespace flox
