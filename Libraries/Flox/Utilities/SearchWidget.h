#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/SearchInterface.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

//==============================================================================
/**
    A search field over a SearchInterface, its target: a magnifier icon, then a one-line editor. As
    the user types, the widget asks the target for the matches of the lower-cased text and shows them
    in a popup menu grouped by category, best first (see buildResultMenu); choosing an entry puts its
    text in the field, hands the match to the target (matchChosen) and gives the keyboard focus back
    to the focus widget. Without a target (or with an object that is no search interface) typing
    only changes query.

    Variables, after those of ObjectValueWidget: query (String), the typed text; textWhenEmpty
    (String), the grey hint while the field is empty; hideResultMenu (Boolean), search without
    showing the menu. Shown also without a target (class attribute "handlesNullTarget" true).

    Keys in the field: Escape gives the focus back; F3 selects the text; Return chooses again the
    match just chosen when the text is still its text; Up and Down search again. While the menu is
    open, Return, Up and Down go to the menu, Escape and F3 close it and select the text, and other
    keys keep typing in the field. Message thread only.
*/
class SearchWidget : public ValueWidget<SearchInterface>
{
public:
    /** No target, the icon "search.png", a left margin of 6. */
    SearchWidget();
    /** Over searchInterface, with the icon at iconPath, hint as textWhenEmpty and a focus widget (may
        be null) that gets the keyboard focus back after a choice or Escape; a left margin of 8. */
    SearchWidget (SearchInterface* searchInterface, const juce::String& iconPath, const juce::String& hint,
                  LegacyWidget* focusWidget);
    ~SearchWidget() override;

    zek::StringObject query;
    zek::StringObject textWhenEmpty;
    zek::Boolean hideResultMenu;

    /** The text the field shows: the query, else the text for an empty query. */
    juce::String getDisplayedText() const;

    //==============================================================================
    /** The menu of the target's current results, as the widget shows it: at most 8 categories in
        display order (7 and a header "<n> other categories..." when there are more), each a header
        "<name> (<count>)" then at most 8 matches (7 and a disabled "<n> other matches..." when more).
        A match's id is categoryIndex * 10000 + matchIndex + 1 (store positions); the disabled items
        take 1000000, 1000001... in order. An empty store gives "No items match your search". */
    static juce::PopupMenu buildResultMenu (SearchInterface& searchInterface, juce::LookAndFeel& lookAndFeel);

    /** Searches query again when it is not empty, else hides the results. */
    void updateResults();
    /** Fills the target's store for text and, unless hideResultMenu, shows the result menu. */
    void showResults (const juce::String& text);
    /** Closes the menu and empties the target's store. */
    void hideResults();
    /** Whether the result menu is up. */
    bool isShowingResults() const noexcept                     { return menuShown; }

    /** What the menu's answer does: 0 nothing; else the match with that id is chosen as by a click.
        An id outside the current store is ignored. */
    void menuResultChosen (int result);

    /** The editor the user types in, while the widget is initialized (else null). */
    juce::TextEditor* getQueryEditor() const noexcept;

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void targetChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    /** 250 by 20 pixels. */
    void computeDefaultSize (int& width, int& height) override;

    /** The field the widget's text is typed in; it listens to its own text and keys, and to the keys
        that reach the result menu while it is open. */
    class QueryTextEditor : public juce::TextEditor,
                            public juce::KeyListener,
                            private juce::TextEditor::Listener
    {
    public:
        QueryTextEditor (zek::StringObject& query, SearchWidget& owner);
        ~QueryTextEditor() override;

        /** Remembers the match last chosen, for Return. */
        void rememberMatch (const SearchInterface::Match& match)    { lastChosen = match; hasChosen = true; }
        /** Listens to the keys of the menu window that shows the results (null: none). */
        void listenToMenuWindow (juce::Component* window);

        bool keyPressed (const juce::KeyPress& key) override;
        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    private:
        zek::StringObject& query;
        SearchWidget& owner;
        SearchInterface::Match lastChosen;
        bool hasChosen = false;
        juce::Component::SafePointer<juce::Component> menuWindow;

        void textEditorTextChanged (juce::TextEditor&) override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueryTextEditor)
    };

private:
    SkinBitmap icon;
    std::unique_ptr<QueryTextEditor> editor;
    juce::Component::SafePointer<juce::Component> focusWidget;
    bool menuShown = false;
    int menuGeneration = 0;

    void giveFocusBack();
    juce::Component* findResultMenuWindow() const;
};

/** The meta-class "SearchWidget": base "ValueWidget(SearchInterface)", class attribute
    "handlesNullTarget" true; query, textWhenEmpty and hideResultMenu. */
class SearchWidgetClass : public zek::CppClassOf<SearchWidget, SearchWidgetClass>
{
public:
    SearchWidgetClass();
};

} // namespace flox
