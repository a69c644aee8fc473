/*
 * A button whose target is a menu: a click opens that menu as a popup, and the button's icon and
 * editability are taken from it. Editability is recomputed in one place, updateEnablement, reached
 * from initialisation, a new target, the menu's own enabled variable and enablementTrigger. The
 * popup ends in a callback that may run after the widget is gone, so the two share the alive flag.
 */
#include "Flox/ValueWidget/MenuDefaultWidget.h"

#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

MenuDefaultWidget::MenuDefaultWidget()
{
    enablementTrigger.setParent (this);
    style.set (new ImageButtonStyle(), false);
}

MenuDefaultWidget::~MenuDefaultWidget()
{
    // A popup still open calls back into a widget that is gone: it only finds the flag cleared.
    *alive = false;
    editabilityDeclarator.clearDependencies();
}

//==============================================================================
void MenuDefaultWidget::initializeContent()
{
    ButtonBasedValueWidget::initializeContent();
    setIconFromMenu();
    updateEnablement();
}

void MenuDefaultWidget::updateEnablement()
{
    // Cleared first, so that what a former target left behind does not add up with the new menu's.
    // Without a menu the button ends up not editable.
    editabilityDeclarator.clearDependencies();

    auto* menu = getTypedTarget();
    isEditable.setValue (menu != nullptr && menu->isEnabled (editabilityDeclarator));
}

void MenuDefaultWidget::setIconFromMenu()
{
    // With another kind of style, or without a menu, the style keeps the content it has.
    if (auto* imageStyle = dynamic_cast<ImageButtonStyle*> (style.get()))
        if (auto* menu = getTypedTarget())
            imageStyle->setContent (menu->getIconPath());
}

void MenuDefaultWidget::clicked()
{
    // A command chosen from the menu may rebuild the interface that holds this button.
    auto ownReference = zek::retainOwnerReference (this);
    auto enclosingReference = zek::retainOwnerReference (findParentWidget());

    auto* menu = getTypedTarget();

    if (menu == nullptr)
        return;

    // Set before the popup is shown, because the callback resets it.
    popupOpen = true;
    // A copy of the shared flag: the callback could not read the member once this is deleted.
    const auto stillAlive = alive;
    // Shared, so that copies of the callback hold one pair of references between them.
    auto references = std::make_shared<std::pair<zek::OwnerReference, zek::OwnerReference>> (std::move (ownReference),
                                                                                             std::move (enclosingReference));

    menu->showAsPopup (*this, false, [this, stillAlive, references]
    {
        if (*stillAlive)
        {
            popupOpen = false;
            // The mouse may have left the button while the popup was open, so its state is read
            // afresh.
            mouseOver.setValue (isMouseOver (true));
            repaint();
        }

        // The references go last: releasing them may delete this widget.
        zek::releaseOwnerReference (references->second);
        zek::releaseOwnerReference (references->first);
    });
}

void MenuDefaultWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &enablementTrigger)
        updateEnablement();

    ButtonBasedValueWidget::variableChanged (variable, changedObject);
}

//==============================================================================
void MenuDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* menu = getTypedTarget())
    {
        if (&changedObject == &menu->enabled)
        {
            updateEnablement();
            repaint();
        }
    }

    ButtonBasedValueWidget::objectChanged (viewed, changedObject);
}

void MenuDefaultWidget::updateTarget()
{
    // The attachable's own update is left out on purpose, but the observation follows the pointer.
    synchronizeTarget();
    // These steps read the target, so they follow its synchronisation.
    updateEnablement();
    setIconFromMenu();
    repaint();
}

void MenuDefaultWidget::editabilityChanged (bool)
{
    // The new value is ignored: the trigger leads through variableChanged to updateEnablement,
    // which asks the menu again.
    enablementTrigger.trig();
}

//==============================================================================
MenuDefaultWidgetClass::MenuDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectMenu)", false, {},
                    { ZEK_VARIABLE (MenuDefaultWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
