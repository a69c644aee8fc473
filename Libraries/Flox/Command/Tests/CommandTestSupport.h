#pragma once

// A record in an object space that records undo steps, its items, and widgets to drop onto: what the
// tests of the creation, deletion and drag-and-drop commands share.

#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/PasteBehavior.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test
{

/** A named item that holds items of its own. */
class CmdItem : public zek::Object
{
public:
    zek::StringObject name;
    zek::ObjectOwnedVector children;
};

/** An item of a subclass, and an item class that nothing converts to. */
class CmdSpecialItem : public CmdItem {};
class CmdStranger : public zek::Object
{
public:
    zek::StringObject name;
};

/** The root of the test space: lists of items, a pointer to one, a map and a list of strings. */
class CmdRecord : public zek::Object
{
public:
    zek::ObjectOwnedVector items, others, locked, strings;
    zek::ObjectOwnedPointer holder;
    zek::NamedObjectMap named;
};

class CmdItemClass : public zek::CppClassOf<CmdItem, CmdItemClass>
{
public:
    CmdItemClass() : CppClassOf ({ "Object", false, {},
                                   { ZEK_VARIABLE (CmdItem, name, "String", false),
                                     ZEK_VARIABLE (CmdItem, children, "OwnedVector(CmdItem)", false) } }) {}
};

class CmdSpecialItemClass : public zek::CppClassOf<CmdSpecialItem, CmdSpecialItemClass>
{
public:
    CmdSpecialItemClass() : CppClassOf ({ "CmdItem" }) {}
};

class CmdStrangerClass : public zek::CppClassOf<CmdStranger, CmdStrangerClass>
{
public:
    CmdStrangerClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (CmdStranger, name, "String", false) } }) {}
};

class CmdRecordClass : public zek::CppClassOf<CmdRecord, CmdRecordClass>
{
public:
    CmdRecordClass() : CppClassOf ({ "Object", false, {},
                                     { ZEK_VARIABLE (CmdRecord, items, "OwnedVector(CmdItem)", false),
                                       ZEK_VARIABLE (CmdRecord, others, "OwnedVector(CmdItem)", false),
                                       ZEK_VARIABLE (CmdRecord, locked, "OwnedVector(CmdItem)", true),
                                       ZEK_VARIABLE (CmdRecord, strings, "OwnedVector(String)", false),
                                       ZEK_VARIABLE (CmdRecord, holder, "OwnedPointer(CmdItem)", false),
                                       ZEK_VARIABLE (CmdRecord, named, "NamedObjectMap", false) } }) {}
};

/** A widget that takes moved or cloned objects with the default paste behaviour. */
class CmdPasteWidget : public NewWidget, public PasteBehavior
{
public:
    juce::Component* createJuceObject() override    { return new juce::Component(); }
};

/** A widget that takes nothing itself. */
class CmdPlainWidget : public NewWidget
{
public:
    juce::Component* createJuceObject() override    { return new juce::Component(); }
};

class CmdPasteWidgetClass : public zek::CppClassOf<CmdPasteWidget, CmdPasteWidgetClass>
{
public:
    CmdPasteWidgetClass() : CppClassOf ({ "NewWidget" }) {}
};

class CmdPlainWidgetClass : public zek::CppClassOf<CmdPlainWidget, CmdPlainWidgetClass>
{
public:
    CmdPlainWidgetClass() : CppClassOf ({ "NewWidget" }) {}
};

class CmdService : public SpaceHistoryService
{
public:
    CmdService() : SpaceHistoryService ("commands") {}
};

using CmdServiceClass = SpaceHistoryServiceClassOf<CmdService>;

class CommandTestLibrary : public zek::Library
{
public:
    CommandTestLibrary()
    {
        addClass<CmdItemClass> ("CmdItem");
        addClass<CmdSpecialItemClass> ("CmdSpecialItem");
        addClass<CmdStrangerClass> ("CmdStranger");
        addClass<CmdRecordClass> ("CmdRecord");
        addClass<CmdPasteWidgetClass> ("CmdPasteWidget");
        addClass<CmdPlainWidgetClass> ("CmdPlainWidget");
        addClass<CmdServiceClass> ("CmdService");
    }

    ~CommandTestLibrary() override      { undeclare(); }

    juce::String getLibraryName() const override    { return "CommandTest"; }
};

//==============================================================================
/** Making item vectors and reading them back, for the fixtures over a record of items. */
struct CmdItemVectors
{
    /** A new item of the class (counted at 0) named text. */
    static CmdItem* newItem (const juce::String& text, const char* cls = "CmdItem")
    {
        auto* item = dynamic_cast<CmdItem*> (zek::findClass (cls)->createObject());
        item->name.setValue (text, zek::Notify::no);
        return item;
    }

    /** Appends items named after the texts, without recording. */
    static void fill (zek::ObjectOwnedVector& vector, std::initializer_list<const char*> texts)
    {
        for (auto* text : texts)
            vector.append (newItem (text), false);
    }

    /** The names of the elements, separated by spaces. */
    static juce::String names (const zek::ObjectOwnedVector& vector)
    {
        juce::StringArray list;

        for (auto* element : vector.getElements())
            list.add (element->getName());

        return list.joinIntoString (" ");
    }

    static CmdItem* item (zek::ObjectOwnedVector& vector, int index)   { return dynamic_cast<CmdItem*> (vector.getElement (index)); }
};

/** The record as the root of a recording space, with helpers to fill it and read it back. */
class CommandRecordTest : public RecordWidgetTest<FloxModelTest, CmdService, CmdRecord>, public CmdItemVectors
{
protected:
    CommandRecordTest() : RecordWidgetTest (std::make_unique<CommandTestLibrary>(), "CmdRecord") {}

    ~CommandRecordTest() override
    {
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            (*it)->releaseReference();
    }

    /** A selection of the elements at the indexes of vector. */
    static void select (zek::ObjectSelection& selection, zek::ObjectOwnedVector& vector, std::initializer_list<int> indexes)
    {
        for (auto index : indexes)
            selection.add (vector.getElement (index), false);
    }

    /** A new object of the registered class, held until the end of the test. */
    template <class T>
    T* make (const char* className)
    {
        auto* object = zek::findClass (className)->createObject();
        object->addReference();
        held.push_back (object);
        return dynamic_cast<T*> (object);
    }

    std::vector<zek::Object*> held;
};

} // namespace flox::test
