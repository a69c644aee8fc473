/*
 * Connects the designed preset editor to its selector: the save button's click goes to savePreset,
 * and changes of the selection or modified flag go to updateSaveButton. Building the content and
 * changing the target both run the base's step first, then have the selector declare its
 * dependencies again.
 */
#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"

#include "Flox/Core/StackLayout.h"
#include "Flox/Utilities/Button.h"
#include "Flox/ValueWidget/PresetSelectorComboBoxWidget.h"

#include "PresetSelectorDefaultWidget.flox.h"

namespace flox
{

PresetSelectorDefaultWidget::PresetSelectorDefaultWidget() = default;
PresetSelectorDefaultWidget::~PresetSelectorDefaultWidget() = default;

void PresetSelectorDefaultWidget::buttonClicked (Button& button)
{
    // The identifier decides, not the button's address, so the check still holds after the content
    // has been rebuilt with a new button.
    if (button.identifier.getValue() != saveButtonIdentifier)
        return;

    if (auto* selector = getTypedTarget())
        selector->savePreset();
}

bool PresetSelectorDefaultWidget::hasTarget()
{
    return getTypedTarget() != nullptr;
}

void PresetSelectorDefaultWidget::initializeContent()
{
    DesignedValueWidget::initializeContent();

    if (auto* selector = getTypedTarget())
        selector->refreshDependencies();

    // Needs the content built above, since the button is looked up in the widget tree.
    updateSaveButton();
}

void PresetSelectorDefaultWidget::updateTarget()
{
    DesignedValueWidget::updateTarget();

    if (auto* selector = getTypedTarget())
        selector->refreshDependencies();
}

void PresetSelectorDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Uses the drop-down's own test, so the button and the displayed preset name react to the same
    // changes.
    if (auto* selector = getTypedTarget())
        if (PresetSelectorComboBoxWidget::isPresetDependency (*selector, changedObject))
            updateSaveButton();

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

void PresetSelectorDefaultWidget::updateSaveButton()
{
    if (getTypedTarget() == nullptr)
        return;

    // Looked up afresh on each call, so no pointer to a button from an earlier build is kept.
    auto* save = dynamic_cast<Button*> (findChildByIdentifier (saveButtonIdentifier, true, 20));

    if (save == nullptr)
        return;

    save->isEditable.setValue (true);

    // Climbs from the button to the closest enclosing stack and stops there; stacks further out
    // are not laid out by this call. Without such a stack only the editable flag is set.
    for (auto* parent = save->getParent(); parent != nullptr; parent = parent->getParent())
    {
        if (auto* stack = dynamic_cast<StackLayout*> (parent))
        {
            stack->layoutWidgets();
            break;
        }
    }
}

//==============================================================================
PresetSelectorDefaultWidgetClass::PresetSelectorDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(PresetSelector)", false,
                    { { "floxSourceCode", PresetSelectorDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/ValueWidget/PresetSelectorDefaultWidget.flox\"" } } })
{
}

} // namespace flox
