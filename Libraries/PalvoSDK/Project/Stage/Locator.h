#pragma once

#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"

namespace palvo
{

class LocatorIdentifier;

//==============================================================================
/**
    A reference point of the stage, placed in 3D in the frame of the stage display that lists it:
    its `placement` is a new PositionOrientation3dPlacement by default. Abstract: the point locator
    is the system's own kind, detection extensions bring others. Rendering thread, except editing.
*/
class Locator : public Placed3dElement
{
public:
    Locator();
    ~Locator() override;

    /** The identifier that names the locator, or null. */
    virtual LocatorIdentifier* getIdentifier() const = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Locator": abstract, base "Placed3dElement"; `placement` defaults to a new
    PositionOrientation3dPlacement. */
class LocatorClass : public zek::CppClassOf<Locator, LocatorClass>
{
public:
    LocatorClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
