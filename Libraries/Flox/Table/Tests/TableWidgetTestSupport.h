#pragma once

// Support for the tests that show a table in a table widget: making the widget as a test wants it
// and delivering its asynchronous triggers as the message loop would.

#include "Flox/Table/TableWidget.h"

#include <set>
#include <vector>

namespace flox::test
{

/** Delivers the pending asynchronous triggers of the table widget and of every widget inside it
    (their default-size changes, the widget's row rebuild and relayout), as the message loop would,
    until none is left. */
inline void deliverTableWidgetTriggers (TableWidget& tableWidget)
{
    for (int round = 0; round < 20; ++round)
    {
        std::vector<zek::AsyncTrigger*> pending;
        std::vector<Widget*> toVisit { &tableWidget };
        std::set<Widget*> visited;

        while (! toVisit.empty())
        {
            auto* next = toVisit.back();
            toVisit.pop_back();

            // A component may stand for its widget again (a viewport's JUCE viewport).
            if (! visited.insert (next).second)
                continue;

            if (next->defaultSizeChangedTrigger.isPending())
                pending.push_back (&next->defaultSizeChangedTrigger);

            next->getChildWidgets (toVisit);
        }

        for (auto* trigger : { &tableWidget.rowsChangedTrigger, &tableWidget.relayoutTrigger })
            if (trigger->isPending())
                pending.push_back (trigger);

        if (pending.empty())
            return;

        for (auto* trigger : pending)
            trigger->perform (zek::Notify::yes);
    }
}

/** A new table widget of class W (the caller holds its reference) showing table within bounds:
    prepare sets its variables before it takes the table, it goes into parent when one is given,
    then it is initialised and its triggers delivered. */
template <class W = TableWidget, class Prepare>
W* showTableWidget (zek::Object& table, juce::Rectangle<int> bounds, Prepare&& prepare, juce::Component* parent = nullptr)
{
    auto* tableWidget = new W();
    tableWidget->addReference();
    prepare (*tableWidget);
    tableWidget->setTarget (&table, true);
    tableWidget->setBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());

    if (parent != nullptr)
        parent->addAndMakeVisible (tableWidget);

    tableWidget->initialize();
    deliverTableWidgetTriggers (*tableWidget);
    return tableWidget;
}

} // namespace flox::test
