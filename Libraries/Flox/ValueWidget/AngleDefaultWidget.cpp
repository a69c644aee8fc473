/*
 * Edits one angle through two fields that share it as their target. fillStack adds degrees first
 * and turns second, and placeFields relies on that order when it fetches them by index. The stack
 * lays out its children itself, so resized and childDefaultSizeChangedCallback let the base act
 * first and then call placeFields to overrule it.
 */
#include "Flox/ValueWidget/AngleDefaultWidget.h"

#include "Flox/ValueWidget/AngleDegreeWidget.h"
#include "Flox/ValueWidget/AngleTurnWidget.h"

namespace flox
{

AngleDefaultWidget::AngleDefaultWidget() = default;

AngleDefaultWidget::AngleDefaultWidget (zek::Angle* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

AngleDefaultWidget::~AngleDefaultWidget() = default;

void AngleDefaultWidget::fillStack (zek::Angle& target)
{
    addToStack (new AngleDegreeWidget (&target));
    addToStack (new AngleTurnWidget (&target));
}

void AngleDefaultWidget::resized()
{
    StackBasedValueWidget::resized();
    placeFields();
}

void AngleDefaultWidget::childDefaultSizeChangedCallback (Widget& child)
{
    StackBasedValueWidget::childDefaultSizeChangedCallback (child);
    placeFields();
}

void AngleDefaultWidget::placeFields()
{
    // The stack can hold fewer than two widgets, for instance when there is no angle to edit.
    if (widget.getNumWidgets() < 2)
        return;

    auto* degrees = widget.getWidget (0);
    auto* turns = widget.getWidget (1);

    if (degrees == nullptr || turns == nullptr)
        return;

    const auto width = getWidth();
    const auto height = getHeight();
    const bool showTurns = width > narrowestWidthWithoutTurns;

    // Showing or hiding a child makes the stack place its children by its own rules: the cells
    // are given after that.
    if (turns->isShown() != showTurns)
        turns->setVisible (showTurns);

    if (! showTurns)
    {
        degrees->setBounds (0, 0, width, height);
        return;
    }

    // At width 100 the degrees take pixels 0 to 68, pixel 69 stays free and the turns take 70 to
    // 99.
    degrees->setBounds (0, 0, width - turnsFieldWidth - 1, height);
    turns->setBounds (width - turnsFieldWidth, 0, turnsFieldWidth, height);
}

} // namespace flox
