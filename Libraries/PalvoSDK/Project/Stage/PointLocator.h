#pragma once

#include "PalvoSDK/Project/Stage/Locator.h"

namespace palvo
{

//==============================================================================
/** The system's own locator: a point of the stage, without an identifier. Its changes are atomic.
    No variables of its own. */
class PointLocator : public Locator
{
public:
    PointLocator();
    ~PointLocator() override;

    /** None: a point locator is named like any element. */
    LocatorIdentifier* getIdentifier() const override      { return nullptr; }
    bool areChangesAtomic() const override                  { return true; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PointLocator": base "Locator". */
class PointLocatorClass : public zek::CppClassOf<PointLocator, PointLocatorClass>
{ public: PointLocatorClass(); };

} // namespace palvo
