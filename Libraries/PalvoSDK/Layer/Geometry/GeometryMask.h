#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Layer/Texture/TextureMaskBlendingMode.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class ElementVisitor;
class Geometry;
class HelpersHost;

//==============================================================================
/**
    A 3D mask ("3D Mask"): a value over the vertices (or fragments) of a geometry, with its
    derivatives along the vertex tangent and bitangent, which says where a geometry modifier, a
    particle field or a fragment modifier acts. The work is the shader's ("GeometryMask.pglsl"):
    every kind implements `computeMask`; a mask's own value is clamped to 0..1, inverted when
    `inverse` is set, and joins the masks before it by `blendingMode` at `opacity`, the rule of 2D
    masks. Abstract.

    The vertex data a kind reads are its class's attribute "geometryRequirement", read into the
    mask's requirement when its class is set: isSatisfiedBy tells whether a geometry offers them,
    and the status reports the last failure. Rendering thread, but for editing.
*/
class GeometryMask : public AnnotatedElement
{
public:
    GeometryMask();
    ~GeometryMask() override;

    TextureMaskBlendingMode blendingMode;
    zek::Percentage opacity;
    zek::Boolean inverse;

    //==============================================================================
    /** Hands the mask to host's helpers. */
    virtual void addHelpers (HelpersHost& host);
    /** Lets visitor visit the mask (its geometry-mask visit); a mask made of others adds theirs. */
    virtual void visitMasks (ElementVisitor& visitor);
    /** Whether geometry offers every property the mask's class requires; a failure keeps the message
        that names the missing ones (getGeometryRequirement().getMessage()). */
    virtual bool isSatisfiedBy (Geometry& geometry);

    /** What the mask's class requires of a geometry, and the message of the last check. */
    const GeometryRequirement& getGeometryRequirement() const noexcept     { return requirement; }

    //==============================================================================
    /** Reads the requirement of the class the object keeps (a more derived one stays). */
    void setClass (zek::Class* newClass) override;
    /** The failure of the last requirement check, if any, then the element's checks. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** Opaque (241, 195, 85), as the other elements of 3D layers. */
    juce::Colour getDisplayColour() const override;

    static zek::Class* getStaticClass() noexcept;

private:
    GeometryRequirement requirement;
};

/** The meta-class "GeometryMask": abstract, base "AnnotatedElement", the interface snippet,
    friendlyName "3D Mask", mainValue "opacity", secondValue "blendingMode", the presets of the
    concrete masks (brought by other libraries); blendingMode (TextureMaskBlendingMode), opacity
    (Percentage, "1.0", often animated), inverse (Boolean). */
class GeometryMaskClass : public ShaderClassOf<GeometryMask, GeometryMaskClass>
{ public: GeometryMaskClass(); };

/** addHelpers (host) of every mask of list whose activation is active, in order. */
void addHelpersOfActiveMasks (const zek::OwnedVector<GeometryMask>& list, HelpersHost& host);

} // namespace palvo
