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
    if (isTargetEditable())
        trigTarget();
}

//==============================================================================
TriggerDefaultWidgetClass::TriggerDefaultWidgetClass()
    : CppClassOf ({ "TriggerValueWidget", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (TriggerDefaultWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
