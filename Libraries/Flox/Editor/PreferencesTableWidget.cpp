/*
 * Colours the category labels: the base class builds each main column cell, then the row's label
 * text picks a colour from a fixed word table.
 */
#include "Flox/Editor/PreferencesTableWidget.h"

#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

namespace flox
{

PreferencesTableWidget::PreferencesTableWidget() = default;

PreferencesTableWidget::PreferencesTableWidget (Table* table) : TableWidget (table)
{
}

PreferencesTableWidget::~PreferencesTableWidget() = default;

juce::Colour PreferencesTableWidget::getCategoryColour (const juce::String& label)
{
    // Unused word places are null and are skipped by the search below.
    struct CategoryColour { const char* words[3]; juce::uint32 argb; };

    // Tested in this order: the first kind whose words the label contains wins.
    static constexpr CategoryColour kinds[] =
    {
        { { "Video Output", "Window", "GPU" }, 0xffe84a5f },
        { { "Video Input", nullptr, nullptr }, 0xff8fcfa0 },
        { { "Control", nullptr, nullptr },     0xfffeceab },
        { { "Clock", nullptr, nullptr },       0xff93aab3 },
        { { "Audio", nullptr, nullptr },       0xff99b898 },
        { { "Network", nullptr, nullptr },     0xff93aab3 },
        { { "Storage", nullptr, nullptr },     0xff887aea },
    };

    // The match is case-sensitive and finds parts of words: "Additional Video Outputs" and "Video
    // Outputs" both contain "Video Output" and get the same colour. "Audio Control" takes the
    // colour of "Control", which stands before "Audio".
    for (const auto& kind : kinds)
        for (const auto* word : kind.words)
            if (word != nullptr && label.contains (word))
                return juce::Colour (kind.argb);

    return juce::Colour (0xffdddddd);
}

Widget* PreferencesTableWidget::createMainColumnWidget (ObjectTableRow& row, bool ignoreIndentation, bool expandButtonAtRight)
{
    auto* cell = TableWidget::createMainColumnWidget (row, ignoreIndentation, expandButtonAtRight);

    // A cell of another type is returned as the base made it, uncoloured.
    if (auto* mainColumn = dynamic_cast<MainColumnTableRowWidget*> (cell))
    {
        auto text = row.label.getValue();

        // An empty stored label would match no word and give the fallback colour, so the text is
        // computed here when the row has a target.
        if (text.isEmpty() && row.getTarget() != nullptr)
            text = row.computeLabel();

        mainColumn->labelColour.setColour (getCategoryColour (text));
    }

    return cell;
}

//==============================================================================
PreferencesTableWidgetClass::PreferencesTableWidgetClass()
    : CppClassOf ({ "TableWidget", false })
{
}

} // namespace flox
