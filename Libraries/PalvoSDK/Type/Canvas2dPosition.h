#pragma once

#include "PalvoSDK/Type/CanvasValue.h"

#include <glm/vec2.hpp>

namespace palvo
{

class Canvas2dPositionClass;

//==============================================================================
/**
    A point on the canvas of its element: x and y are fractions of the canvas width and height.
    Older States give the point in a unit ({unit = pixels, x = 960, y = 540}) or, in version 1, in
    percents without a unit; such amounts are converted through the canvas (Part of CanvasValue's
    pending conversion). An older "z" entry is ignored.
*/
class Canvas2dPosition : public zek::Object
{
public:
    Canvas2dPosition();
    explicit Canvas2dPosition (const glm::vec2& fractions);
    ~Canvas2dPosition() override;

    HorizontalCanvasValue x;
    VerticalCanvasValue y;

    /** The stored fractions (pending conversions are not resolved). */
    glm::vec2 toVec2() const noexcept   { return { (float) x.getValue(), (float) y.getValue() }; }
    /** Sets x then y as fractions. */
    void setVec2 (const glm::vec2& fractions, zek::Notify notify = zek::Notify::yes);
    /** x and y in pixels, converted through the canvas. */
    void setPixels (int pixelX, int pixelY);

    static Canvas2dPositionClass* getStaticClass() noexcept;

    //==============================================================================
    bool isConvertibleTo (zek::Object& target) override;
    /** Version 1, or an entry "unit": the amounts in that unit (percents for version 1); else the variables. */
    bool load (zek::ObjectImporter& importer) override;
    /** "z" is accepted and ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    int getNumComponents() const override   { return 2; }
    zek::Object* getComponent (int index) override;
    /** A graphics::Vector2d takes the fractions. */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a graphics::Vector2d: setVec2 in single precision. */
    bool assignFrom (const zek::Object& source) override;

private:
    bool loadInUnit (zek::ObjectImporter& importer, int unit);
};

/** "Canvas2dPosition" ("2D Position", learnable): x (HorizontalCanvasValue), y (VerticalCanvasValue). */
class Canvas2dPositionClass : public zek::CppClassOf<Canvas2dPosition, Canvas2dPositionClass>
{
public:
    Canvas2dPositionClass();
};

} // namespace palvo
