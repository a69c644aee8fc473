#pragma once

#include "Zek/Core/Class.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class ObjectValueWidget;

//==============================================================================
/**
    What a search widget searches: the kinds of search derive from it and fill its result store for
    a query. The store is a list of categories, each a named list of matches, refilled on every
    search; the widget shows it grouped and ranked (getCategoryDisplayOrder, getMatchDisplayOrder).

    The store is plain data, not reflected and not saved. Message thread only.
*/
class SearchInterface : public zek::Object
{
public:
    /** One result: the text shown and compared, the class whose icon it shows (may be null), the
        object it designates (not owned) and its score (higher is better). */
    struct Match
    {
        juce::String text;
        zek::Class* iconClass = nullptr;
        zek::Object* object = nullptr;
        double score = 0.0;
    };

    /** A named group of matches, in the order they were added. */
    struct Category
    {
        juce::String name;
        std::vector<Match> matches;
    };

    SearchInterface() = default;

    //==============================================================================
    /** The title of the search; "Search". */
    virtual juce::String getTitle();
    /** Fills the store with the matches of query (the search widget passes it lower-cased). */
    virtual void search (const juce::String& query) = 0;
    /** The user chose match, which designates object, in widget. */
    virtual void matchChosen (const Match& match, zek::Object* object, ObjectValueWidget* widget) = 0;
    /** A new menu entry showing match (see CustomComponent), owned by the caller. */
    virtual juce::PopupMenu::CustomComponent* createMatchComponent (const Match& match, juce::LookAndFeel& lookAndFeel);
    /** Empties the store: no category, a total of 0. */
    virtual void clearResults();

    //==============================================================================
    /** Appends a match to the category named exactly categoryName (case counts), which is appended
        at the end when there is none yet; counts it in the total. */
    void addMatch (const juce::String& categoryName, const juce::String& text, zek::Class* iconClass,
                   zek::Object* object, double score);

    int getCategoryCount() const noexcept                      { return (int) categories.size(); }
    /** The category at index (asserted in range). */
    const Category& getCategory (int index) const;
    /** The match at matchIndex of the category at categoryIndex (asserted in range). */
    const Match& getMatch (int categoryIndex, int matchIndex) const;
    /** Whether both indexes point into the store. */
    bool hasMatch (int categoryIndex, int matchIndex) const noexcept;
    /** The total number of matches added since the store was last cleared. */
    juce::int64 getMatchCount() const noexcept                 { return totalMatches; }

    //==============================================================================
    /** The indexes of the categories, in the order they are shown: by the sum of their matches'
        scores, highest first; equal sums by name (code points, so case counts); then by store order. */
    std::vector<int> getCategoryDisplayOrder() const;
    /** The indexes of a category's matches, in the order they are shown: by score, highest first;
        equal scores by text (code points); equal texts by the object's address, lower first. */
    std::vector<int> getMatchDisplayOrder (int categoryIndex) const;

    //==============================================================================
    /**
        One entry of the result menu: the match's class icon (from the current skin, when the match
        has a class) and its text. While highlighted it lays the look-and-feel's selection colour at
        alpha 0.25 over the row; dragging it starts a drag of the match's object. Ideal size 300 by 22.
    */
    class CustomComponent : public juce::PopupMenu::CustomComponent,
                            public juce::DragAndDropContainer
    {
    public:
        explicit CustomComponent (const Match& match);

        const Match& getMatch() const noexcept                  { return match; }

        void getIdealSize (int& idealWidth, int& idealHeight) override;
        void paint (juce::Graphics& g) override;
        void mouseDrag (const juce::MouseEvent& event) override;

    private:
        Match match;
        juce::Image icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComponent)
    };

protected:
    /** Appends a whole category (a copy of matches) and counts its matches in the total. */
    void appendCategory (const juce::String& name, const std::vector<Match>& matches);

private:
    std::vector<Category> categories;
    juce::int64 totalMatches = 0;
};

/** The meta-class "SearchInterface": abstract, no variables. */
class SearchInterfaceClass : public zek::CppClassOf<SearchInterface, SearchInterfaceClass>
{
public:
    SearchInterfaceClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
