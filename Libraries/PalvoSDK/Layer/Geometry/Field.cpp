/*
 * Holds what fields have in common and gathers the fields that apply to an element. collectFields
 * climbs from the element through its parents and, at each element on the way, prepares the active
 * members of its "fields" variable and adds them to the caller's selection. Fields of the element
 * itself are therefore added before those of the elements above it.
 */
#include "PalvoSDK/Layer/Geometry/Field.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Link.h"

#include "Field.pglsl.h"

namespace palvo
{

Field::Field() : intensity (1.0)
{
    intensity.setParent (this);
    masks.setParent (this);
}

Field::~Field() = default;

// Nothing to prepare here; collectFields calls this on an active field just before adding it to
// the selection.
void Field::prepare()
{
}

void Field::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    addHelpersOfActiveMasks (masks, host);
}

juce::Colour Field::getDisplayColour() const
{
    return juce::Colour (127, 255, 253);
}

void collectFields (Element& element, zek::ObjectSelection& selection)
{
    for (auto* current = &element; current != nullptr;)
    {
        // An element without this variable, or with one of another type, gives null here and is
        // passed over, but the climb goes on.
        if (auto* fields = dynamic_cast<zek::ObjectOwnedVector*> (current->findVariable ("fields")))
            for (int i = 0; i < fields->getNumElements(); ++i)
                if (auto* field = dynamic_cast<Field*> (fields->getElement (i)); field != nullptr && isActiveElement (*field))
                {
                    field->prepare();
                    selection.add (field, true, true);
                }

        auto* above = current->getParent();

        // Parents that are not elements are skipped. When the chain runs out, `above` is null, the
        // cast below gives null too, and the outer loop ends.
        while (above != nullptr && dynamic_cast<Element*> (above) == nullptr)
            above = above->getParent();

        current = dynamic_cast<Element*> (above);
    }
}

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
