/*
 * Draws a decorated geometry with one more vertex modifier on the renderer's stack and reports the
 * property which that modifier adds. The property is found through meta-class data: the modifier's
 * class names it as text, and the enumeration class of GeometryProperty turns the requested number
 * into a name to compare. Whatever the modifier does not settle goes on to the decorator base.
 */
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"

#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/EnumerationClass.h"

#include "VertexModifiedGeometry.pglsl.h"

namespace palvo
{

VertexModifiedGeometry::VertexModifiedGeometry()
{
    modifier.setParent (this);
}

VertexModifiedGeometry::VertexModifiedGeometry (Geometry* decorated, VertexModifier* vertexModifier)
    : DecoratorGeometry (decorated)
{
    // Neither constructor calls the other, so each sets the parent itself.
    modifier.setParent (this);
    modifier.set (vertexModifier, false);
}

VertexModifiedGeometry::~VertexModifiedGeometry() = default;

namespace
{
    /** The modifier whose class says which property it adds: a texture mask stands for the modifier
        it wraps (possibly none). */
    zek::Object* propertyGivingModifierOf (zek::Object* m)
    {
        if (m != nullptr && m->getClassName() == "ApplyTextureMaskVertexModifier")
        {
            // Only one level is unwrapped: a mask around another mask yields the inner mask, whose
            // own class is then asked. A missing or differently typed variable yields null, as an
            // empty one does.
            auto* wrapped = dynamic_cast<zek::ObjectWeakPointer*> (m->findVariable ("modifier"));
            return wrapped != nullptr ? wrapped->get() : nullptr;
        }

        return m;
    }
}

bool VertexModifiedGeometry::hasProperty (juce::int32 property)
{
    if (auto* m = propertyGivingModifierOf (modifier.get()))
    {
        auto* cls = m->getClass();
        auto* propertyClass = GeometryProperty::getStaticClass();

        if (cls != nullptr && propertyClass != nullptr)
        {
            const auto declared = cls->getStringAttribute ("geometryProperty", {});
            auto* enumeration = dynamic_cast<zek::EnumerationClass*> (propertyClass);

            if (declared.isNotEmpty() && enumeration != nullptr)
            {
                // `property` is an element's value, while names are looked up by index; a negative
                // index means that no element has this value.
                const auto index = enumeration->findElementByValue (property);

                if (index >= 0 && enumeration->elementToString (index) == declared)
                    return true;
            }
        }
    }

    // Reached without a modifier, without a declared property and when the names differ, so a
    // modifier can add a property but never hide one of the decorated geometry.
    return DecoratorGeometry::hasProperty (property);
}

bool VertexModifiedGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    // Read once, so that the push and the pop below depend on the same pointer even if the weak
    // pointer changes during the draw.
    auto* m = modifier.get();

    if (m != nullptr)
        renderer.pushVertexModifier (*m);

    // The result is kept instead of returned at once: the modifier must leave the stack whether or
    // not anything was drawn.
    const auto drawn = DecoratorGeometry::draw (renderer, geometryType, instances);

    if (m != nullptr)
        renderer.popVertexModifier();

    return drawn;
}

zek::UInt32Buffer* VertexModifiedGeometry::getVertexToPositionIndices (juce::int64& numPositions)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getVertexToPositionIndices (numPositions);
    }

    return Geometry::getVertexToPositionIndices (numPositions);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VertexModifiedGeometry)

VertexModifiedGeometryClass::VertexModifiedGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (VertexModifiedGeometry),
                     { "DecoratorGeometry", false, {},
                       { ZEK_VARIABLE (VertexModifiedGeometry, modifier, "WeakPointer(VertexModifier)", false) } })
{
}

} // namespace palvo
