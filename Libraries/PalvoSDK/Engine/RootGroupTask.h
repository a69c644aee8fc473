#pragma once

#include "Zek/Network/GroupTask.h"

namespace palvo
{

/** The root of an engine's task tree: a group task that can be neither paused nor canceled, with
    nothing of its own but its class. */
class RootGroupTask : public zek::GroupTask
{
public:
    RootGroupTask() : zek::GroupTask (false, false) {}
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RootGroupTask" (base "GroupTask"). */
class RootGroupTaskClass : public zek::CppClassOf<RootGroupTask, RootGroupTaskClass>
{ public: RootGroupTaskClass(); };

} // namespace palvo
