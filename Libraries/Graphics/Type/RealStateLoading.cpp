/*
 * Spreads one stored real over a whole vector: 0.5 with three components gives (0.5, 0.5, 0.5).
 */
#include "Graphics/Type/RealStateLoading.h"

#include "Graphics/Type/VectorComponents.h"
#include "Zek/Core/ObjectImporter.h"

namespace graphics
{

bool loadVectorFromSingleReal (zek::Object& vector, zek::ObjectImporter& importer, int numComponents)
{
    if (importer.getStateType() != zek::State::Type::real)
        return false;

    double value = 0.0;

    // The components are written only after a successful read, so a failure leaves the vector as
    // it was.
    if (! importer.readReal (value))
        return false;

    for (int i = 0; i < numComponents; ++i)
        setVectorComponentValue (vector.getComponent (i), value);

    return true;
}

} // namespace graphics
