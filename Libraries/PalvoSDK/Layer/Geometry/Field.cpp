#include "PalvoSDK/Layer/Geometry/Field.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

#include "Field.pglsl.h"

namespace palvo
{

Field::Field() : intensity (1.0)
{
    intensity.setParent (this);
    masks.setParent (this);
}

Field::~Field() = default;

PALVO_DEFINE_STATIC_CLASS (Field)

FieldClass::FieldClass()
    : CppClassOf ({ "AnnotatedElement", true, {},
                    { ZEK_VARIABLE (Field, intensity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Field, masks, "OwnedVector(GeometryMask)", false) } })
{
}

void FieldClass::declareAttributes (zek::ExecutionContext& context)
{
    // The document extension comes first, the snippet between it and the main value.
    declareAttribute (context, "documentExtension", "\"3df\"");
    declareShaderSource (*this, PALVO_SHADER_SOURCE (Field));
    declareAttribute (context, "mainValue", "\"intensity\"");
}

} // namespace palvo
