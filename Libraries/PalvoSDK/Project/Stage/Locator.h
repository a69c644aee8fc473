#pragma once

#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"

#include <utility>

namespace palvo
{

class GraphicsRenderer;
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
    /** A figure of merit of the locator, as its kind defines it (no caller here reads it). */
    virtual double getWeight() const = 0;
    /** A pair of figures that the locator's kind defines (no caller here reads them). */
    virtual std::pair<double, double> getExtent() const = 0;
    /** Drawn on the stage by a display that shows its locators, under the display's matrices.
        Nothing here. */
    virtual void renderOnStage (GraphicsRenderer& /*renderer*/) {}

    /** The identifier's text when there is one, else the element's default name. */
    juce::String getDefaultName() const override;
    /** The element's dependencies, then the identifier when there is one. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;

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
