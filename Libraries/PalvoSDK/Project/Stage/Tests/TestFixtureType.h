#pragma once

// For the tests that need fixtures (every real fixture, fixture type and fixture type bank comes
// from an extension): a fixture type that samples the areas it is given and occupies the channels
// it is told, a fixture that takes its footprint from its type, and a stand-in for the bank
// extension, known only by its class name and its "fixtureTypes" list. Register them with
// testFixtureRegistrations().

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Library.h"

#include <vector>

namespace palvo::test
{

class TestFixtureType : public FixtureType
{
public:
    /** The areas collectContentAreas adds, in order (not owned). */
    std::vector<ContentArea*> sampled;

    void collectContentAreas (zek::Selection<ContentArea>& areas) override
    {
        for (auto* area : sampled)
            areas.add (area, false);
    }

    /** Sets the read-only footprint as the type's own code does. */
    void setFootprint (int channels)        { dmxFootprint.setValue (channels); }
};

/** A fixture whose footprint is its type's, as a concrete fixture sets it. */
class TestFixture : public FixtureStageElement
{
public:
    void takeFootprintFromType()
    {
        auto* fixtureType = type.get();
        dmxFootprint.setValue (fixtureType != nullptr ? fixtureType->dmxFootprint.getValue() : 0);
    }
};

/** The bank extension's shape as the system reads it: a stage element named "FixtureTypeBank"
    with its fixture types in "fixtureTypes". */
class TestFixtureTypeBank : public StageElement
{
public:
    TestFixtureTypeBank()                           { fixtureTypes.setParent (this); }
    zek::OwnedVector<FixtureType> fixtureTypes;
};

class TestFixtureTypeClass : public zek::CppClassOf<TestFixtureType, TestFixtureTypeClass>
{ public: TestFixtureTypeClass() : CppClassOf ({ "FixtureType", false, {}, {} }) {} };

class TestFixtureClass : public zek::CppClassOf<TestFixture, TestFixtureClass>
{ public: TestFixtureClass() : CppClassOf ({ "FixtureStageElement", false, {}, {} }) {} };

class TestFixtureTypeBankClass : public zek::CppClassOf<TestFixtureTypeBank, TestFixtureTypeBankClass>
{
public:
    TestFixtureTypeBankClass()
        : CppClassOf ({ "StageElement", false, {},
                        { ZEK_VARIABLE (TestFixtureTypeBank, fixtureTypes, "OwnedVector(FixtureType)", false) } }) {}
};

/** TestFixtureType, TestFixture and the bank under the extension's name. */
inline std::vector<zek::LibraryRegistration> testFixtureRegistrations()
{
    return { zek::registerClass<TestFixtureTypeClass> ("TestFixtureType"),
             zek::registerClass<TestFixtureClass> ("TestFixture"),
             zek::registerClass<TestFixtureTypeBankClass> (pluginClassNames::fixtureTypeBank) };
}

} // namespace palvo::test
