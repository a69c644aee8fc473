/*
 * Supplies the abstract baker's constructor, destructor and meta-class, and adds no behaviour to
 * the base.
 */
#include "PalvoSDK/Layer/CompoBaker.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CompoBaker::CompoBaker() = default;
CompoBaker::~CompoBaker() = default;

PALVO_DEFINE_STATIC_CLASS (CompoBaker)

CompoBakerClass::CompoBakerClass() : CppClassOf ({ "ElementBaker", true }) {}

} // namespace palvo
