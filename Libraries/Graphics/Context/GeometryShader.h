#pragma once

#include "Zek/Core/Object.h"

namespace graphics
{

//==============================================================================
/**
    Base of the reflected classes that stand for a geometry-shader stage. It holds nothing: each
    concrete class names the primitive kinds it reads and writes in its class attributes
    "inputGeometryType" and "outputGeometryType", as the State text of a GeometryType element
    ("triangles"). Like every object it is used by one thread at a time.
*/
class GeometryShader : public zek::Object
{
public:
    /** No class until first asked: the object model finds it by the object's type name. */
    GeometryShader() = default;

    /** The GeometryType element that the class attribute "inputGeometryType" names; points (0)
        without the attribute (nothing reported), and points, with the load's error reported to the calling thread's
        execution context, when the text names no element. */
    int getInputGeometryType();
    /** The same for "outputGeometryType". */
    int getOutputGeometryType();

    /** The element named by the class attribute attributeName of objectClass (none: points). */
    static int readGeometryTypeAttribute (zek::Class* objectClass, const juce::String& attributeName);
};

} // namespace graphics
