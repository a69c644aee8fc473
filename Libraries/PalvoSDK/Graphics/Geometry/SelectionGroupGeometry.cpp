/*
 * Implements a group whose members come from a selection that does not own them. The setter, the
 * count and the indexed access all work on that one selection, so indices hold only until it
 * changes.
 */
#include "PalvoSDK/Graphics/Geometry/SelectionGroupGeometry.h"

#include "PalvoSDK/StaticClass.h"

#include "SelectionGroupGeometry.pglsl.h"

namespace palvo
{

SelectionGroupGeometry::SelectionGroupGeometry()
{
    geometries.setParent (this);
}

SelectionGroupGeometry::~SelectionGroupGeometry() = default;

void SelectionGroupGeometry::setGeometries (const std::vector<Geometry*>& list)
{
    // A vector of Geometry pointers does not convert to a vector of Object pointers, so each
    // pointer is converted into a new list.
    std::vector<zek::Object*> objects (list.begin(), list.end());
    geometries.set (objects);
}

int SelectionGroupGeometry::getNumGeometries()
{
    return geometries.getNumSelected();
}

Geometry* SelectionGroupGeometry::getGeometry (int index)
{
    // Any index outside 0 to count - 1 gives null, so callers need a null test.
    if (index < 0 || index >= geometries.getNumSelected())
        return nullptr;

    return geometries.get (index);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (SelectionGroupGeometry)

SelectionGroupGeometryClass::SelectionGroupGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SelectionGroupGeometry),
                     { "GroupGeometry", false, {},
                       { ZEK_VARIABLE (SelectionGroupGeometry, geometries, "Selection(Geometry)", false) } })
{
}

} // namespace palvo
