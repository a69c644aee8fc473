/*
 * Shows a live widget inside a popup menu item. addToMenu wraps the entry in an OwningMenuEntry,
 * which the popup owns and which holds a reference on the entry while showing it. Within the
 * entry, content holds the widget and shownComponent remembers which component was added as a
 * child; attachContent and detachContent keep the two in step. The ideal size is passed up from
 * the widget to the popup, and the size finally given is passed back down.
 */
#include "Flox/Menu/MenuCustomWidget.h"

#include "Flox/Core/LayoutOptions.h"

namespace flox
{

namespace
{
    /** The popup's entry: holds a reference on the reflected entry and shows it as its only child. */
    class OwningMenuEntry : public juce::PopupMenu::CustomComponent
    {
    public:
        explicit OwningMenuEntry (MenuCustomWidget& shown) : CustomComponent (true), entry (shown)
        {
            entry.addReference();
            addAndMakeVisible (entry);
        }

        ~OwningMenuEntry() override
        {
            // The child is taken out before the reference is released, because the release may be
            // the last one and end the entry.
            removeChildComponent (&entry);
            entry.releaseReference();
        }

        void getIdealSize (int& width, int& height) override    { entry.getIdealSize (width, height); }
        void resized() override                                 { entry.setBounds (getLocalBounds()); }

    private:
        MenuCustomWidget& entry;
    };
}

MenuCustomWidget::MenuCustomWidget()
{
    showSubMenu.setParent (this);
    content.setParent (this);
    // Made from code, an entry keeps its sub-menu closed on hover; through its class it gets the default.
    showSubMenu.setValue (false, zek::Notify::yes);
}

MenuCustomWidget::MenuCustomWidget (Widget* initialContent)
    : MenuCustomWidget()
{
    setContent (initialContent);
}

MenuCustomWidget::~MenuCustomWidget()
{
    // Done while content still holds the widget, so that its component can be removed and the
    // widget deinitialised before the members are destroyed.
    detachContent();
}

void MenuCustomWidget::setContent (Widget* newContent)
{
    if (newContent == content.get())
        return;

    // Must come before the set: detachContent deinitialises whatever content holds at that moment,
    // which afterwards would be the new widget instead of the old one.
    detachContent();
    content.set (newContent, true);

    // The change reaches variableChanged only once the entry is in an object model; attach here too.
    if (shownComponent == nullptr)
        attachContent();
}

void MenuCustomWidget::getIdealSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);
}

void MenuCustomWidget::attachContent()
{
    auto* widget = content.get();

    if (widget == nullptr)
        return;

    widget->initialize();

    // A repeated call for the component already shown skips this block and only lays out again, so
    // setContent and variableChanged may both end up here for one change.
    if (auto* component = widget->getComponent(); component != nullptr && component != shownComponent)
    {
        detachContent();
        shownComponent = component;
        addAndMakeVisible (component);
    }

    // Adding a child does not resize this component, so the layout has to be requested by hand.
    resized();
}

void MenuCustomWidget::detachContent()
{
    // Callers need not check whether something is shown, and deinitialize is reached only for
    // content whose component was attached.
    if (shownComponent == nullptr)
        return;

    removeChildComponent (shownComponent);
    shownComponent = nullptr;

    if (auto* widget = content.get())
        widget->deinitialize();
}

void MenuCustomWidget::resized()
{
    // Bounds are relative to this entry: at 120 x 24 the widget gets (0, 0, 120, 24), wherever the
    // entry lies in the popup.
    if (auto* widget = content.get())
        widget->setBounds (0, 0, getWidth(), getHeight());
}

void MenuCustomWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a change of content itself attaches anew; anything else goes to the base class.
    if (&variable == &content && &changedObject == &content)
    {
        attachContent();
        return;
    }

    zek::Object::variableChanged (variable, changedObject);
}

std::unique_ptr<juce::PopupMenu::CustomComponent> MenuCustomWidget::makeMenuEntry (MenuCustomWidget& entry)
{
    return std::make_unique<OwningMenuEntry> (entry);
}

void MenuCustomWidget::addToMenu (juce::PopupMenu& menu, int itemId, MenuCustomWidget& entry,
                                  std::unique_ptr<const juce::PopupMenu> subMenu, const juce::String& title)
{
    auto itemTitle = title;

    // Without content the entry's own class supplies the name, so a null content is never
    // dereferenced.
    if (itemTitle.isEmpty())
        itemTitle = entry.content.get() != nullptr ? entry.content->getClassFriendlyName() : entry.getClassFriendlyName();

    menu.addCustomItem (itemId, makeMenuEntry (entry), entry.opensSubMenuOnHover() ? std::move (subMenu) : nullptr,
                        itemTitle);
}

//==============================================================================
MenuCustomWidgetClass::MenuCustomWidgetClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MenuCustomWidget, showSubMenu, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (MenuCustomWidget, content, "OwnedPointer(Widget)", false) } })
{
}

} // namespace flox
