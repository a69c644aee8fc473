#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"

#include "Zek/Atomic/Real.h"

namespace launcher
{

SoftwareVersionWeakPointerDefaultWidget::SoftwareVersionWeakPointerDefaultWidget()
{
    database.setParent (this);
}

SoftwareVersionWeakPointerDefaultWidget::~SoftwareVersionWeakPointerDefaultWidget() = default;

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
