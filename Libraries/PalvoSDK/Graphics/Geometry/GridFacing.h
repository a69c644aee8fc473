#pragma once

namespace palvo
{

/** Which way the faces of a generated grid look (addGridVertices, BufferArrayGeometry::addGridPrimitives). */
enum class GridFacing
{
    /** Normals along V' x U', strips wound (r, c) then (r + 1, c). */
    asGiven,
    /** Normals negated, strips wound (r + 1, c) then (r, c). */
    flipped
};

} // namespace palvo
