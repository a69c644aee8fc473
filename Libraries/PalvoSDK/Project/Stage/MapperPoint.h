#pragma once

#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A pair of positions in canvas units, an `input` and an `output`. A linked point `locator` owns
    the input, which is then not edited by hand. */
class MapperPoint : public zek::Object
{
public:
    MapperPoint();
    ~MapperPoint() override;

    zek::WeakPointer<PointLocator> locator;
    Canvas2dPosition input;
    Canvas2dPosition output;

    /** `input` is editable only while no locator is linked (and depends on `locator`). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MapperPoint": base "Object"; locator (WeakPointer(PointLocator), textWhenEmpty
    "< None >"), input and output (Canvas2dPosition, (0, 0)). */
class MapperPointClass : public zek::CppClassOf<MapperPoint, MapperPointClass>
{ public: MapperPointClass(); };

} // namespace palvo
