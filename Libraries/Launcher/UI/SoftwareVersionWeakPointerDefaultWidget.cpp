#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"

#include "Zek/Atomic/Real.h"

namespace launcher
{

SoftwareVersionWeakPointerDefaultWidget::SoftwareVersionWeakPointerDefaultWidget()
{
    database.setParent (this);
}

SoftwareVersionWeakPointerDefaultWidget::~SoftwareVersionWeakPointerDefaultWidget()
{
    lookAgain.cancelPendingUpdate();
    databaseWatcher.detachAll();
}

void SoftwareVersionWeakPointerDefaultWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &database && &changedObject == &database)
    {
        databaseWatcher.detachAll();

        if (auto* versions = database.get())
            databaseWatcher.attach (*versions);

        if (isInitialized())
            refreshItems();
    }

    ComboBoxWeakPointerWidget::variableChanged (variable, changedObject);
}

void SoftwareVersionWeakPointerDefaultWidget::DatabaseWatcher::objectChanged (zek::Object&, zek::Object&)
{
    // A version added, removed or replaced (as a mirror update does): the pointer may resolve now.
    if (widget.isInitialized())
        widget.refreshItems();
}

void SoftwareVersionWeakPointerDefaultWidget::refreshItems()
{
    ComboBoxWeakPointerWidget::refreshItems();

    // Looked at once more per refresh that did not resolve, never from that look: a pointer whose
    // version is gone for good costs one look, not one at every turn of the loop.
    auto* pointer = getTypedTarget();

    if (! lookingAgain && pointer != nullptr && pointer->get() == nullptr && ! pointer->isAddressEmpty())
        lookAgain.triggerAsyncUpdate();
}

void SoftwareVersionWeakPointerDefaultWidget::LookAgain::handleAsyncUpdate()
{
    if (! widget.isInitialized())
        return;

    const juce::ScopedValueSetter<bool> once (widget.lookingAgain, true);
    widget.refreshItems();
}

void SoftwareVersionWeakPointerDefaultWidget::collectChoices (std::vector<Choice>& choices)
{
    auto* versions = database.get();

    if (versions == nullptr)
        return;

    for (auto* version : versions->getAllVersions())
        choices.push_back ({ version->toString(), version });
}

void SoftwareVersionWeakPointerDefaultWidget::initializeContent()
{
    ComboBoxWeakPointerWidget::initializeContent();

    auto& limit = layoutOptions.minWidth;

    if (auto* real = dynamic_cast<zek::Real*> (limit.getValue()))
        real->setValue (minimumWidth, zek::Notify::no);

    limit.enabled.setValue (true);
}

//==============================================================================
SoftwareVersionWeakPointerDefaultWidgetClass::SoftwareVersionWeakPointerDefaultWidgetClass()
    : CppClassOf ({ "ComboBoxWeakPointerWidget", false })
{
}

} // namespace launcher
