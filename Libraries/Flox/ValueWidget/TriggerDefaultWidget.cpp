/*
 * A click fires the target, and every firing returns as a change notification through
 * targetChanged, which lights the button unless the widget is in a silent update. Two scope guards
 * keep the flash for firings from elsewhere: the silent state in clicked and the Retargeting
 * object in updateTarget. The paint method then combines mouse state, lit state and editability
 * into what the style draws.
 */
#include "Flox/ValueWidget/TriggerDefaultWidget.h"

#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

TriggerDefaultWidget::TriggerDefaultWidget()
    : TriggerDefaultWidget (nullptr)
{
}

TriggerDefaultWidget::TriggerDefaultWidget (zek::Object* trigger)
{
    style.set (new ImageButtonStyle(), false);

    if (trigger != nullptr)
        setTarget (trigger, true);
}

TriggerDefaultWidget::~TriggerDefaultWidget() = default;

void TriggerDefaultWidget::initializeContent()
{
    ButtonBasedValueWidget::initializeContent();

    if (auto* imageStyle = dynamic_cast<ImageButtonStyle*> (style.get()))
        if (imageStyle->overlay.getValue().isEmpty() && hasTarget())
            imageStyle->setContent (getClassIconPath (getTarget()->getClass(), 0));
}

void TriggerDefaultWidget::clicked()
{
    if (! isTargetEditable())
        return;

    // The firing comes back as a change of the target: this widget's own does not light it.
    const zek::ScopedLoadingState silent (*this);
    trigTarget();
}

void TriggerDefaultWidget::targetChanged()
{
    ButtonBasedValueWidget::targetChanged();

    if (! isInSilentUpdate())
        flash.flash();
}

void TriggerDefaultWidget::updateTarget()
{
    {
        // The guard has to cover the base update, which may report the new target as a change; the
        // inner block ends it before the repaint.
        const ChangeFlash::Retargeting noFlash (flash);
        ButtonBasedValueWidget::updateTarget();
    }

    repaint();
}

void TriggerDefaultWidget::paint (juce::Graphics& g)
{
    TriggerValueWidget::paint (g);

    auto* s = style.get();

    if (s == nullptr)
        return;

    auto* target = getTarget();
    const bool mayFire = target == nullptr || target->isEditable();
    // For a target that is not editable, hover and down are passed as false and disabled as true,
    // but a firing from elsewhere still draws pressed because isLit() stands outside the mayFire
    // test.
    s->paint (g, mouseOver.getValue() && mayFire, (down.getValue() && mayFire) || flash.isLit(), ! mayFire);
}

//==============================================================================
TriggerDefaultWidgetClass::TriggerDefaultWidgetClass()
    : CppClassOf ({ "TriggerValueWidget", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (TriggerDefaultWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
