#pragma once

// A record of shapes and panels in an object space with an undo history, for the tests of the object
// clipboard, its commands and the application-command target.

#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test
{

/** A shape with a size and a fill flag; friendly name "Shape". */
class ClipShape : public zek::Object
{
public:
    zek::Integer size;
    zek::Boolean filled;
};

class ClipShapeClass : public zek::CppClassOf<ClipShape, ClipShapeClass>
{
public:
    ClipShapeClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\"Shape\"" } }, {
        ZEK_VARIABLE (ClipShape, size, "Integer", false),
        ZEK_VARIABLE (ClipShape, filled, "Boolean", false) } }) {}
};

/** A shape of a subclass; friendly name "Circle". */
class ClipCircle : public ClipShape
{
};

class ClipCircleClass : public zek::CppClassOf<ClipCircle, ClipCircleClass>
{
public:
    ClipCircleClass() : CppClassOf ({ "ClipShape", false, { { "friendlyName", "\"Circle\"" } } }) {}
};

/** What an owned pointer holds: a width, and whether it can be edited where it lives. */
class ClipPanel : public zek::Object
{
public:
    zek::Boolean editable { true };
    zek::Integer width;
};

class ClipPanelClass : public zek::CppClassOf<ClipPanel, ClipPanelClass>
{
public:
    ClipPanelClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\"Panel\"" } }, {
        ZEK_VARIABLE (ClipPanel, editable, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (ClipPanel, width, "Integer", false) } }) {}
};

/** The root of the test's space. */
class ClipRecord : public zek::Object
{
public:
    ClipShape first, second;
    ClipCircle circle;
    zek::OwnedPointer<ClipPanel> panel, otherPanel;
};

class ClipRecordClass : public zek::CppClassOf<ClipRecord, ClipRecordClass>
{
public:
    ClipRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ClipRecord, first, "ClipShape", false),
        ZEK_VARIABLE (ClipRecord, second, "ClipShape", false),
        ZEK_VARIABLE (ClipRecord, circle, "ClipCircle", false),
        ZEK_VARIABLE (ClipRecord, panel, "OwnedPointer(ClipPanel)", false),
        ZEK_VARIABLE (ClipRecord, otherPanel, "OwnedPointer(ClipPanel)", false) } }) {}
};

class ClipHistoryService : public SpaceHistoryService
{
public:
    ClipHistoryService() : SpaceHistoryService ("clipboardTests") {}
};

using ClipHistoryServiceClass = SpaceHistoryServiceClassOf<ClipHistoryService>;

class ClipboardTestLibrary : public zek::Library
{
public:
    ClipboardTestLibrary()              { addRegistrations (rows); }
    ~ClipboardTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ClipboardTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ClipShapeClass>          ("ClipShape"),
        zek::registerClass<ClipCircleClass>         ("ClipCircle"),
        zek::registerClass<ClipPanelClass>          ("ClipPanel"),
        zek::registerClass<ClipRecordClass>         ("ClipRecord"),
        zek::registerClass<ClipHistoryServiceClass> ("ClipHistoryService"),
    };
};

/** A ClipRecord as the root of a space that records undo steps, and no clipboard at the start or the
    end of the test. */
class ClipboardTest : public RecordWidgetTest<FloxModelTest, ClipHistoryService, ClipRecord>
{
protected:
    ClipboardTest() : RecordWidgetTest (std::make_unique<ClipboardTestLibrary>(), "ClipRecord")
    {
        ObjectClipboard::deleteInstance();
    }

    ~ClipboardTest() override
    {
        ObjectClipboard::deleteInstance();
    }

    /** A new panel, held by pointer. */
    static ClipPanel* putPanel (zek::OwnedPointer<ClipPanel>& pointer, int width, bool editable)
    {
        auto* panel = dynamic_cast<ClipPanel*> (zek::findClass ("ClipPanel")->createObject());
        panel->width.setValue (width, zek::Notify::no);
        panel->editable.setValue (editable, zek::Notify::no);
        pointer.set (panel, true);
        return panel;
    }
};

} // namespace flox::test
