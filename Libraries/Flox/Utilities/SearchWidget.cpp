#include "Flox/Utilities/SearchWidget.h"

namespace flox
{

SearchWidget::SearchWidget()
{
    for (auto* variable : std::initializer_list<Object*> { &query, &textWhenEmpty, &hideResultMenu })
        variable->setParent (this);
}

SearchWidget::~SearchWidget() = default;

juce::String SearchWidget::getDisplayedText() const
{
    return query.getValue().isNotEmpty() ? query.getValue() : textWhenEmpty.getValue();
}

void SearchWidget::paint (juce::Graphics& g)
{
    ValueWidget<SearchInterface>::paint (g);

    const bool empty = query.getValue().isEmpty();
    g.setColour (findColour (juce::TextEditor::textColourId).withMultipliedAlpha (empty ? 0.5f : 1.0f));
    g.setFont (14.0f);
    g.drawFittedText (getDisplayedText(), getLocalBounds().reduced (4, 0), juce::Justification::centredLeft, 1);
}

void SearchWidget::computeDefaultSize (int& width, int& height)
{
    width = 150;
    height = 24;
}

SearchWidgetClass::SearchWidgetClass()
    : CppClassOf ({ "ValueWidget(SearchInterface)", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (SearchWidget, query, "String", false),
                      ZEK_VARIABLE (SearchWidget, textWhenEmpty, "String", false),
                      ZEK_VARIABLE (SearchWidget, hideResultMenu, "Boolean", false) } })
{
}

} // namespace flox
