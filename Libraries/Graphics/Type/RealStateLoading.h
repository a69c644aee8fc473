#pragma once

#include "Zek/Core/Object.h"

namespace graphics
{

/** For the vectors whose State may be a single real: when the importer's current State is a real,
    sets every component of vector (numComponents of them, through getComponent) to it with change
    notification and returns true; otherwise returns false and reads nothing. */
bool loadVectorFromSingleReal (zek::Object& vector, zek::ObjectImporter& importer, int numComponents);

} // namespace graphics
