#include "Zek/Application/Tests/ClassSweep.h"

#include "Zek/Application/ZekLibrary.h"

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Void.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <atomic>

namespace zek
{
namespace
{
using test::ClassSweepFailure;
using test::DeclarationReportCollector;
using test::KnownSweepFailure;

//==============================================================================
// Classes with the faults the sweep looks for, each in one variable or in the class itself.

/** Equals only an object made with the same serial number, which no State carries. */
class SweepSerialValue : public Object
{
public:
    SweepSerialValue() : serial (++lastSerial) {}

    bool equals (const Object& other) const override
    {
        auto* o = dynamic_cast<const SweepSerialValue*> (&other);
        return o != nullptr && o->serial == serial;
    }

private:
    static inline std::atomic<int> lastSerial { 0 };
    int serial;
};

/** An integer that copies nothing: a new instance misses what the default instance holds. */
class SweepUncopiedInteger : public Integer
{
public:
    bool copyTo (Object&) const override    { return true; }
};

class SweepFaultyRecord : public Object
{
public:
    Integer mistyped, unreadableDefault, unloadableDefault, fine;
    SweepUncopiedInteger uncopied;
    Void nothing;
    SweepSerialValue serial;
};

/** Cannot be made: it has no default constructor. */
class SweepUnmakable : public Object
{
public:
    explicit SweepUnmakable (int) {}
};

class SweepSerialValueClass : public CppClassOf<SweepSerialValue, SweepSerialValueClass>
{
public:
    SweepSerialValueClass() : CppClassOf ({ "Object" }) {}
};

class SweepUncopiedIntegerClass : public CppClassOf<SweepUncopiedInteger, SweepUncopiedIntegerClass>
{
public:
    SweepUncopiedIntegerClass() : CppClassOf ({ "Integer" }) {}
};

class SweepFaultyRecordClass : public CppClassOf<SweepFaultyRecord, SweepFaultyRecordClass>
{
public:
    SweepFaultyRecordClass()
        : CppClassOf ({ "Object", false, { { "friendlyName", "\"unterminated" } },
                        { ZEK_VARIABLE (SweepFaultyRecord, mistyped, "NoSuchSweepType", false),
                          ZEK_VARIABLE (SweepFaultyRecord, unreadableDefault, "Integer", false, { { "default", "{" } }),
                          ZEK_VARIABLE (SweepFaultyRecord, unloadableDefault, "Integer", false, { { "default", "{a = 1}" } }),
                          ZEK_VARIABLE (SweepFaultyRecord, fine, "Integer", false, { { "default", "7" } }),
                          ZEK_VARIABLE (SweepFaultyRecord, uncopied, "SweepUncopiedInteger", false, { { "default", "5" } }),
                          ZEK_VARIABLE (SweepFaultyRecord, nothing, "Void", false),
                          ZEK_VARIABLE (SweepFaultyRecord, serial, "SweepSerialValue", false) } })
    {}
};

class SweepUnmakableClass : public CppClassOf<SweepUnmakable, SweepUnmakableClass>
{
public:
    SweepUnmakableClass() : CppClassOf ({ "Object" }) {}
};

/** The library "SweepFaults". */
class SweepFaultsLibrary : public Library
{
public:
    SweepFaultsLibrary()
    {
        addClass<SweepSerialValueClass> ("SweepSerialValue");
        addClass<SweepUncopiedIntegerClass> ("SweepUncopiedInteger");
        addClass<SweepFaultyRecordClass> ("SweepFaultyRecord");
        addClass<SweepUnmakableClass> ("SweepUnmakable");
    }

    juce::String getLibraryName() const override    { return "SweepFaults"; }
};

/** The object model with every library of "Zek", its declarations' reports collected. */
class ClassSweepTest : public ::testing::Test
{
protected:
    ClassSweepTest()
    {
        initializeObjectModel();
    }

    ~ClassSweepTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->resetDefaultObjects();

        shutdownObjectModel();
    }

    DeclarationReportCollector reports; // before the model starts: it sees every declaration
};

TEST_F (ClassSweepTest, NamesTheClassAndVariableOfEachFault)
{
    auto& topLevel = *TopLevelLibrary::getInstance();
    topLevel.addLibrary (std::make_unique<SweepFaultsLibrary>());
    const auto failures = test::sweepClasses (*topLevel.findLibrary ("SweepFaults"), reports);

    // Every fault of the fixture, and nothing else: "fine" and the void "nothing" pass.
    test::expectSweepFindsOnly (failures, {
        { "SweepFaultyRecord", "",                  "Declaration of SweepFaultyRecord::friendlyName" },
        { "SweepFaultyRecord", "mistyped",          "Could not parse class name: NoSuchSweepType (in SweepFaultyRecord)" },
        { "SweepFaultyRecord", "mistyped",          "is declared Void but holds a" },
        { "SweepFaultyRecord", "unreadableDefault", "Declaration of SweepFaultyRecord::unreadableDefault::default" },
        { "SweepFaultyRecord", "unreadableDefault", "attribute \"default\" does not parse" },
        { "SweepFaultyRecord", "unloadableDefault", "its default {a = 1} does not load: Error: Wrong type" },
        { "SweepFaultyRecord", "uncopied",          "its default 5 is not what a new instance holds: 0" },
        { "SweepFaultyRecord", "serial",            "changed it: SweepSerialValue() came back as" },
        { "SweepSerialValue",  "",                  "changed it: SweepSerialValue() came back as" },
        { "SweepFaultyRecord", "",                  "a new instance" },
        { "SweepSerialValue",  "",                  "a new instance" },
        { "SweepUnmakable",    "",                  "is concrete but creates no instance" },
    });

    topLevel.resetDefaultObjects();
    topLevel.removeLibrary ("SweepFaults");
}

/** The library "SweepNothing": no class at all. */
class SweepNothingLibrary : public Library
{
public:
    juce::String getLibraryName() const override    { return "SweepNothing"; }
};

TEST_F (ClassSweepTest, ASweepOverNoClassFails)
{
    auto& topLevel = *TopLevelLibrary::getInstance();
    topLevel.addLibrary (std::make_unique<SweepNothingLibrary>());
    const auto failures = test::sweepClasses (*topLevel.findLibrary ("SweepNothing"), reports);

    EXPECT_NONFATAL_FAILURE (test::expectSweepFindsOnly (failures, {}), "SweepNothing: holds no class: nothing was swept");

    topLevel.removeLibrary ("SweepNothing");
}

//==============================================================================
/** A record whose exporter defaults to a class that only a plug-in would bring. */
class SweepPluginDefaultRecord : public Object
{
public:
    ObjectOwnedPointer exporter;
    Integer count;
};

class SweepPluginDefaultRecordClass : public CppClassOf<SweepPluginDefaultRecord, SweepPluginDefaultRecordClass>
{
public:
    SweepPluginDefaultRecordClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (SweepPluginDefaultRecord, exporter, "ObjectOwnedPointer", false,
                                        { { "default", "=> 'SweepPluginOnlyExporter void" } }),
                          ZEK_VARIABLE (SweepPluginDefaultRecord, count, "Integer", false, { { "default", "3" } }) } })
    {}
};

/** The library "SweepPluginDefaults". */
class SweepPluginDefaultsLibrary : public Library
{
public:
    SweepPluginDefaultsLibrary()    { addClass<SweepPluginDefaultRecordClass> ("SweepPluginDefaultRecord"); }
    juce::String getLibraryName() const override    { return "SweepPluginDefaults"; }
};

TEST_F (ClassSweepTest, ADefaultNamingAClassNoLibraryDeclaresIsToldByTheSweepAlone)
{
    auto& topLevel = *TopLevelLibrary::getInstance();
    std::unique_ptr<Object> made;
    juce::StringArray written;

    {
        ScopedDebugOutputCapture capture;
        topLevel.addLibrary (std::make_unique<SweepPluginDefaultsLibrary>());
        made.reset (findClass ("SweepPluginDefaultRecord")->createObject());
        written = capture.getLines();
    }

    // The object model makes the record with nothing in the pointer, the other defaults applied, and
    // says nothing of it: not in the debug output that logs copy, not in the declaration's reports.
    ASSERT_NE (made, nullptr);
    auto& record = dynamic_cast<SweepPluginDefaultRecord&> (*made);
    EXPECT_EQ (record.exporter.get(), nullptr);
    EXPECT_EQ (record.count.getValue(), 3);
    EXPECT_TRUE (written.isEmpty()) << written.joinIntoString ("\n");
    EXPECT_TRUE (reports.getReports ("SweepPluginDefaultRecord").isEmpty());
    made.reset();

    // The sweep finds it, and lets it pass only for a class that the caller knows plug-ins bring.
    const auto failures = test::sweepClasses (*topLevel.findLibrary ("SweepPluginDefaults"), reports);
    ASSERT_EQ (failures.size(), 1u);
    EXPECT_EQ (failures[0].undeclaredClass, "SweepPluginOnlyExporter");

    test::expectSweepFindsOnly (failures, {}, { "SweepPluginOnlyExporter" });
    EXPECT_NONFATAL_FAILURE (test::expectSweepFindsOnly (failures, {}, { "SweepPluginOnlyImporter" }),
                             "SweepPluginDefaultRecord::exporter: its default names \"SweepPluginOnlyExporter\", a class that no library declares");

    topLevel.resetDefaultObjects();
    topLevel.removeLibrary ("SweepPluginDefaults");
}

TEST (ClassSweep, AKnownFailureThatIsGoneFailsTheTest)
{
    const std::vector<ClassSweepFailure> failures { { "Integer", "", "its declaration reported: something" } };

    EXPECT_NONFATAL_FAILURE (test::expectSweepFindsOnly (failures, {}), "Integer: its declaration reported: something");
    EXPECT_NONFATAL_FAILURE (test::expectSweepFindsOnly (failures, { { "Integer", "", "something" }, { "Real", "", "else" } }),
                             "Known failure no longer found (remove it from the list): Real: else");
    test::expectSweepFindsOnly (failures, { { "Integer", "", "something" } });
}

TEST_F (ClassSweepTest, EveryClassDeclaresCreatesAndRoundTrips)
{
    const auto failures = test::sweepClasses (*TopLevelLibrary::getInstance(), reports);

    // Faults found by the sweep in code mended elsewhere; each entry must still fail.
    const std::vector<KnownSweepFailure> known;

    test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace zek
