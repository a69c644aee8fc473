#pragma once

#include "Zek/Atomic/Trigger.h"

namespace palvo
{

//==============================================================================
/** The trigger type of a camera's `makeCurrent`: a plain trigger; the camera reacts to it. */
class MakeCurrentCameraTrigger : public zek::Trigger
{
public:
    MakeCurrentCameraTrigger();
    ~MakeCurrentCameraTrigger() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MakeCurrentCameraTrigger": base "Trigger". */
class MakeCurrentCameraTriggerClass : public zek::CppClassOf<MakeCurrentCameraTrigger, MakeCurrentCameraTriggerClass>
{ public: MakeCurrentCameraTriggerClass(); };

} // namespace palvo
