/*
 * Holds the C++ side of a 3D mask: its settings, its registration with helpers and visitors, and
 * the test of whether a geometry suits it; the mask value itself is computed by the shader source
 * bound to the meta-class. Setting the class loads the requirement, isSatisfiedBy tests a geometry
 * against it, and checkStatus reports what the last test left there. A free function registers the
 * helpers of a whole mask list.
 */
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Link.h"

#include "GeometryMask.pglsl.h"

namespace palvo
{

GeometryMask::GeometryMask() : blendingMode (TextureMaskBlendingMode::add), opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &blendingMode, &opacity, &inverse })
        variable->setParent (this);
}

GeometryMask::~GeometryMask() = default;

void GeometryMask::addHelpers (HelpersHost& host)
{
    host.addHelper (*this);
}

void GeometryMask::visitMasks (ElementVisitor& visitor)
{
    acceptElement (*this, visitor);
}

bool GeometryMask::isSatisfiedBy (Geometry& geometry)
{
    // Not a pure query: the requirement remembers the outcome for checkStatus, so the status
    // speaks of the geometry tested last, not of every geometry tried.
    return requirement.check (geometry, getClass());
}

void GeometryMask::setClass (zek::Class* newClass)
{
    // The base goes first because getKnownClass is read afterwards and has to reflect the new
    // class.
    AnnotatedElement::setClass (newClass);
    requirement.initialize (getKnownClass());
}

bool GeometryMask::checkStatus (zek::SuccessStatus& status)
{
    // A failed requirement ends the check here, so the element's own problems show only once the
    // geometry fits.
    if (! requirement.checkStatus (status))
        return false;

    return AnnotatedElement::checkStatus (status);
}

juce::Colour GeometryMask::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

void addHelpersOfActiveMasks (const zek::OwnedVector<GeometryMask>& list, HelpersHost& host)
{
    // Null slots and inactive masks are passed over: of three masks with the second inactive, the
    // first and third register, in that order. The call is virtual, so a kind can register more
    // than itself.
    for (int i = 0; i < list.getNumElements(); ++i)
        if (auto* mask = list.getTypedElement (i); mask != nullptr && isActiveElement (*mask))
            mask->addHelpers (host);
}

//==============================================================================
namespace
{
    /** The concrete masks the user picks from, by group (the unnamed entries part the groups). Their
        classes come with other libraries: a preset applies where its class is registered. */
    const char* const geometryMaskPresets =
        "{\n"
        "random = 'RandomGeometryMask void,\n"
        "linear = 'LinearGeometryMask void,\n"
        "sphere = 'SphereGeometryMask void,\n"
        "cylinder = 'CylinderGeometryMask void,\n"
        "box = 'BoxGeometryMask void,\n"
        "void,\n"
        "depth = 'DepthGeometryMask void,\n"
        "normal = 'NormalGeometryMask void,\n"
        "fresnel = 'FresnelGeometryMask void,\n"
        "void,\n"
        "noise2d = 'TextureLayerGeometryMask {generator = => 'NoiseTextureGenerator void},\n"
        "noise3d = 'NoiseGeometryMask void,\n"
        "void,\n"
        "color = 'ColorGeometryMask void,\n"
        "void,\n"
        "horizontalTextureCoordinate = 'TextureCoordinateGeometryMask {coordinate = \"horizontal\"},\n"
        "verticalTextureCoordinate = 'TextureCoordinateGeometryMask {coordinate = \"vertical\"},\n"
        "angleTextureCoordinate = 'TextureCoordinateGeometryMask {coordinate = \"angle\"},\n"
        "radiusTextureCoordinate = 'TextureCoordinateGeometryMask {coordinate = \"radius\"},\n"
        "void,\n"
        "age = 'AgeGeometryMask void,\n"
        "group = 'GroupSelectorGeometryMask void,\n"
        "velocity = 'VelocityGeometryMask void,\n"
        "void,\n"
        "function = 'FunctionGeometryMask void,\n"
        "layer = 'TextureLayerGeometryMask void\n"
        "}";
}

// The default opacity is stated twice, as 1.0 in the constructor and as "1.0" here; change both
// together.
PALVO_DEFINE_STATIC_CLASS (GeometryMask)

GeometryMaskClass::GeometryMaskClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GeometryMask),
                     { "AnnotatedElement", true,
                       { { "friendlyName", "\"3D Mask\"" }, { "mainValue", "\"opacity\"" }, { "secondValue", "\"blendingMode\"" },
                         { "presets", geometryMaskPresets } },
                       { ZEK_VARIABLE (GeometryMask, blendingMode, "TextureMaskBlendingMode", false),
                         ZEK_VARIABLE (GeometryMask, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                         ZEK_VARIABLE (GeometryMask, inverse, "Boolean", false) } })
{
}

} // namespace palvo
