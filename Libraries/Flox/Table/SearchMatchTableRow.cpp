#include "Flox/Table/SearchMatchTableRow.h"

namespace flox
{

SearchMatchTableRow::SearchMatchTableRow() = default;

SearchMatchTableRow::SearchMatchTableRow (const SearchInterface::Match& matchToShow)
    : match (matchToShow)
{
    label.setValue (match.text, zek::Notify::no);
}

SearchMatchTableRow::~SearchMatchTableRow() = default;

void SearchMatchTableRow::updateLabel()
{
    // A row without target would show nothing: the match's text is its label whatever the target.
    const auto text = computeLabel();

    if (text == label.getValue())
        label.changed();
    else
        label.setValue (text);
}

SearchMatchTableRowClass::SearchMatchTableRowClass()
    : CppClassOf ({ "ObjectTableRow" })
{
}

} // namespace flox
