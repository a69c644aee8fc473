#pragma once

#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"

namespace palvo
{

//==============================================================================
/** The helper that moves a quadrilateral: declared so that States and classes can name it; it has no
    behaviour beyond ObjectHelper's in this system. Registered abstract as "MoveQuadrilateralHelper",
    base "ObjectHelper". */
class MoveQuadrilateralHelper : public ObjectHelper
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The helper that moves a quadrilateral of the plane: declared only, like its base. Registered
    abstract as "Move2dQuadrilateralHelper", base "MoveQuadrilateralHelper". */
class Move2dQuadrilateralHelper : public MoveQuadrilateralHelper
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MoveQuadrilateralHelper": abstract, base "ObjectHelper", no variables. */
class MoveQuadrilateralHelperClass : public zek::CppClassOf<MoveQuadrilateralHelper, MoveQuadrilateralHelperClass>
{ public: MoveQuadrilateralHelperClass(); };

/** The meta-class "Move2dQuadrilateralHelper": abstract, base "MoveQuadrilateralHelper", no variables. */
class Move2dQuadrilateralHelperClass : public zek::CppClassOf<Move2dQuadrilateralHelper, Move2dQuadrilateralHelperClass>
{ public: Move2dQuadrilateralHelperClass(); };

} // namespace palvo
