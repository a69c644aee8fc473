#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/** The geometry mask that keeps every part of a geometry. The other masks, which drop parts of a
    scene's meshes, come with the 3D layers; this form only exists to be pointed at. */
class FullGeometryMask : public zek::Object
{
public:
    FullGeometryMask() = default;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FullGeometryMask": base "Object", no variables. */
class FullGeometryMaskClass : public zek::CppClassOf<FullGeometryMask, FullGeometryMaskClass>
{ public: FullGeometryMaskClass(); };

} // namespace palvo
