/*
 * Shows a list of child widgets one at a time, with a tab bar laid over them. The selection lives
 * in currentTabIndex: a click on the bar, a key or a call writes that variable, variableChanged
 * passes it to applyCurrentTabIndex, and this moves the bar, remembers the child in currentWidget
 * and shows or hides the components. A change of the list instead goes through
 * updateChildComponents, which rebuilds the tabs and then selects the remembered child again.
 * While rebuildingTabs or muted is set, what JUCE reports back about its own tab index is ignored.
 * The tab component exists from initializeContent to deinitializeContent, so methods that can run
 * outside that span test tabs first.
 */
#include "Flox/Layout/TabbedLayout.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/WidgetTabBarButton.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** The text a constructed layout shows without tabs; one made through its class shows the
        declared default. */
    const char* const constructedTextWhenEmpty
        = "No opened tabs.\nUse the right click menu to create one or drag and drop another tabs or object here.";

    /** The look-and-feel colour id, or fallback when the look-and-feel has none. */
    juce::Colour tabbedLayoutColour (juce::Component& component, int colourId, juce::Colour fallback)
    {
        // The test comes first because JUCE's findColour asserts and returns black for an id that
        // was not set.
        auto& lookAndFeel = component.getLookAndFeel();
        return lookAndFeel.isColourSpecified (colourId) ? lookAndFeel.findColour (colourId) : fallback;
    }

    /** Shows or hides a child's component without touching the widget's visibility variable (which
        decides whether it has a tab at all). */
    void setTabContentShown (juce::Component& component, bool shown)
    {
        // The qualified call goes straight to JUCE and bypasses any override in the component's
        // own class, so isShown() keeps its answer and the tab indices do not shift.
        component.juce::Component::setVisible (shown);
    }
}

//==============================================================================
TabbedLayout::TabbedComponent::TabbedComponent (TabbedLayout& owner)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), layout (owner)
{
    // A click on the bar's background must not take the focus away from the current child.
    setWantsKeyboardFocus (false);
    // A factor of 1 forbids squeezing the tabs: those that do not fit are hidden by JUCE and
    // offered in its extra-tabs menu.
    getTabbedButtonBar().setMinimumTabScaleFactor (1.0);
}

TabbedLayout::TabbedComponent::~TabbedComponent()
{
    // Done here because the buttons refer to the layout and the overrides of this class no longer
    // apply once the base destructor runs.
    clearTabs();
}

void TabbedLayout::TabbedComponent::addTabForWidget (const juce::String& tabName, juce::Colour colour,
                                                     Widget& widget, int insertIndex)
{
    if (auto* legacy = dynamic_cast<LegacyWidget*> (&widget))
        legacy->paintRectangleWhenFocused.setValue (false);

    // The content stays the layout's: the tab holds none, so JUCE never moves or hides it.
    widgetBeingAdded = &widget;
    // JUCE adds no tab for an empty name, which would put every later tab one index off its child,
    // hence the dash. The call runs createTabButton before it returns, and that is where
    // widgetBeingAdded is read.
    addTab (tabName.isNotEmpty() ? tabName : juce::String ("-"), colour, nullptr, false, insertIndex);
    widgetBeingAdded = nullptr;

    // The face is built once the button is in the bar; a button of another type is left as it is.
    if (auto* button = dynamic_cast<TabBarButton*> (getTabbedButtonBar().getTabButton (insertIndex)))
        button->buildFace();
}

juce::Rectangle<int> TabbedLayout::TabbedComponent::getTabBarArea() const
{
    // The component covers the whole layout, so the strip is cut from its full bounds; depth is
    // limited to the space there is, and a small layout gives a small strip.
    auto area = getLocalBounds();
    const int depth = std::min (getTabBarDepth(), std::max (area.getWidth(), area.getHeight()));

    switch (layout.tabsLocation.getValue())
    {
        case TabsLocation::bottom:  return area.removeFromBottom (std::min (depth, area.getHeight()));
        case TabsLocation::left:    return area.removeFromLeft (std::min (depth, area.getWidth()));
        case TabsLocation::right:   return area.removeFromRight (std::min (depth, area.getWidth()));
        case TabsLocation::hidden:  return area.withHeight (0);
        default:                    return area.removeFromTop (std::min (depth, area.getHeight()));
    }
}

bool TabbedLayout::TabbedComponent::hitTest (int x, int y)
{
    // Over the content the clicks go to the children behind.
    return getTabBarArea().contains (x, y);
}

void TabbedLayout::TabbedComponent::mouseUp (const juce::MouseEvent& event)
{
    // The menu comes back already counted for this call, and is null when the layout may not be
    // edited.
    if (event.mods.isPopupMenu())
        showPopupMenu (layout.createContextMenu(), &layout, -1, -1);
}

void TabbedLayout::TabbedComponent::lookAndFeelChanged()
{
    juce::TabbedComponent::lookAndFeelChanged();
    // Each tab stores the colour it was added with, so the tabs that already exist must be given
    // the new one.
    const auto colour = tabbedLayoutColour (*this, FloxLookAndFeel::backgroundColourId, juce::Colours::darkgrey);

    for (int i = 0; i < getNumTabs(); ++i)
        setTabBackgroundColour (i, colour);
}

void TabbedLayout::TabbedComponent::focusOfChildComponentChanged (FocusChangeType)
{
    // The layout draws its outline brighter when the focus is inside, so it has to be repainted
    // along with the bar.
    repaint();
    layout.repaint();
}

void TabbedLayout::TabbedComponent::resized()
{
    // JUCE calls this for each tab added and when the tabs are cleared; updateChildComponents
    // calls it once itself after the rebuild.
    if (layout.rebuildingTabs)
        return;

    // The base version is not called, as it would place the bar by its own rules. With hidden tabs
    // the bar gets a height of 0.
    getTabbedButtonBar().setBounds (getTabBarArea());

    const auto content = layout.getContentBounds();

    // The children behind other tabs get the same rectangle, so switching to them needs no further
    // resizing.
    for (auto* element : layout.widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element))
            widget->setBoundsFromRectangle (content);
}

void TabbedLayout::TabbedComponent::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // JUCE reports -1 when the tabs are cleared and 0 when the first one is added. Passed on
    // during a rebuild, the -1 would clear currentWidget before updateChildComponents has read it,
    // and the selection would be lost.
    if (layout.rebuildingTabs || layout.muted)
        return;

    layout.currentTabIndex.setValue (newCurrentTabIndex);
}

juce::TabBarButton* TabbedLayout::TabbedComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    // JUCE takes ownership of the returned button and deletes it with its tab.
    juce::TabBarButton* button = nullptr;

    if (auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel()))
        button = lookAndFeel->createTabBarButton (layout, widgetBeingAdded);

    // Without the library's look-and-feel (or its maker), the tab is made here all the same.
    if (button == nullptr)
        button = new WidgetTabBarButton (layout, widgetBeingAdded);

    // A button that is not a TabBarButton is still returned and used, but gets no parent here.
    if (auto* tab = dynamic_cast<TabBarButton*> (button))
        tab->setParent (&layout);

    juce::ignoreUnused (tabName, tabIndex);
    return button;
}

//==============================================================================
TabbedLayout::TabbedLayout()
    : textWhenEmpty (constructedTextWhenEmpty)
{
    for (auto* member : std::initializer_list<zek::Object*> { &outlineSize, &tabsLocation, &tabsCloseable, &textWhenEmpty,
                                                              &currentTabIndex, &closeTrigger, &widgetsChangedTrigger, &currentWidget })
        member->setParent (this);

    // Without notification, as the object is still being constructed and virtual calls would not
    // reach a derived class.
    editable.setValue (true, zek::Notify::no);
    setWantsKeyboardFocus (false);
}

TabbedLayout::~TabbedLayout()
{
    // The tab buttons point at this layout: they go first.
    tabs.reset();

    // The member is emptied before the release, so code run by the release finds no empty text.
    // This balances the addReference of initializeContent when the layout goes without being
    // deinitialized.
    if (emptyText != nullptr)
        std::exchange (emptyText, nullptr)->releaseReference();
}

//==============================================================================
ObjectMenu* TabbedLayout::createContextMenu()
{
    if (! editable.getValue() && ! areSecretModifiersDown())
        return nullptr;

    auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel());
    auto* menuClass = lookAndFeel != nullptr ? lookAndFeel->getContextMenuClass (*this) : nullptr;

    if (menuClass == nullptr)
        return nullptr;

    auto* object = menuClass->createObject (this);
    auto* menu = dynamic_cast<ObjectMenu*> (object);

    // The class may have made an object that is no menu; nothing else holds it yet, so it is
    // destroyed here.
    if (menu == nullptr)
    {
        if (object != nullptr)
            object->destroy();

        return nullptr;
    }

    menu->addReference();
    menu->setTarget (this, true);
    return menu;
}

void TabbedLayout::closeTabLater (TabBarButton& button)
{
    // A safe pointer: it turns null if the button is deleted before the trigger arrives. There is
    // one slot, so a second call before the delivery replaces the first button.
    pendingClose = &button;
    closeTrigger.trig();
}

void TabbedLayout::closeWidgetLater (Widget& widget)
{
    // This also covers a second close of the same widget before the trigger is delivered, since
    // indexOf would then find nothing to remove.
    if (! widgets.contains (&widget))
        return;

    // Without notification: the components and the tabs stay as they are until the trigger is
    // delivered, so that a tab never disappears under the click that closes it.
    widgets.removeAt (widgets.indexOf (&widget), false);
    // Until the delivery the bar still has the tab of a shown widget that getNumVisibleChildren()
    // no longer counts, so code that runs in between must check an index against both.
    widgetsChangedTrigger.trig();
}

void TabbedLayout::showChild (Widget& child)
{
    for (int i = 0; i < getNumVisibleChildren(); ++i)
    {
        if (getVisibleChild (i) == &child)
        {
            currentTabIndex.setValue (i);
            return;
        }
    }
}

void TabbedLayout::selectTabByCaption (const juce::String& text)
{
    // The comparison uses toString(), not the name on the tab: a child with an empty text is found
    // by an empty string, not by the dash its tab shows. With equal captions the first one wins.
    for (int i = 0; i < getNumVisibleChildren(); ++i)
    {
        if (getVisibleChild (i)->toString() == text)
        {
            currentTabIndex.setValue (i);
            return;
        }
    }
}

juce::Rectangle<int> TabbedLayout::getContentBounds() const
{
    // Example: a layout of 400 x 300 with tabs on top, depth 24 and outlineSize 2 leaves 0, 24,
    // 400 x 276 after the strip and 2, 26, 396 x 272 after the inset.
    auto area = juce::Component::getLocalBounds();
    // Before the tab component exists the constant stands in; hidden tabs take no strip in either
    // case.
    const int depth = tabs != nullptr ? tabs->getTabBarDepth() : tabBarDepth;

    switch (tabsLocation.getValue())
    {
        case TabsLocation::top:     area.removeFromTop (std::min (depth, area.getHeight())); break;
        case TabsLocation::bottom:  area.removeFromBottom (std::min (depth, area.getHeight())); break;
        case TabsLocation::left:    area.removeFromLeft (std::min (depth, area.getWidth())); break;
        case TabsLocation::right:   area.removeFromRight (std::min (depth, area.getWidth())); break;
        default:                    break;
    }

    const int inset = std::max (0, outlineSize.getValue());
    // When the area is smaller than the inset, the size stops at 0 and the corner stays within the
    // area: a width of 3 with an inset of 2 gives an offset of 2 and a width of 0.
    return { area.getX() + std::min (inset, area.getWidth()), area.getY() + std::min (inset, area.getHeight()),
             std::max (0, area.getWidth() - 2 * inset), std::max (0, area.getHeight() - 2 * inset) };
}

int TabbedLayout::getNumVisibleChildren() const
{
    // isShown() reads the widget's own visibility, so a child whose component is hidden behind
    // another tab still counts.
    int count = 0;

    for (auto* element : widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element); widget != nullptr && widget->isShown())
            ++count;

    return count;
}

Widget* TabbedLayout::getVisibleChild (int index) const
{
    if (index < 0)
        return nullptr;

    // The index is counted down on shown children only: with A shown, B hidden and C shown, index
    // 1 gives C.
    for (auto* element : widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element); widget != nullptr && widget->isShown())
            if (index-- == 0)
                return widget;

    return nullptr;
}

Widget* TabbedLayout::getCurrentWidget()
{
    return currentWidget.get();
}

bool TabbedLayout::showsChildComponent (const Widget& child)
{
    // Without tabs nothing is held back. With them, a child of the list other than the current one
    // is refused, while a widget outside the list, such as the empty text, is allowed.
    if (tabs == nullptr || &child == currentWidget.get())
        return true;

    const auto& elements = widgets.getElements();
    return std::find (elements.begin(), elements.end(), &child) == elements.end();
}

juce::TabbedButtonBar* TabbedLayout::getTabBar() const noexcept
{
    return tabs != nullptr ? &tabs->getTabbedButtonBar() : nullptr;
}

bool TabbedLayout::isFocusInside()
{
    // The argument true includes the focus of nested components, so a focused tab button counts
    // for the bar.
    if (auto* bar = getTabBar(); bar != nullptr && bar->hasKeyboardFocus (true))
        return true;

    if (auto* current = currentWidget.get())
        if (auto* component = current->getComponent(); component != nullptr && component->hasKeyboardFocus (true))
            return true;

    return emptyText != nullptr && emptyText->getComponent() != nullptr
        && emptyText->getComponent()->hasKeyboardFocus (true);
}

juce::Colour TabbedLayout::getOutlineColour (juce::Component& component, bool focused)
{
    const auto accent = tabbedLayoutColour (component, FloxLookAndFeel::selectionColourId, juce::Colours::orange);
    // The transparency becomes a mix with black: white at alpha 0.5 gives a mid grey when focused,
    // and half of that brightness when not.
    const auto opaque = accent.withAlpha (1.0f).interpolatedWith (juce::Colours::black, 1.0f - accent.getFloatAlpha());
    return focused ? opaque : opaque.interpolatedWith (juce::Colours::black, 0.5f);
}

//==============================================================================
int TabbedLayout::getDropInsertionIndex (int x, int y)
{
    const int numVisible = getNumVisibleChildren();
    // Starts as the place after the last visible child, which holds when the point is over no tab.
    int visibleIndex = numVisible;

    if (auto* bar = getTabBar())
    {
        for (int i = 0; i < bar->getNumTabs(); ++i)
        {
            auto* button = bar->getTabButton (i);

            // Tabs that do not fit are hidden by JUCE and cannot be dropped on.
            if (button == nullptr || ! button->isVisible())
                continue;

            const auto area = getLocalArea (button, button->getLocalBounds());

            if (area.contains (x, y))
            {
                // The left half of tab 1 gives 1, before it; the right half gives 2, after it.
                visibleIndex = x < area.getCentreX() ? i : std::min (i + 1, numVisible);
                break;
            }
        }
    }

    // The list also holds the hidden children: the drop goes before the visible child of that index.
    if (auto* before = getVisibleChild (visibleIndex))
        return widgets.indexOf (before);

    // No visible child follows the drop, so it goes right after the last one: with A, B and a
    // hidden H the result is 2, ahead of H. With no visible child at all it goes to the end of the
    // list.
    if (auto* last = getVisibleChild (numVisible - 1))
        return widgets.indexOf (last) + 1;

    return getNumWidgets();
}

void TabbedLayout::paintDropIndicator (juce::Graphics& g, const SourceDetails& details)
{
    const auto colour = tabbedLayoutColour (*this, FloxLookAndFeel::selectionColourId, juce::Colours::orange).withMultipliedAlpha (0.5f);
    g.setColour (colour);

    if (auto* bar = getTabBar())
    {
        const auto barArea = getLocalArea (bar, bar->getLocalBounds());

        if (barArea.contains (details.localPosition))
        {
            const int index = getDropInsertionIndex (details.localPosition.x, details.localPosition.y);
            int x = barArea.getX();

            // The marker sits at the end of the tab before the insertion place.
            int tabBefore = -1;

            // index counts hidden children too, so each tab's child is looked up in the list
            // again. With A, hidden H and B, a drop before B has index 2; A at 0 lies before it
            // and B does not, so tabBefore is 0.
            for (int i = 0; i < getNumVisibleChildren() && i < bar->getNumTabs(); ++i)
                if (widgets.indexOf (getVisibleChild (i)) < index)
                    tabBefore = i;

            // For -1 the bar returns null, and the marker stays at the bar's left edge.
            if (auto* button = bar->getTabButton (tabBefore))
            {
                const auto area = getLocalArea (button, button->getLocalBounds());
                x = area.getRight() - 6;
            }

            g.fillRect (x, barArea.getY(), 4, barArea.getHeight());
        }
    }

    g.drawRect (juce::Component::getLocalBounds(), 1);
}

void TabbedLayout::widgetAdded (Widget& widget)
{
    // A hidden widget has no tab, so the selection stays; a shown one becomes current.
    if (! widget.isShown())
        return;

    for (int i = 0; i < getNumVisibleChildren(); ++i)
    {
        if (getVisibleChild (i) == &widget)
        {
            currentTabIndex.setValue (i);
            return;
        }
    }
}

void TabbedLayout::updateChildComponents()
{
    if (tabs == nullptr)
        return;

    // The components follow the list first (components of widgets that left go).
    VectorLayout::updateChildComponents();

    // From here to the end of the loop JUCE's reports of index and size changes are ignored, which
    // keeps currentTabIndex and currentWidget as they were before the rebuild.
    rebuildingTabs = true;
    tabs->clearTabs();

    const auto content = getContentBounds();
    // The selection follows the widget, not its number: with A, B and C and B current at 1,
    // removing A leaves B current at 0.
    auto* current = currentWidget.get();
    int rememberedIndex = -1;

    for (auto* element : widgets.getElements())
    {
        if (auto* widget = dynamic_cast<Widget*> (element))
        {
            widget->initialize();
            widget->setBoundsFromRectangle (content);
        }
    }

    const auto colour = tabbedLayoutColour (*this, FloxLookAndFeel::backgroundColourId, juce::Colours::darkgrey);

    for (auto* element : widgets.getElements())
    {
        auto* widget = dynamic_cast<Widget*> (element);

        if (widget == nullptr || ! widget->isShown())
            continue;

        // Hidden children are skipped, so the number of tabs so far equals this child's index
        // among the visible ones.
        const int index = tabs->getNumTabs();

        if (widget == current)
            rememberedIndex = index;

        tabs->addTabForWidget (widget->toString(), colour, *widget, index);
    }

    const int numTabs = tabs->getNumTabs();
    // When the remembered child has gone or is hidden, the first tab is taken, and -1 when there
    // is no tab.
    int newIndex = rememberedIndex >= 0 ? rememberedIndex : (numTabs > 0 ? 0 : -1);
    newIndex = std::min (newIndex, numTabs - 1);

    rebuildingTabs = false;
    // Places the new bar now, since every resize during the rebuild was skipped.
    tabs->resized();

    // The number can be the same although the buttons, or the child behind it, are new. It is then
    // applied directly instead of relying on a change of the variable.
    if (newIndex == currentTabIndex.getValue())
        applyCurrentTabIndex();
    else
        currentTabIndex.setValue (newIndex);

    if (emptyText != nullptr)
        emptyText->setVisible (numTabs == 0);
}

void TabbedLayout::applyCurrentTabIndex()
{
    // Also runs without tabs: the index is then just limited and its child remembered, and
    // initializeContent later selects that child. The children must therefore be in the list
    // before the index is set, as an empty list turns any index into -1.
    if (muted)
        return;

    // Both the corrected index below and JUCE's own callback would otherwise lead back into this
    // method.
    muted = true;
    const int numVisible = getNumVisibleChildren();

    // With 3 visible children 7 becomes 2 and -5 becomes -1; with none the result is -1.
    if (currentTabIndex.getValue() > numVisible - 1 || currentTabIndex.getValue() < -1)
        currentTabIndex.setValue (std::min (std::max (-1, currentTabIndex.getValue()), numVisible - 1));

    const int index = currentTabIndex.getValue();

    // The false suppresses JUCE's change message but not currentTabChanged, which is why muted has
    // to be set already.
    if (tabs != nullptr)
        tabs->setCurrentTabIndex (index, false);

    auto* current = getVisibleChild (index);
    currentWidget.set (current, false);

    // Also while the layout is being initialized: the children it shows are made visible as they
    // are built, and all but the current one must be hidden before the layout first shows.
    if (tabs != nullptr)
    {
        const auto content = getContentBounds();

        for (auto* element : widgets.getElements())
        {
            auto* widget = dynamic_cast<Widget*> (element);

            if (widget == nullptr)
                continue;

            if (widget == current)
            {
                // Must come before getComponent(), as an uninitialized child may have no component
                // yet.
                widget->initialize();
                widget->setBoundsFromRectangle (content);
                widget->applyLayoutOptions (true);

                if (auto* component = widget->getComponent())
                {
                    setTabContentShown (*component, true);

                    // JUCE can give the focus only to a component that is on screen.
                    if (component->isShowing())
                    {
                        component->grabKeyboardFocus();

                        // The child may not accept the focus; the tab button then takes it, which
                        // keeps the focus inside the layout for Ctrl+Tab and the outline.
                        if (! component->hasKeyboardFocus (true))
                            if (auto* button = tabs->getTabbedButtonBar().getTabButton (index))
                                button->grabKeyboardFocus();
                    }
                }
            }
            else if (auto* component = widget->getComponent())
            {
                setTabContentShown (*component, false);
            }
        }
    }

    muted = false;
    repaint();
}

void TabbedLayout::placeEmptyText()
{
    if (emptyText != nullptr)
        emptyText->setBoundsFromRectangle (getContentBounds());
}

//==============================================================================
void TabbedLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &currentTabIndex)
    {
        // muted is set when the change comes from applyCurrentTabIndex itself, which goes on with
        // the corrected value.
        if (! muted)
            applyCurrentTabIndex();
    }
    else if (&variable == &outlineSize)
    {
        // The outline width is also the inset of the content, so the children have to be placed
        // again.
        resized();
        repaint();
    }
    else if (&variable == &tabsLocation)
    {
        if (tabs != nullptr)
        {
            // Orientation and depth are set together because JUCE knows no hidden side: hidden
            // tabs are tabs on top with a depth of 0.
            tabs->setOrientation (getJuceOrientation());
            tabs->setTabBarDepth (tabsLocation.getValue() == TabsLocation::hidden ? 0 : tabBarDepth);
            resized();
        }
    }
    else if (&variable == &textWhenEmpty)
    {
        if (emptyText != nullptr)
            emptyText->caption.setValue (textWhenEmpty.getValue());
    }
    else if (&variable == &closeTrigger)
    {
        // Null when the button has been deleted since closeTabLater.
        if (auto* button = dynamic_cast<TabBarButton*> (pendingClose.getComponent()))
        {
            // Cleared before the call, so that a closeTabLater made from within closeTab() is not
            // wiped out.
            pendingClose = nullptr;
            button->closeTab();
        }

        return;
    }
    else if (&variable == &widgetsChangedTrigger)
    {
        // Sends the notification that closeWidgetLater held back. The triggers are internal and
        // are not passed on to the base class.
        widgets.changed();
        return;
    }

    VectorLayout::variableChanged (variable, changedObject);
}

void TabbedLayout::childDefaultSizeChangedCallback (Widget& child)
{
    // The other children are out of view, so a change of their default size does not concern the
    // layout's own.
    if (&child == currentWidget.get())
        defaultSizeChanged();
}

void TabbedLayout::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    auto& self = const_cast<TabbedLayout&> (*this);

    // Written by name and not by index; the name must stay equal to the one readVariable compares,
    // or a saved selection is not read back.
    if (self.getVariable (index) == &self.currentTabIndex)
    {
        const zek::ObjectExporter::VariableScope scope (exporter, "currentTabIndex");
        exporter.exportObject (self.currentTabIndex, false);
        return;
    }

    VectorLayout::writeVariable (exporter, index);
}

bool TabbedLayout::readVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "currentTabIndex")
        return currentTabIndex.load (importer);

    return VectorLayout::readVariable (importer, name);
}

void TabbedLayout::computeDefaultSize (int& width, int& height)
{
    // The tab component's present size serves as the default once it has one; 400 x 400 applies
    // before that.
    width = height = 400;

    if (tabs != nullptr)
    {
        width = tabs->getWidth() > 0 ? tabs->getWidth() : 400;
        height = tabs->getHeight() > 0 ? tabs->getHeight() : 400;
    }
}

void TabbedLayout::initializeContent()
{
    if (emptyText == nullptr)
    {
        // Without an installed maker the result is null and the layout works without an empty
        // text.
        if ((emptyText = emptyPanelWidgetMaker.callOr (nullptr, textWhenEmpty.getValue())) != nullptr)
        {
            // This reference is the layout's own and is given back in deinitializeContent or in
            // the destructor.
            emptyText->addReference();
            emptyText->caption.setValue (textWhenEmpty.getValue());
            addChildWidget (*emptyText);
            // A first guess from the length of the list; updateChildComponents corrects it by the
            // number of tabs, so a list of hidden children shows the text too.
            emptyText->setVisible (widgets.getNumElements() == 0);
        }
    }

    if (tabs == nullptr)
    {
        tabs = std::make_unique<TabbedComponent> (*this);
        tabs->setOrientation (getJuceOrientation());
        tabs->setTabBarDepth (tabsLocation.getValue() == TabsLocation::hidden ? 0 : tabBarDepth);
    }

    tabs->setBounds (juce::Component::getLocalBounds());
    // Builds the children's components and the selection before the tab component joins the
    // layout.
    updateChildComponents();

    if (auto* current = currentWidget.get())
    {
        current->initialize();
        current->setBoundsFromRectangle (getContentBounds());
    }

    addAndMakeVisible (tabs.get());
    // The bar must lie above the children to get its clicks; hitTest lets the rest through. The
    // false leaves the focus where it is.
    tabs->toFront (false);
    // JUCE looks for a look-and-feel through the parents, so the tab component finds the layout's
    // only now that it has been added. This second rebuild makes the tab buttons with it.
    updateChildComponents();
    placeEmptyText();
}

void TabbedLayout::deinitializeContent()
{
    if (emptyText != nullptr)
    {
        // Detached first, since the release may delete the widget.
        removeChildWidget (*emptyText);
        std::exchange (emptyText, nullptr)->releaseReference();
    }

    if (tabs != nullptr)
    {
        // Muted, so that currentTabIndex and currentWidget keep their values and the next
        // initializeContent shows the same child again.
        muted = true;
        tabs->setCurrentTabIndex (-1, false);
        muted = false;
    }

    for (auto* element : widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element))
            widget->deinitialize();

    VectorLayout::deinitializeContent();

    if (tabs != nullptr)
    {
        // Clearing and deleting the tabs makes JUCE report sizes and indices once more; the flag
        // keeps them from the layout's variables.
        rebuildingTabs = true;
        tabs->clearTabs();
        juce::Component::removeChildComponent (tabs.get());
        tabs.reset();
        rebuildingTabs = false;
    }
}

//==============================================================================
void TabbedLayout::paint (juce::Graphics& g)
{
    VectorLayout::paint (g);

    if (tabs == nullptr)
        return;

    const int thickness = std::max (0, outlineSize.getValue());

    if (thickness == 0)
        return;

    g.setColour (getOutlineColour (*this, isFocusInside()));
    // The frame fills exactly the inset that getContentBounds left: content at 2, 26, 396 x 272
    // expanded by 2 gives 0, 24, 400 x 276, drawn 2 thick.
    g.drawRect (getContentBounds().expanded (thickness), thickness);
}

bool TabbedLayout::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets JUCE offer the key to the parent components, here and in the cases
    // below.
    if (key.getKeyCode() != juce::KeyPress::tabKey || ! key.getModifiers().isCtrlDown())
        return false;

    auto* cls = getClass();
    auto* parent = getParent();
    // The attribute can be set where the layout is declared in its parent; a layout without a
    // parent has no such declaration.
    const auto* declaration = parent != nullptr ? parent->getVariableDeclaration (*this) : nullptr;

    if (cls != nullptr && ! cls->getBooleanAttribute (declaration, "enableSwitchingWithTab", true))
        return false;

    const int numVisible = getNumVisibleChildren();

    if (numVisible == 0)
        return false;

    const int step = key.getModifiers().isShiftDown() ? -1 : 1;
    // The remainder of a negative number is negative in C++, hence the second step: from tab 0 of
    // 3 backwards, -1 becomes 2, and from tab 2 forwards, 3 becomes 0.
    currentTabIndex.setValue (((currentTabIndex.getValue() + step) % numVisible + numVisible) % numVisible);
    return true;
}

void TabbedLayout::resized()
{
    if (tabs != nullptr)
    {
        tabs->setBounds (juce::Component::getLocalBounds());
        // JUCE's setBounds calls resized() only when the size changes; the direct call is needed
        // when just the outline or the side of the tabs has changed.
        tabs->resized();
    }

    placeEmptyText();
}

juce::TabbedButtonBar::Orientation TabbedLayout::getJuceOrientation() const
{
    switch (tabsLocation.getValue())
    {
        case TabsLocation::bottom:  return juce::TabbedButtonBar::TabsAtBottom;
        case TabsLocation::left:    return juce::TabbedButtonBar::TabsAtLeft;
        case TabsLocation::right:   return juce::TabbedButtonBar::TabsAtRight;
        // Hidden tabs land here as well; their depth of 0 is what removes the bar.
        default:                    return juce::TabbedButtonBar::TabsAtTop;
    }
}

// The defaults of outlineSize, tabsCloseable and currentTabIndex repeat the initial values of the
// members in the class, so a change has to be made in both places.
TabbedLayoutClass::TabbedLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (TabbedLayout, outlineSize, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (TabbedLayout, tabsLocation, "TabsLocation", false, { { "default", "\"top\"" } }),
                      ZEK_VARIABLE (TabbedLayout, tabsCloseable, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TabbedLayout, textWhenEmpty, "String", false, { { "default", "\"No opened tabs.\"" } }),
                      ZEK_VARIABLE (TabbedLayout, currentTabIndex, "Integer", false, { { "default", "-1" } }) } })
{
}

void TabbedLayoutClass::declareVariables (zek::ExecutionContext& context)
{
    // The declarations have to exist before an attribute of one of them can be set below.
    CppClassOf::declareVariables (context);

    // The inherited declaration is this class's own copy: the vector layout keeps no default.
    setVariableAttribute ("editable", "default",
                          zek::State::readFromText (context, "true",
                                                    "Declaration of " + getClassExpressionText() + "::editable::default"));
}

} // namespace flox
