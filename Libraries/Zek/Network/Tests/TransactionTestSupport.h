#pragma once

// A service with a history for its space "data", for the tests of recorded edits: its class is
// registered (services are found through their class) by a HistoryLibraryInstaller member made
// before the service.

#include "Zek/Container/ObjectMap.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/History.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Preset.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{

/** A MirrorService that names a history for its space. */
class HistoryService : public MirrorService
{
public:
    using MirrorService::MirrorService;
    History* getHistory() override      { return &history; }
    History history;
};

class HistoryServiceClass : public CppClassOf<HistoryService, HistoryServiceClass>
{
public:
    HistoryServiceClass() : CppClassOf ({ "MirrorService", false }) {}
};

/** A root that holds items through an owned pointer and a map by name, and presets. */
class MirrorShelf : public Object
{
public:
    OwnedPointer<MirrorItem> featured;
    StringMap<MirrorItem> byName;
    OwnedVector<Preset> presets;
};

class MirrorShelfClass : public CppClassOf<MirrorShelf, MirrorShelfClass>
{
public:
    MirrorShelfClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MirrorShelf, featured, "OwnedPointer(MirrorItem)", false),
        ZEK_VARIABLE (MirrorShelf, byName, "Map({key=String,value=MirrorItem})", false),
        ZEK_VARIABLE (MirrorShelf, presets, "OwnedVector(Preset)", false) } }) {}
};

/** A preset that keeps an item's value. */
class MirrorValuePreset : public Preset
{
public:
    MirrorValuePreset()     { value.setParent (this); }

    Integer value;

    void storeFrom (Object& target, bool) override
    {
        if (auto* item = dynamic_cast<MirrorItem*> (&target))
            value.setValue (item->value.getValue());
    }

    void applyTo (Object& target, TransactionScope* transaction) override;
};

class MirrorValuePresetClass : public CppClassOf<MirrorValuePreset, MirrorValuePresetClass>
{
public:
    MirrorValuePresetClass() : CppClassOf ({ "Preset", false, {}, {
        ZEK_VARIABLE (MirrorValuePreset, value, "Integer", false) } }) {}
};

class HistoryTestLibrary : public Library
{
public:
    HistoryTestLibrary()
    {
        addClass<HistoryServiceClass> ("HistoryService");
        addClass<MirrorShelfClass> ("MirrorShelf");
        addClass<MirrorValuePresetClass> ("MirrorValuePreset");
    }

    juce::String getLibraryName() const override    { return "HistoryServiceTests"; }
};

/** Registers the service's class before the service is made (its spaces are found through it). */
struct HistoryLibraryInstaller
{
    HistoryLibraryInstaller()   { TopLevelLibrary::getInstance()->addLibrary (std::make_unique<HistoryTestLibrary>()); }
    ~HistoryLibraryInstaller()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary ("HistoryServiceTests");
    }
};

inline void MirrorValuePreset::applyTo (Object& target, TransactionScope* transaction)
{
    if (auto* item = dynamic_cast<MirrorItem*> (&target))
    {
        if (transaction != nullptr)
            transaction->recordObject (item->value, false);

        item->value.setValue (value.getValue());
    }
}

} // namespace zek::mirrortest
