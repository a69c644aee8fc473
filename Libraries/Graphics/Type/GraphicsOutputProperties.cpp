/*
 * Builds the record of one display output and describes its name, active flag and bounds to the
 * type system.
 */
#include "Graphics/Type/GraphicsOutputProperties.h"

namespace graphics
{

GraphicsOutputProperties::GraphicsOutputProperties()
    : Object (GraphicsOutputPropertiesClass::getInstance())
{
    // The parent links let a walk up from a member reach this output.
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &activated, &bounds })
        variable->setParent (this);
}

GraphicsOutputPropertiesClass::GraphicsOutputPropertiesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsOutputProperties, name, "String", false),
                      ZEK_VARIABLE (GraphicsOutputProperties, activated, "Boolean", false),
                      ZEK_VARIABLE (GraphicsOutputProperties, bounds, "PixelRectangle", false) } })
{
}

} // namespace graphics
