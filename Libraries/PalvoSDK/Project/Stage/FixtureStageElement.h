#pragma once

#include "PalvoSDK/Engine/Device/UniverseComponentSelector.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A lighting fixture standing on the stage, supplied by extensions that register its subclasses:
    its fixture `type`, the first DMX channel it listens to (`dmxAddress`, disabled when new) and the
    number of channels it occupies (`dmxFootprint`, set by the fixture's own code and read-only in
    the editors; its footprint must end inside the universe of its address). Abstract. Rendering thread, except editing.
*/
class FixtureStageElement : public StageElement
{
public:
    FixtureStageElement();
    ~FixtureStageElement() override;

    zek::WeakPointer<FixtureType> type;
    zek::Option<UniverseComponentSelector> dmxAddress;
    zek::PositiveInteger dmxFootprint;

    /** An error when, with an address, the footprint runs past the last channel of the address's
        universe: a fixture never spills into the next universe. Otherwise as a stage element. */
    bool checkStatus (zek::SuccessStatus& status) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FixtureStageElement": abstract, base "StageElement", mainValue "type"; type
    (WeakPointer(FixtureType)), dmxAddress (Option(UniverseComponentSelector)), dmxFootprint
    (PositiveInteger, read-only). */
class FixtureStageElementClass : public zek::CppClassOf<FixtureStageElement, FixtureStageElementClass>
{ public: FixtureStageElementClass(); };

} // namespace palvo
