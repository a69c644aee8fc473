#pragma once

#include "Zek/Core/Hook.h"
#include "Zek/Core/Object.h"

#include <glm/vec2.hpp>

namespace zek { class Trigger; }

namespace palvo
{

//==============================================================================
/**
    A 2D drawing surface on which elements are placed: its physical size in meters and its resolution
    in pixels. The layers that own canvases implement it; canvas values convert pixels and meters
    through it. A canvas is also a zek::Object (asObject) so that weak pointers can refer to it.
*/
class Canvas
{
public:
    virtual ~Canvas() = default;

    /** The physical size in meters. */
    virtual glm::vec2 getSize() const = 0;
    /** The resolution in pixels. */
    virtual glm::vec2 getResolution() const = 0;
    /** The canvas as an object of the model. */
    virtual zek::Object& asObject() = 0;
    /** The canvas's own rendering parameters; none by default. */
    virtual zek::Object* getRenderingParameters()    { return nullptr; }

    /** Percents always; pixels when both sides of the resolution are non-zero; meters when both sides
        of the size are non-zero; false for any other unit (a CanvasUnit element value). */
    bool supportsUnit (int unit) const;
};

/** An object under which elements are placed on canvases: it answers the canvas of the child through
    which it was reached (null: none), the second canvas of that child (null by default), and owns a
    trigger that fires when its canvases change (null: it has none). */
class CanvasProvider
{
public:
    virtual ~CanvasProvider() = default;
    virtual Canvas* getCanvasOfChild (zek::Object& child) = 0;
    virtual Canvas* getSecondCanvasOfChild (zek::Object& child)     { juce::ignoreUnused (child); return nullptr; }
    virtual zek::Trigger* getCanvasChangedTrigger()                 { return nullptr; }
};

/** The nearest ancestor of object (parent first, the object itself excluded) that is a canvas
    provider, looking at most depth levels up (a negative depth: no limit); null when there is none. */
CanvasProvider* findParentCanvasProvider (const zek::Object& object, int depth);

/** The canvas of nothing: size and resolution 0 × 0. */
class EmptyCanvas : public zek::Object, public Canvas
{
public:
    glm::vec2 getSize() const override          { return {}; }
    glm::vec2 getResolution() const override    { return {}; }
    zek::Object& asObject() override            { return *this; }

    /** The one shared instance. */
    static EmptyCanvas& getInstance();
};

/** The canvas in which the object's element is placed: the nearest ancestor (the object itself
    excluded) that is a canvas provider is asked for the canvas of the child through which it was
    reached; the shared EmptyCanvas when there is none or it answers none. */
Canvas& getElementCanvas (const zek::Object& object);

/** The base that marks the element classes (palvo::Element derives from it), so that the media
    values find the nearest element among their ancestors without knowing the element module. */
class ElementMarker
{
public:
    virtual ~ElementMarker() = default;
};

/** The base that marks the composition elements (palvo::Compo of the layer module will derive from
    it): rendering parameters look for one as their parent or grandparent. */
class CompoMarker
{
public:
    virtual ~CompoMarker() = default;
};

/** The nearest ancestor of object (itself excluded) that is an element (an ElementMarker), or null. */
zek::Object* findElement (const zek::Object& object);

//==============================================================================
/** Installed by the engine: the engine configuration (an object with the variable "currentCanvasUnit",
    a CanvasUnit) of the engine that object belongs to, or null. */
extern zek::Hook<zek::Object* (const zek::Object&)> engineConfigurationFinder;

/** The engine configuration of the object through engineConfigurationFinder; null without one. */
zek::Object* findEngineConfiguration (const zek::Object& object);

/** The CanvasUnit element value in which canvas values are shown by default for the object: the
    "currentCanvasUnit" of its engine configuration, percents when there is none. */
int getCurrentCanvasUnit (const zek::Object& object);

} // namespace palvo
