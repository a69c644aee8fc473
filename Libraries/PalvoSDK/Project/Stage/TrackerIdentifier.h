#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "Zek/Atomic/StringObject.h"

namespace palvo
{

//==============================================================================
/** The controller of a tracking device's event: the `name` of the tracker it moves. Abstract: the
    tracking device kinds bring their identifiers. */
class TrackerIdentifier : public ControllerIdentifier
{
public:
    TrackerIdentifier();
    ~TrackerIdentifier() override;

    zek::StringObject name;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TrackerIdentifier": abstract, base "ControllerIdentifier"; name (String). */
class TrackerIdentifierClass : public zek::CppClassOf<TrackerIdentifier, TrackerIdentifierClass>
{ public: TrackerIdentifierClass(); };

} // namespace palvo
