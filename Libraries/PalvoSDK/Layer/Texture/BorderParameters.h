#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Type/CanvasValue.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace palvo
{

//==============================================================================
/**
    A border inside a rectangle: the width of each side as a canvas value (`top` and `bottom` fractions
    of the canvas height, `left` and `right` of its width, each kept within 0 and 1), and the rule
    `link` (FrameSidesLink, "all" by default) that moves a side's partners when it changes: the
    opposite side for "leftRight" and "topBottom", both pairs for "leftRightAndTopBottom", all sides
    for "all", none for "none". Under "all", with the engine's canvas unit in pixels, the sides become
    equal in pixels of the canvas the border lives in (left = right = top / aspect ratio); otherwise
    equal as fractions. Changes during a silent update (copy, import, class default) link nothing.

    Its components, and the Vector4d it converts to and from, are (top, bottom, left, right). Shaders
    read it as the struct "BorderParameters" (the four floats; the link stays on this side). Older
    States gave the sides in pixels as "topPx", "bottomPx", "leftPx", "rightPx": they stay pending
    on their side until the canvas resolution is known. A change counts as one atomic change. Used by
    the thread that owns its document.
*/
class BorderParameters : public zek::Object
{
public:
    BorderParameters();
    ~BorderParameters() override;

    zek::FrameSidesLink link;
    ClampedVerticalCanvasValue top, bottom;
    ClampedHorizontalCanvasValue left, right;

    /** True for a Vector4d target; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** The older pixel sides (a number read as pixels); other names as usual. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** 4: top, bottom, left, right. */
    int getNumComponents() const override           { return 4; }
    zek::Object* getComponent (int index) override;
    /** Clamps a changed side and links its partners (see the class). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A Vector4d target takes (top, bottom, left, right), narrowed to floats; else the object model's rule. */
    bool assignTo (zek::Object& target) const override;
    /** True for a Vector4d only. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a Vector4d: top, bottom, left, right := x, y, z, w, in that order, each notified (so each
        links its partners); other sources are ignored (false). */
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override          { return true; }

    static zek::Class* getStaticClass() noexcept;

private:
    /** Every side from a vertical value v (horizontal: false) or a horizontal one. */
    void setAllSides (double value, bool vertical);
};

//==============================================================================
/**
    A border whose edge is soft: across the border the brightness rises from 0 to 1 along the curve
    of `exponent` (PositiveReal, 2.0, at least 1), passing `centralBrightness` (Percentage, 0.5) half
    way. Shaders read it as the struct "FeatherParameters", whose smoothFeather (k) is that curve at
    k (gamma 1). Older States name the exponent "power". Its components are the four sides, then
    `exponent` and `centralBrightness`.
*/
class FeatherParameters : public BorderParameters
{
public:
    FeatherParameters();
    ~FeatherParameters() override;

    zek::PositiveReal exponent;
    zek::Percentage centralBrightness;

    /** "power" is read as `exponent`; then as a border. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** 6: the four sides, exponent, centralBrightness. */
    int getNumComponents() const override           { return 6; }
    zek::Object* getComponent (int index) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "BorderParameters": base "Object", shader "BorderParameters.pglsl"; link
    (FrameSidesLink, "all"), top, bottom (ClampedVerticalCanvasValue), left, right
    (ClampedHorizontalCanvasValue). */
class BorderParametersClass : public ShaderClassOf<BorderParameters, BorderParametersClass>
{ public: BorderParametersClass(); };
/** The meta-class "FeatherParameters": base "BorderParameters", shader "FeatherParameters.pglsl";
    exponent (PositiveReal, 2.0, minimum 1.0), centralBrightness (Percentage, 0.5, advanced). */
class FeatherParametersClass : public ShaderClassOf<FeatherParameters, FeatherParametersClass>
{ public: FeatherParametersClass(); };

} // namespace palvo
