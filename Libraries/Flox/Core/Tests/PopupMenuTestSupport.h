#pragma once

// Finding and answering the popup menus a test opens: menus take no keys under a virtual display
// without a window manager, so a row's own accessibility action stands for the mouse.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace flox::test
{

/** Runs the message loop until done() holds or timeoutMs went by (generous: sanitizers on a loaded
    machine); whether done() holds at the end. */
template <class Condition>
bool pumpMessagesUntil (Condition done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return done();
}

/** A popup as one line: entries by text (" (off)" after a dimmed one), "--" for a separator,
    sub-menus as their title followed by their entries in [] (expanded) or by ">" alone. */
inline juce::String describeMenuPopup (const juce::PopupMenu& popup, bool expand = true)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
    {
        auto& item = it.getItem();

        if (item.isSeparator)
            parts.add ("--");
        else if (item.subMenu != nullptr)
            parts.add (item.text + (expand ? "[" + describeMenuPopup (*item.subMenu, true) + "]" : juce::String (">")));
        else
            parts.add (item.text + (item.isEnabled ? "" : " (off)"));
    }

    return parts.joinIntoString (", ");
}

/** The popup menu windows showing on the desktop, in the order they opened. */
inline std::vector<juce::Component*> shownMenuWindows()
{
    std::vector<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            windows.push_back (c);

    return windows;
}

/** The first popup menu window showing on the desktop, or null. */
inline juce::Component* findShownMenuWindow()
{
    const auto windows = shownMenuWindows();
    return windows.empty() ? nullptr : windows.front();
}

/** The rows of a menu window with a title (items and sub-menus), in order. */
inline std::vector<juce::Component*> titledMenuRows (juce::Component& window)
{
    std::vector<juce::Component*> rows;

    for (auto* child : window.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
            rows.push_back (child);

    return rows;
}

/** The titles of a menu window's rows, in order. */
inline juce::StringArray menuRowTitles (juce::Component& window)
{
    juce::StringArray titles;

    for (auto* row : titledMenuRows (window))
        titles.add (row->getAccessibilityHandler()->getTitle());

    return titles;
}

/** Acts on the first row titled title of the window as a user would: press picks a row, showMenu
    opens a sub-menu. False when there is no such row or it refuses. */
inline bool actOnMenuRow (juce::Component& window, const juce::String& title,
                          juce::AccessibilityActionType action = juce::AccessibilityActionType::press)
{
    for (auto* row : titledMenuRows (window))
        if (auto* handler = row->getAccessibilityHandler(); handler->getTitle() == title)
            return handler->getActions().invoke (action);

    return false;
}

} // namespace flox::test
