/*
 * Fires a trigger target by cloning it, firing the clone and assigning that clone to the target
 * with a description of the change.
 */
#include "Flox/Core/TriggerValueWidget.h"

namespace flox
{

bool TriggerValueWidget::hasTargetClass (zek::Class* cls)
{
    return cls != nullptr && cls == zek::TriggerClass::getInstance();
}

bool TriggerValueWidget::hasTarget()
{
    return isTriggerObject (getTarget());
}

void TriggerValueWidget::trigTarget()
{
    if (! hasTarget())
        return;

    auto* target = getTarget();
    const auto keepWidget = zek::retainOwnerReference (this);
    const auto keepTarget = zek::retainOwnerReference (target);

    auto* fired = target->clone (nullptr);

    if (fired == nullptr)
        return;

    // Keeps the clone alive through the assignment. The release at the end balances it, also when
    // the cast fails, so an early return in between would leak the clone.
    fired->addReference();

    if (auto* trigger = dynamic_cast<zek::Trigger*> (fired))
    {
        trigger->trig();

        const auto* owner = target->getParent();
        const auto description = owner != nullptr ? getTargetName (false) + " " + owner->getName()
                                                  : "Trig " + getTargetName (false);
        assignToTarget (*trigger, description, nullptr);
    }

    fired->releaseReference (true);
}

} // namespace flox
