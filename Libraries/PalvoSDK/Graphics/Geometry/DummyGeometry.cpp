/*
 * Implements a geometry without content: nothing here fills the properties list, so the search in
 * hasProperty runs to its end and answers false whatever value is asked for.
 */
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"

#include "PalvoSDK/StaticClass.h"

#include <algorithm>

namespace palvo
{

DummyGeometry::DummyGeometry() = default;
DummyGeometry::~DummyGeometry() = default;

bool DummyGeometry::hasProperty (juce::int32 property)
{
    return std::find (properties.begin(), properties.end(), property) != properties.end();
}

bool DummyGeometry::draw (GraphicsRenderer&, juce::int64, juce::int64)
{
    return false;
}

PALVO_DEFINE_STATIC_CLASS (DummyGeometry)

DummyGeometryClass::DummyGeometryClass()
    : CppClassOf ({ "Geometry", false })
{
}

} // namespace palvo
