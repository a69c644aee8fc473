#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Utilities/SearchInterface.h"

namespace flox
{

//==============================================================================
/**
    The row of one search result: it shows the match's text as its label and the match's class as
    its icons (the class icon behind, its overlay icon over it). The row has no target and no
    children; its label is the match's text all the same.

    The match is copied; its class is not owned and must outlive the row, as the search results
    the row comes from do. Not abstract, no variables of its own. Message thread only.
*/
class SearchMatchTableRow : public ObjectTableRow
{
public:
    /** An empty match: no text, no class. */
    SearchMatchTableRow();
    explicit SearchMatchTableRow (const SearchInterface::Match& match);
    ~SearchMatchTableRow() override;

    const SearchInterface::Match& getMatch() const noexcept     { return match; }

    //==============================================================================
    zek::Class* getOverlayIconClass() override      { return match.iconClass; }
    zek::Class* getIconClass() override             { return match.iconClass; }
    /** The match's text. */
    juce::String computeLabel() override            { return match.text; }
    /** label := the match's text, also without a target (signalled again when it is the same). */
    void updateLabel() override;

private:
    SearchInterface::Match match;
};

/** The meta-class "SearchMatchTableRow": base "ObjectTableRow", concrete, no variables. */
class SearchMatchTableRowClass : public zek::CppClassOf<SearchMatchTableRow, SearchMatchTableRowClass>
{
public:
    SearchMatchTableRowClass();
};

} // namespace flox
