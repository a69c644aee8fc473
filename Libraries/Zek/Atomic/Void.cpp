#include "Zek/Atomic/Void.h"

namespace zek
{

Void::~Void() = default;

VoidClass::VoidClass()
    : CppClassOf ({ "Object" })
{
}

void VoidClass::declareAttributes (ExecutionContext& context)
{
    // Built directly: this class is declared before anything that parses text may rely on it.
    declareAttribute (context, "animatable", makeState (false));
}

} // namespace zek
