#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Geometry/GroupGeometry.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/**
    A group geometry whose geometries are the entries of `geometries` ("Selection(Geometry)"),
    which refers to them without owning them. An entry whose geometry was deleted counts in
    getNumGeometries but gives null from getGeometry, and the group's operations skip it. Snippet
    "SelectionGroupGeometry.pglsl". Rendering thread.
*/
class SelectionGroupGeometry : public GroupGeometry
{
public:
    SelectionGroupGeometry();
    ~SelectionGroupGeometry() override;

    /** Makes the selection exactly the list (nothing, and no notification, when it already is). */
    void setGeometries (const std::vector<Geometry*>& list) override;
    int getNumGeometries() override;
    Geometry* getGeometry (int index) override;

    zek::Selection<Geometry> geometries;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SelectionGroupGeometry": base "GroupGeometry", `geometries`, the snippet. */
class SelectionGroupGeometryClass : public ShaderClassOf<SelectionGroupGeometry, SelectionGroupGeometryClass>
{ public: SelectionGroupGeometryClass(); };

} // namespace palvo
