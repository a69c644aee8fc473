#include "Flox/Layout/TabBarButtonMenu.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Layout/CloseTabBarButtonCommand.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/TabbedLayout.h"

namespace flox
{

TabBarButtonMenu::TabBarButtonMenu()
{
    extraMenu.setParent (this);
}

TabBarButtonMenu::TabBarButtonMenu (TabBarButton* button)
    : Menu<TabBarButton> (button)
{
    extraMenu.setParent (this);

    if (button != nullptr)
        extraMenu.set (button->createExtraMenu(), false);
}

TabBarButtonMenu::~TabBarButtonMenu() = default;

void TabBarButtonMenu::fill (ObjectMenuBuilder& builder)
{
    if (auto* extra = extraMenu.get())
        builder.addMenu (extra);

    auto* button = getTypedTarget();
    auto* layout = button != nullptr ? button->getTabbedLayout() : nullptr;

    if (button == nullptr || layout == nullptr || button->getWidget() == nullptr)
        return;

    builder.addSeparator();

    // A file edition may leave for a window of its own (a secret entry).
    if (button->getWidget()->getClassName() == "FileEditionLayout")
        builder.addCommand (TabBarButton::popOutCommandMaker.callOr (nullptr, *button->getWidget()));

    // Where tabs may not be closed, only the reveal keys show the close entries.
    const bool hidden = ! layout->tabsCloseable.getValue();
    builder.addCommand (new CloseTabBarButtonCommand (button), false, hidden);

    if (layout->getNumWidgets() > 1)
        builder.addCommand (new CloseAllButThisTabBarButtonCommand (button), false, hidden);
}

TabBarButtonMenuClass::TabBarButtonMenuClass()
    : CppClassOf ({ "Menu(TabBarButton)", false })
{
}

} // namespace flox
