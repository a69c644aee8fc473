#pragma once

#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Core/Hook.h"
#include "Zek/Core/Object.h"

#include <glm/vec2.hpp>

namespace zek { class Trigger; }

namespace palvo
{

//==============================================================================
/**
    A 2D drawing surface on which elements are placed: its physical size in meters and its resolution
    in pixels, the aspect ratio they give, the part of it that holds content and the rendering
    parameters of what is drawn into it. A two-number value (width, height) is set when neither number
    is 0 (a NaN counts as set). The layers that own canvases implement it; canvas values convert
    pixels and meters through it. A canvas is also a zek::Object (asObject) so that weak pointers can
    refer to it. Queries compute from the implementer's members and allocate nothing; they run on the
    thread of the rendering service that owns the elements.
*/
class Canvas
{
public:
    virtual ~Canvas() = default;

    /** The physical size in meters; (0, 0): not set. */
    virtual glm::vec2 getSize() const = 0;
    /** The resolution in pixels; (0, 0): not set. */
    virtual glm::vec2 getResolution() const = 0;
    /** Width / height of the size when it is set, else of the resolution when that is set, else 1. */
    virtual double getAspectRatio() const;
    /** The part of the canvas that holds content, in normalised canvas coordinates: the unit box here. */
    virtual Box2d getBounds() const;
    /** The canvas as an object of the model. */
    virtual zek::Object& asObject() = 0;
    /** The rendering parameters of what is rendered into the canvas; none by default. */
    virtual zek::Object* getRenderingParameters()    { return nullptr; }

    /** Whether the size is set. */
    bool hasSize() const;
    /** Whether the resolution is set. */
    bool hasResolution() const;
    /** The CanvasUnit element value of the most precise unit the canvas knows: meters with a size, else
        pixels with a resolution, else percents. */
    int getMostPreciseUnit() const;
    /** Percents always; pixels when the resolution is set; meters when the size is set; false for any
        other unit (a CanvasUnit element value). */
    bool supportsUnit (int unit) const;
    /** The canvas's extent in unit: (100, 100) in percents, the resolution in pixels, the size in
        meters; (0, 0) for any other unit. */
    glm::vec2 getSizeInUnit (int unit) const;
    /** Meters per pixel: size / resolution per axis when both are set, else (0.001, 0.001). */
    glm::vec2 getPixelSize() const;
    /** The size when it is set; else, with a resolution, the resolution at getPixelSize (a
        millimetre a pixel); else (1, 1). */
    glm::vec2 getMetricSize() const;
};

/** An object under which elements are placed on canvases: it answers the canvas of the child through
    which it was reached (null: none), the canvas of the content that child handles (its source; null
    by default), and owns a trigger that fires when its canvases change (null: it has none). */
class CanvasProvider
{
public:
    virtual ~CanvasProvider() = default;
    virtual Canvas* getCanvasOfChild (zek::Object& child) = 0;
    virtual Canvas* getSecondCanvasOfChild (zek::Object& child)     { juce::ignoreUnused (child); return nullptr; }
    virtual zek::Trigger* getCanvasChangedTrigger()                 { return nullptr; }
    /** Tells that the canvases given to the children changed: trips the canvas-changed trigger (its
        count goes up and a change is signalled) when there is one. Implementations that override it
        pass the news on and always trip the trigger too. */
    virtual void signalCanvasChanged();
};

/** The nearest ancestor of object (parent first, the object itself excluded) that is a canvas
    provider, looking at most depth levels up (a negative depth: no limit); null when there is none. */
CanvasProvider* findParentCanvasProvider (const zek::Object& object, int depth);

/** The canvas of nothing: size and resolution 0 × 0, aspect ratio 1, the unit box. */
class EmptyCanvas : public zek::Object, public Canvas
{
public:
    glm::vec2 getSize() const override          { return {}; }
    glm::vec2 getResolution() const override    { return {}; }
    double getAspectRatio() const override      { return 1.0; }
    zek::Object& asObject() override            { return *this; }

    /** The one shared instance, made by the first call (whichever thread makes it, and however many
        ask at once) and kept until the program ends. */
    static EmptyCanvas& getInstance();
};

/** The canvas in which the object's element is placed: the nearest ancestor (the object itself
    excluded) that is a canvas provider is asked for the canvas of the child through which it was
    reached, and the walk stops there whatever it answers; the shared EmptyCanvas when there is no
    provider or it answers none. */
Canvas& getElementCanvas (const zek::Object& object);
/** getElementCanvas, and in sourceCanvas the same provider's second canvas of that child (the
    canvas of the content the element handles); the shared EmptyCanvas in its place likewise. */
Canvas& getElementCanvas (const zek::Object& object, Canvas*& sourceCanvas);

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
