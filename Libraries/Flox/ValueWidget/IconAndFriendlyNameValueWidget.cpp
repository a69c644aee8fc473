#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"

namespace flox
{

IconAndFriendlyNameValueWidget::IconAndFriendlyNameValueWidget() = default;

IconAndFriendlyNameValueWidget::~IconAndFriendlyNameValueWidget()
{
    // The cell lets go of the row before the row goes.
    widget.clearTarget (true);
    row.reset();
}

void IconAndFriendlyNameValueWidget::RowRelease::operator() (zek::Object* object) const
{
    object->setParent (nullptr);
    object->releaseReference();
}

void IconAndFriendlyNameValueWidget::initializeContent()
{
    widget.setLayoutFlags (true, true);
    updateTarget();
    WidgetBasedValueWidget::initializeContent();
}

void IconAndFriendlyNameValueWidget::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();
    replaceRow();
}

void IconAndFriendlyNameValueWidget::replaceRow()
{
    zek::Object* newRow = nullptr;

    if (auto* target = getTarget())
        newRow = MainColumnTableRowWidget::tableRowMaker.callOr (nullptr, *target, this);

    // The cell moves to the new row (or to none) before the old row is released.
    if (newRow != nullptr)
        widget.setTarget (newRow, true);
    else
        widget.clearTarget (true);

    row.reset (newRow);
    repaint();
}

//==============================================================================
IconAndFriendlyNameValueWidgetClass::IconAndFriendlyNameValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false })
{
}

} // namespace flox
