/*
 * Stores search matches in named categories, ranks them for display and presents a match as a
 * popup menu row. addMatch and appendCategory fill the store and keep the total in step, and
 * clearResults resets both. The display order functions leave the store unsorted and return
 * positions in it, which serve as indexes for getCategory and getMatch. A row paints its match and
 * lets the match's object be dragged out.
 */
#include "Flox/Utilities/SearchInterface.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/SkinFiles.h"

#include <algorithm>
#include <numeric>

namespace flox
{

namespace
{
    /** Code-point order, as the ranking compares names and texts (upper case before lower case). */
    int compareSearchTexts (const juce::String& a, const juce::String& b)
    {
        return a.compare (b);
    }

    std::vector<int> searchIndexes (size_t count)
    {
        std::vector<int> indexes (count);
        std::iota (indexes.begin(), indexes.end(), 0);
        return indexes;
    }
}

//==============================================================================
juce::String SearchInterface::getTitle()
{
    return "Search";
}

// Returned without an owner: the component is reference counted, so the menu or a counted pointer
// has to take it. The look-and-feel is only referred to and must outlive the component.
juce::PopupMenu::CustomComponent* SearchInterface::createMatchComponent (const Match& match, juce::LookAndFeel& lookAndFeel)
{
    auto* component = new CustomComponent (match);
    component->setLookAndFeel (&lookAndFeel);
    return component;
}

void SearchInterface::clearResults()
{
    categories.clear();
    totalMatches = 0;
}

void SearchInterface::addMatch (const juce::String& categoryName, const juce::String& text, zek::Class* iconClass,
                                zek::Object* object, double score)
{
    ++totalMatches;

    // Names are compared exactly, case included; if several categories share the name, the first
    // one gets the match.
    auto it = std::find_if (categories.begin(), categories.end(),
                            [&categoryName] (const Category& c) { return c.name == categoryName; });

    // Growing the vector invalidates the old iterator, so the one insert returns is used.
    if (it == categories.end())
        it = categories.insert (categories.end(), Category { categoryName, {} });

    it->matches.push_back ({ text, iconClass, object, score });
}

// Does not look for an existing category of that name, so a second one can arise; an empty list
// still adds its category.
void SearchInterface::appendCategory (const juce::String& name, const std::vector<Match>& matches)
{
    categories.push_back ({ name, matches });
    totalMatches += (juce::int64) matches.size();
}

const SearchInterface::Category& SearchInterface::getCategory (int index) const
{
    jassert (juce::isPositiveAndBelow (index, (int) categories.size()));  // ask getCategoryCount first
    return categories[(size_t) index];
}

const SearchInterface::Match& SearchInterface::getMatch (int categoryIndex, int matchIndex) const
{
    jassert (hasMatch (categoryIndex, matchIndex));  // ask hasMatch first
    return categories[(size_t) categoryIndex].matches[(size_t) matchIndex];
}

bool SearchInterface::hasMatch (int categoryIndex, int matchIndex) const noexcept
{
    // The category index must be tested first, because the second test reads that category's
    // matches.
    return juce::isPositiveAndBelow (categoryIndex, (int) categories.size())
        && juce::isPositiveAndBelow (matchIndex, (int) categories[(size_t) categoryIndex].matches.size());
}

//==============================================================================
std::vector<int> SearchInterface::getCategoryDisplayOrder() const
{
    std::vector<double> sums;

    for (auto& category : categories)
    {
        // A category ranks by the sum of its scores, not its best one: matches of 0.5 and 0.4 put
        // it ahead of a category with a single 0.8.
        double sum = 0.0;

        for (auto& match : category.matches)
            sum += match.score;

        sums.push_back (sum);
    }

    auto order = searchIndexes (categories.size());

    // Stable: equal sums and names keep the store's order.
    std::stable_sort (order.begin(), order.end(), [&] (int a, int b)
    {
        if (sums[(size_t) a] != sums[(size_t) b])
            return sums[(size_t) a] > sums[(size_t) b];

        return compareSearchTexts (categories[(size_t) a].name, categories[(size_t) b].name) < 0;
    });

    return order;
}

std::vector<int> SearchInterface::getMatchDisplayOrder (int categoryIndex) const
{
    const auto& matches = getCategory (categoryIndex).matches;
    auto order = searchIndexes (matches.size());

    std::stable_sort (order.begin(), order.end(), [&matches] (int a, int b)
    {
        const auto& first = matches[(size_t) a];
        const auto& second = matches[(size_t) b];

        if (first.score != second.score)
            return first.score > second.score;

        if (const auto c = compareSearchTexts (first.text, second.text); c != 0)
            return c < 0;

        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // guarantee. Equal scores and texts thus follow object addresses, which may differ between
        // runs.
        return std::less<const zek::Object*>() (first.object, second.object);
    });

    return order;
}

//==============================================================================
SearchInterface::CustomComponent::CustomComponent (const Match& m)
    : juce::PopupMenu::CustomComponent (true),
      match (m)
{
    // Without a class or an icon path the icon stays null, and paint indents the text instead.
    if (match.iconClass != nullptr)
        if (const auto path = getClassIconPath (match.iconClass); path.isNotEmpty())
            icon = loadSkinImage (path);
}

void SearchInterface::CustomComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 300;
    idealHeight = 22;
}

void SearchInterface::CustomComponent::paint (juce::Graphics& g)
{
    const auto height = getHeight();
    int x = 2;

    if (icon.isValid())
    {
        // In a row 22 high, a 16 x 16 icon keeps side 16 and the text starts at 2 + 16 + 4 = 22; a
        // 64 x 32 icon is fitted into a square of 20.
        const int side = juce::jmin (height - 2, juce::jmax (icon.getWidth(), icon.getHeight()));
        g.drawImageWithin (icon, x, (height - side) / 2, side, side, juce::RectanglePlacement::centred);
        x += side + 4;
    }
    else
    {
        x += 4;
    }

    g.setColour (findColour (juce::PopupMenu::textColourId));
    g.setFont (juce::Font ((float) juce::jlimit (10, 15, height - 7)));
    g.drawFittedText (match.text, x, 0, getWidth() - x - 2, height, juce::Justification::centredLeft, 1);

    // Painted last, over icon and text, so the colour has to stay translucent for them to show
    // through.
    if (isItemHighlighted())
    {
        g.setColour (findColour (FloxLookAndFeel::selectionColourId).withAlpha (0.25f));
        g.fillRect (getLocalBounds());
    }
}

void SearchInterface::CustomComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Drag events keep coming while the mouse moves, so a drag already running must not start
    // another; a plain click starts none.
    if (match.object == nullptr || isDragAndDropActive() || ! event.mouseWasDraggedSinceMouseDown())
        return;

    auto description = DragDescription::create (*match.object, event.mods);

    // The var shares ownership of the description, which keeps it alive after this method returns.
    // Given an empty image, JUCE drags a snapshot of the row.
    if (description != nullptr)
        startDragging (juce::var (description.get()), this, juce::ScaledImage(), true, nullptr, &event.source);
}

} // namespace flox
