#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/SearchInterface.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

//==============================================================================
/**
    A search field over a SearchInterface. Its variables, after those of ObjectValueWidget: query
    (String), the text typed; textWhenEmpty (String), shown greyed while the query is empty; and
    hideResultMenu (Boolean). It is shown also while it has no target (class attribute
    "handlesNullTarget" true).
*/
class SearchWidget : public ValueWidget<SearchInterface>
{
public:
    SearchWidget();
    ~SearchWidget() override;

    zek::StringObject query;
    zek::StringObject textWhenEmpty;
    zek::Boolean hideResultMenu;

    /** The text the field shows: the query, else the text for an empty query. */
    juce::String getDisplayedText() const;

    void paint (juce::Graphics& g) override;
    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "SearchWidget": base "ValueWidget(SearchInterface)", class attribute
    "handlesNullTarget" true; query, textWhenEmpty and hideResultMenu. */
class SearchWidgetClass : public zek::CppClassOf<SearchWidget, SearchWidgetClass>
{
public:
    SearchWidgetClass();
};

} // namespace flox
