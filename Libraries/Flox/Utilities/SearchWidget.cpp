/*
 * Connects a text field to a searchable target and shows the target's matches in a popup menu.
 * Typed text goes from the editor into query, whose change notification starts a search; the
 * search refills the target's store, and a menu is built from that store. The menu answers
 * asynchronously with an id that encodes positions in the store, so the answer is checked against
 * the store again before the target is told of the choice. menuShown and menuGeneration tie an
 * answer to the menu it came from. The editor exists between initializeContent and
 * deinitializeContent, so the other methods test it for null.
 */
#include "Flox/Utilities/SearchWidget.h"

namespace flox
{

namespace
{
    /** At most this many categories, and this many matches of each, are listed; one fewer when
        there are more, to leave room for the line that counts the others. */
    constexpr int searchListLimit = 8;
    /** Ids of the result menu: a match is categoryIndex * stride + matchIndex + 1; the disabled
        lines count up from searchFirstInformationId. */
    constexpr int searchIdStride = 10000;
    // Match ids stay below this value while category indexes are below 99 and match indexes below
    // 10000, which keeps the two ranges apart.
    constexpr int searchFirstInformationId = 1000000;

    /** How many of count entries are listed: all up to the limit, else one fewer than it. */
    int searchListedCount (int count)
    {
        // With 8 entries the result is 8; with 9 it is 7, and the eighth line then reads as 2
        // others.
        return count <= searchListLimit ? count : searchListLimit - 1;
    }

    const juce::Colour searchHintColour = juce::Colour::greyLevel (0.3f);
}

//==============================================================================
SearchWidget::SearchWidget()
    : icon ("search.png")
{
    for (auto* variable : std::initializer_list<Object*> { &query, &textWhenEmpty, &hideResultMenu })
        variable->setParent (this);

    layoutOptions.leftMargin.setValue (6.0, zek::Notify::no);
}

SearchWidget::SearchWidget (SearchInterface* searchInterface, const juce::String& iconPath, const juce::String& hint,
                            LegacyWidget* focus)
    : ValueWidget<SearchInterface> (searchInterface),
      icon (iconPath),
      focusWidget (focus)
{
    for (auto* variable : std::initializer_list<Object*> { &query, &textWhenEmpty, &hideResultMenu })
        variable->setParent (this);

    // Set silently: there is no editor yet, and initializeContent hands it this text when it
    // creates one.
    textWhenEmpty.setValue (hint, zek::Notify::no);
    layoutOptions.leftMargin.setValue (8.0, zek::Notify::no);
}

SearchWidget::~SearchWidget()
{
    // A menu left open would point at nothing.
    if (menuShown)
        juce::PopupMenu::dismissAllActiveMenus();

    // The editor listens to the menu window's keys: it leaves it before it goes.
    editor.reset();
}

juce::String SearchWidget::getDisplayedText() const
{
    return query.getValue().isNotEmpty() ? query.getValue() : textWhenEmpty.getValue();
}

juce::TextEditor* SearchWidget::getQueryEditor() const noexcept
{
    return editor.get();
}

//==============================================================================
juce::PopupMenu SearchWidget::buildResultMenu (SearchInterface& searchInterface, juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    // Advances once per "other matches" line, so two shortened categories get different ids.
    int informationId = searchFirstInformationId;

    if (searchInterface.getCategoryCount() == 0)
    {
        menu.addItem (informationId, "No items match your search", false);
        return menu;
    }

    const auto categoryOrder = searchInterface.getCategoryDisplayOrder();
    const int categoriesListed = searchListedCount ((int) categoryOrder.size());

    for (int shown = 0; shown < categoriesListed; ++shown)
    {
        // The display order decides where an entry appears, but the id below uses the store
        // positions, so the answer can be decoded without sorting again.
        const int categoryIndex = categoryOrder[(size_t) shown];
        const auto& category = searchInterface.getCategory (categoryIndex);
        const auto matchOrder = searchInterface.getMatchDisplayOrder (categoryIndex);
        const int matchesListed = searchListedCount ((int) matchOrder.size());

        // The count covers the whole category, including matches that the limit leaves out of the
        // menu.
        menu.addSectionHeader (category.name + " (" + juce::String ((int) category.matches.size()) + ")");

        for (int m = 0; m < matchesListed; ++m)
        {
            const int matchIndex = matchOrder[(size_t) m];
            const auto& match = category.matches[(size_t) matchIndex];

            juce::PopupMenu::Item item;
            // Category 2, match 5 gives 20006. The added 1 keeps the very first match from getting
            // 0, the answer of a menu closed without a choice.
            item.itemID = categoryIndex * searchIdStride + matchIndex + 1;
            // Not drawn (the component paints the entry): it names the entry for accessibility.
            item.text = match.text;
            // The item holds the component by a counted reference, so the menu takes over the new
            // object and frees it with its last copy.
            item.customComponent = searchInterface.createMatchComponent (match, lookAndFeel);
            menu.addItem (std::move (item));
        }

        // For 12 matches, 7 are listed and this line says "5 other matches...".
        if (matchesListed < (int) matchOrder.size())
            menu.addItem (informationId++, juce::String ((int) matchOrder.size() - matchesListed) + " other matches...", false);
    }

    if (categoriesListed < (int) categoryOrder.size())
        menu.addSectionHeader (juce::String ((int) categoryOrder.size() - categoriesListed) + " other categories...");

    return menu;
}

//==============================================================================
void SearchWidget::updateResults()
{
    if (query.getValue().isNotEmpty())
        showResults (query.getValue().toLowerCase());
    else
        hideResults();
}

void SearchWidget::showResults (const juce::String& text)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // Emptied first because added matches are appended: without this, the matches of the previous
    // query would stay beside the new ones.
    target->clearResults();
    target->search (text);

    // The store is filled by now, so a hidden menu still leaves the results readable through the
    // target.
    if (hideResultMenu.getValue())
        return;

    auto menu = buildResultMenu (*target, getLookAndFeel());
    menuShown = true;

    if (editor != nullptr && editor->isCurrentlyModal (false))
        editor->exitModalState (0);

    // Closes the menu of the previous query. Its answer, 0, arrives later, when menuGeneration has
    // already moved on.
    juce::PopupMenu::dismissAllActiveMenus();

    // Rows follow the height of the field between 12 and 24 pixels: a field 20 high gives 20, one
    // 40 high gives 24.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getBoundsWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (juce::jlimit (12, 24, getBoundsHeight()));

    // If menu 3 is replaced by menu 4, the late answer of menu 3 carries generation 3 and is
    // dropped. Without this test it would clear menuShown while menu 4 is open.
    const int generation = ++menuGeneration;
    // The widget may be deleted before the menu answers; the safe pointer is then null and the
    // answer is ignored.
    juce::Component::SafePointer<SearchWidget> safeThis (this);

    menu.showMenuAsync (options, [safeThis, generation] (int result)
    {
        // The answer of a menu that a newer one replaced (0, as it was dismissed) changes nothing.
        if (auto* widget = safeThis.getComponent(); widget != nullptr && widget->menuGeneration == generation)
            widget->menuResultChosen (result);
    });

    // The menu window opens at once: the field hears its keys, and the first entry is highlighted
    // while the field keeps the typed text.
    if (auto* window = findResultMenuWindow())
    {
        if (editor != nullptr)
            editor->listenToMenuWindow (window);

        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    }
}

juce::Component* SearchWidget::findResultMenuWindow() const
{
    // JUCE names its menu windows "menu" and makes them modal when they open, so the menu just
    // shown is the current modal component. With another modal component in front the result is
    // null, and the caller skips the key handling.
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->getName() == "menu" ? modal : nullptr;
}

void SearchWidget::hideResults()
{
    // The flag is read before it is cleared, as the last step needs the old value. The dismissed
    // menu still answers 0 under the current generation, which merely clears the flag again.
    const bool wasShown = menuShown;
    menuShown = false;

    if (auto* target = getTypedTarget())
        target->clearResults();

    // Only a menu of ours is closed: an emptied field inside another menu leaves that menu open.
    if (wasShown)
        juce::PopupMenu::dismissAllActiveMenus();
}

void SearchWidget::menuResultChosen (int result)
{
    menuShown = false;
    auto* target = getTypedTarget();

    if (result == 0 || target == nullptr)
        return;

    // Reverses the id built in buildResultMenu: 20006 less 1 is 20005, which gives category 2 and
    // match 5.
    const int categoryIndex = (result - 1) / searchIdStride;
    const int matchIndex = (result - 1) % searchIdStride;

    // A store refilled since the menu was built may no longer hold that entry.
    if (! target->hasMatch (categoryIndex, matchIndex))
        return;

    // A copy, not a reference: matchChosen is the target's own code and may refill the store,
    // which would leave a reference dangling.
    const auto match = target->getMatch (categoryIndex, matchIndex);

    if (editor != nullptr)
    {
        // Sent without a change message, so query keeps the typed text and no new search opens the
        // menu again.
        editor->setText (match.text, false);
        editor->rememberMatch (match);
    }

    target->matchChosen (match, match.object, this);
    giveFocusBack();
}

void SearchWidget::giveFocusBack()
{
    // The pointer becomes null when the focus widget is deleted or was not given; the focus then
    // stays where it is.
    if (auto* focus = focusWidget.getComponent())
        focus->grabKeyboardFocus();
}

//==============================================================================
void SearchWidget::initializeContent()
{
    editor = std::make_unique<QueryTextEditor> (query, *this);
    editor->setTextToShowWhenEmpty (textWhenEmpty.getValue(), searchHintColour);
    addAndMakeVisible (*editor);
    // The editor is created after the widget may have received its size, so it is placed here
    // instead of waiting for the next resize.
    resized();

    ValueWidget<SearchInterface>::initializeContent();
}

void SearchWidget::deinitializeContent()
{
    // Done while the editor still exists. With no menu open the target's store is left as it is.
    if (menuShown)
        hideResults();

    if (editor != nullptr)
        removeChildComponent (editor.get());

    editor.reset();
    ValueWidget<SearchInterface>::deinitializeContent();
}

void SearchWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &query)
    {
        // After typing, both texts are already equal and the editor is left alone. A change from
        // elsewhere is copied in without a message, so it does not come back as a second change of
        // query.
        if (editor != nullptr && editor->getText() != query.getValue())
            editor->setText (query.getValue(), false);

        if (hasTarget())
            updateResults();
    }
    else if (&variable == &textWhenEmpty)
    {
        if (editor != nullptr)
            editor->setTextToShowWhenEmpty (textWhenEmpty.getValue(), searchHintColour);
    }

    ValueWidget<SearchInterface>::variableChanged (variable, changedObject);
}

void SearchWidget::targetChanged()
{
    // A new target is searched for the text already typed; with an empty query its store is
    // emptied instead.
    if (hasTarget())
        updateResults();
}

void SearchWidget::paint (juce::Graphics& g)
{
    ValueWidget<SearchInterface>::paint (g);

    // Must come before the frame height is read, which is 0 until the image is loaded. In a widget
    // 20 high, a 16 pixel icon is drawn at y 2.
    icon.ensureLoaded();
    icon.draw (g, 0, (getHeight() - icon.getFrameHeight()) / 2);
}

void SearchWidget::resized()
{
    // A square as wide as the widget is high stays free for the icon: at 250 by 20 the editor
    // starts at x 20 and is 230 wide. A widget narrower than its height gives width 0 instead of a
    // negative one.
    if (editor != nullptr)
        editor->setBounds (getHeight(), 0, juce::jmax (0, getWidth() - getHeight()), getHeight());
}

bool SearchWidget::keyPressed (const juce::KeyPress& key)
{
    // Left and Right that reach the widget itself are passed to the field, where they move the
    // caret, and are reported as used so they go no further.
    if (editor != nullptr && (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey)))
    {
        editor->keyPressed (key);
        return true;
    }

    return false;
}

bool SearchWidget::keyStateChanged (bool)
{
    // Claims key state changes while either arrow is held, matching what keyPressed consumes.
    return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::leftKey)
        || juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::rightKey);
}

void SearchWidget::computeDefaultSize (int& width, int& height)
{
    width = 250;
    height = 20;
}

//==============================================================================
SearchWidget::QueryTextEditor::QueryTextEditor (zek::StringObject& q, SearchWidget& w)
    : juce::TextEditor ({}, 0),
      query (q),
      owner (w)
{
    setWantsKeyboardFocus (true);
    setSelectAllWhenFocused (true);
    setFont (juce::Font (12.0f));
    // The text is set before the listener is added and without a message, so creating the editor
    // neither writes to query nor starts a search.
    setText (query.getValue(), false);
    addListener (this);
}

SearchWidget::QueryTextEditor::~QueryTextEditor()
{
    listenToMenuWindow (nullptr);
    removeListener (this);
}

void SearchWidget::QueryTextEditor::listenToMenuWindow (juce::Component* window)
{
    // Leaves the old window before joining the new one, so the field listens to one menu at a
    // time. A window already deleted has cleared the safe pointer and is skipped.
    if (auto* previous = menuWindow.getComponent())
        previous->removeKeyListener (this);

    menuWindow = window;

    if (window != nullptr)
        window->addKeyListener (this);
}

void SearchWidget::QueryTextEditor::textEditorTextChanged (juce::TextEditor&)
{
    // Start of the search path: the new value reaches SearchWidget::variableChanged, which
    // searches again when there is a target.
    query.setValue (getText());
}

bool SearchWidget::QueryTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        owner.giveFocusBack();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::F3Key))
    {
        selectAll();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // The comparison is exact, so editing the text after a choice, even its case, turns Return
        // back into a plain editor key.
        if (hasChosen && lastChosen.text == getText())
            if (auto* target = owner.getTypedTarget())
                target->matchChosen (lastChosen, lastChosen.object, &owner);

        return juce::TextEditor::keyPressed (key);
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        // Opens the menu again for unchanged text, for example after it was closed; with an empty
        // query it hides the results.
        owner.updateResults();
        return true;
    }

    return juce::TextEditor::keyPressed (key);
}

bool SearchWidget::QueryTextEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning false leaves the key to the menu window, which moves the highlight or picks the
    // entry itself.
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::upKey)
        || key.isKeyCode (juce::KeyPress::downKey))
        return false;

    // Handled here and not by the one-argument overload, because there Escape would give the focus
    // away; here the user stays in the field with the text selected.
    if (key.isKeyCode (juce::KeyPress::escapeKey) || key.isKeyCode (juce::KeyPress::F3Key))
    {
        owner.hideResults();
        selectAll();
        return true;
    }

    // Other keys are treated as if typed in the field, so a changed text searches again and
    // replaces the open menu.
    return keyPressed (key);
}

//==============================================================================
SearchWidgetClass::SearchWidgetClass()
    : CppClassOf ({ "ValueWidget(SearchInterface)", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (SearchWidget, query, "String", false),
                      ZEK_VARIABLE (SearchWidget, textWhenEmpty, "String", false),
                      ZEK_VARIABLE (SearchWidget, hideResultMenu, "Boolean", false) } })
{
}

} // namespace flox
