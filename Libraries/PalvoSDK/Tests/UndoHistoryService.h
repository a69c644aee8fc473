#pragma once

#include "Zek/Network/History.h"
#include "Zek/Network/Service.h"

namespace palvo::test
{

/** A service, never started, that keeps the undo history of the spaces it owns: a test gives a
    space to it (ObjectSpace::setOwnerService) to see which changes become undo steps. */
class UndoHistoryService : public zek::Service
{
public:
    explicit UndoHistoryService (const juce::String& serviceName) : zek::Service (serviceName) {}
    zek::History* getHistory() override             { return &history; }
    zek::History history;
};

} // namespace palvo::test
