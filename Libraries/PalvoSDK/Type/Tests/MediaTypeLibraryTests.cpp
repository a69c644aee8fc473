/*
 * Checks how the SDK's "Type" library registers its classes, what those classes create, and how
 * they disappear when the library is removed. One macro list of class names expands into two
 * parallel tables, names and meta-class getters, so a row means the same class in both. The
 * registration test compares the names with the library's own order. The unloading test puts probe
 * numbers inside generated classes, and each probe's destructor counts the rows still alive, which
 * turns the order of destruction into a list of numbers.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/CanvasValue.h"
#include "PalvoSDK/Type/CustomEnumeration.h"
#include "PalvoSDK/Type/DownSamplingFactors.h"
#include "PalvoSDK/Type/Ellipse.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Font.h"
#include "PalvoSDK/Type/ObjectAndSpeed.h"
#include "PalvoSDK/Type/Position3d.h"
#include "PalvoSDK/Type/PowerOfTwoResolution.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "PalvoSDK/Type/Segment2d.h"
#include "PalvoSDK/Type/Segment3d.h"
#include "PalvoSDK/Type/Sphere.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/PalvoSDKTypeLibrary.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "PalvoSDK/Type/Quadrilateral.h"
#include "PalvoSDK/Type/Size3d.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Enumeration.h"

namespace palvo::mediatest
{
namespace
{

using MediaTypeLibraryTest = MediaTypeTest;

/** The classes of the library "Type", in registration order. */
#define MEDIA_TYPE_CLASSES(X) \
    X (ImageResolutionPreset) X (ImageResolution) X (InheritableImageResolution) X (Position3d) X (Anchor3d) \
    X (Segment3d) X (Precision2d) X (Precision3d) X (PalvoTask) X (Size2d) X (Size3d) X (Interval) \
    X (UniverseUnit) X (CanvasUnit) X (CanvasValue) X (HorizontalCanvasValue) X (ClampedHorizontalCanvasValue) \
    X (VerticalCanvasValue) X (ClampedVerticalCanvasValue) X (Canvas2dPosition) X (Canvas2dSize) \
    X (Canvas2dTangent) X (Segment2d) X (Quadrilateral) X (QuadrilateralSides) \
    X (MatrixEstimatorQuadrilateral) X (Direction3d) X (EulerAnglesOrder) X (EulerAngles) X (Ellipse) \
    X (Sphere) X (FontName) X (FontOptions) X (Font) X (DownSamplingFactor) X (DownSamplingFactors) \
    X (RenderingParameters) X (FitMode) X (ObjectAndSpeed) X (RealAndSpeed) X (Position3dAndSpeed) \
    X (MetersAndSpeed) X (AngleAndSpeed) X (Rotation3dAndSpeed) X (VideoTimeBase) X (PowerOfTwoInteger) \
    X (PowerOfTwoResolution) X (CustomEnumerationElement) X (CustomEnumeration) \
    X (CustomEnumerationDynamicVariable) X (LogicalOperator)

// Turns each entry into a string and a comma, so X (Font) adds "Font" to the table. The order of
// the macro list is therefore the order the tests expect.
#define MEDIA_TYPE_NAME(Name) #Name,
const char* const typeLibraryOrder[] = { MEDIA_TYPE_CLASSES (MEDIA_TYPE_NAME) };
#undef MEDIA_TYPE_NAME

/** The meta-class instances of the same classes, in the same order, read without a look-up. */
#define MEDIA_TYPE_INSTANCE(Name) [] () -> zek::Class* { return Name##Class::getInstance(); },
// The lambdas capture nothing and so convert to plain function pointers. Each call asks for the
// instance at that moment, which lets the same table be read before, during and after unloading.
zek::Class* (* const typeLibraryInstances[]) () = { MEDIA_TYPE_CLASSES (MEDIA_TYPE_INSTANCE) };
#undef MEDIA_TYPE_INSTANCE

/** How many rows of the table, from the first, still have their meta-class; -1 when the classes
    left are not such a run. */
int countRegisteredRows()
{
    int count = 0;

    // Measures the unbroken run of live classes from the top: with the first 39 rows alive and the
    // next one gone, the count stops at 39.
    while (count < (int) std::size (typeLibraryInstances) && typeLibraryInstances[count]() != nullptr)
        ++count;

    // A live row after the first gap means classes did not go from the end backwards. The -1
    // cannot be mistaken for a count, so a comparison with an expected number fails.
    for (int i = count; i < (int) std::size (typeLibraryInstances); ++i)
        if (typeLibraryInstances[i]() != nullptr)
            return -1;

    return count;
}

/** A number that the type library's templates hold (Interval(UnloadProbe) and so on): when one is
    destroyed, it notes how many rows of the table were still registered. */
class UnloadProbe : public zek::Real
{
public:
    ~UnloadProbe() override
    {
        // Several probes may die while the same rows are alive, for example the components of one
        // size. Only a count that differs from the last one noted is added, so the list holds one
        // entry for each step of the unloading.
        if (recording && (rowsAtDestruction.empty() || rowsAtDestruction.back() != countRegisteredRows()))
            rowsAtDestruction.push_back (countRegisteredRows());
    }

    // Static, because the probes live inside default instances that the model creates. Off by
    // default, so that probes destroyed outside the measured removal leave no entry.
    static inline bool recording = false;
    static inline std::vector<int> rowsAtDestruction;
};

class UnloadProbeClass : public zek::CppClassOf<UnloadProbe, UnloadProbeClass>
{
public:
    UnloadProbeClass() : CppClassOf ({ "Real" }) {}
};

// Kept apart from the SDK, so that the probe's class is still registered while the SDK's templates
// and the probes they hold are destroyed.
class UnloadProbeLibrary : public zek::Library
{
public:
    // The registered name is the one that expressions such as Size2d(UnloadProbe) use to find the
    // parameter class.
    UnloadProbeLibrary()    { addClass<UnloadProbeClass> ("UnloadProbe"); }
    juce::String getLibraryName() const override    { return "UnloadProbes"; }
};

TEST_F (MediaTypeLibraryTest, TypeIsTheSDKsFirstLibraryAndRegistersInTableOrder)
{
    auto* sdk = zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);
    ASSERT_GE (sdk->getNumSubLibraries(), 1);
    EXPECT_EQ (sdk->getSubLibrary (0)->getLibraryName(), "Type");

    auto* type = sdk->getSubLibrary (0);
    // Equal lengths are needed before the loop, which uses the library's class count to index the
    // table of names.
    ASSERT_EQ (type->getNumClasses(), (int) std::size (typeLibraryOrder));

    // Compares addresses, so each position must hold the very class that a look-up by name
    // returns, not merely one with a similar name.
    for (int i = 0; i < type->getNumClasses(); ++i)
        EXPECT_EQ (type->getClassAt (i), zek::findClass (typeLibraryOrder[i])) << typeLibraryOrder[i];

    // The generators bear the names of plain classes in the same library: Size2d alone is a class,
    // while Size2d(Real) is made by the generator.
    ASSERT_EQ (type->getNumGenerators(), 4);
    EXPECT_EQ (type->getGeneratorAt (0)->getName(), "Size2d");
    EXPECT_EQ (type->getGeneratorAt (1)->getName(), "Size3d");
    EXPECT_EQ (type->getGeneratorAt (2)->getName(), "Interval");
    EXPECT_EQ (type->getGeneratorAt (3)->getName(), "ObjectAndSpeed");

    // Each class reaches its meta-class without a look-up.
    EXPECT_EQ (ImageResolution::getStaticClass(), zek::findClass ("ImageResolution"));
    EXPECT_EQ (CanvasUnit::getStaticClass(), zek::findClass ("CanvasUnit"));
    EXPECT_EQ (Size2d::getStaticClass(), zek::findClass ("Size2d"));
    EXPECT_EQ (VideoTimeBase::getStaticClass(), zek::findClass ("VideoTimeBase"));
    EXPECT_EQ (MatrixEstimatorQuadrilateral::getStaticClass(), zek::findClass ("MatrixEstimatorQuadrilateral"));
}

TEST_F (MediaTypeLibraryTest, AbstractBasesCreateNothingAndEnumerationsTheirFirstElement)
{
    for (auto* name : { "PalvoTask", "Size2d", "Size3d", "Interval", "CanvasValue" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_TRUE (cls->isAbstract());
        // The owning pointer takes whatever is created, so an object returned against expectation
        // is deleted rather than leaked.
        EXPECT_EQ (CreatedObject<> (cls->createObject()), nullptr);
    }

    struct Case { const char* name; const char* first; };
    const Case enumerations[] =
    {
        { "ImageResolutionPreset", "cga" }, { "UniverseUnit", "artNet" }, { "CanvasUnit", "percents" },
        { "EulerAnglesOrder", "xyz" }, { "DownSamplingFactor", "one" }, { "FitMode", "fitInside" },
        { "LogicalOperator", "AND" },
    };

    for (auto& c : enumerations)
    {
        SCOPED_TRACE (c.name);
        // Asking for the common enumeration base lets one loop serve all seven classes; an object
        // of another type would come back as null.
        auto value = createMediaObject<zek::Enumeration> (c.name);
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->getValue(), 0);
        EXPECT_EQ (value->toString(), c.first);
        EXPECT_EQ (value->getClass()->getBaseClass(), zek::findClass ("Enumeration"));
    }

    // The time base is a rational of its own class, 0/1 when made through it.
    auto timeBase = createMediaObject<VideoTimeBase> ("VideoTimeBase");
    ASSERT_NE (timeBase, nullptr);
    EXPECT_EQ (timeBase->toString(), "0/1");
    // An object built directly in C++ must report the same meta-class as one made through the
    // model, not that of a general rational.
    EXPECT_EQ (VideoTimeBase (30000, 1001).getClass(), VideoTimeBase::getStaticClass());
}

TEST_F (MediaTypeLibraryTest, TemplatesMakeConcreteClassesOnTheirPlainBases)
{
    // Friendly names put the parameter's own friendly name in place of %1.
    struct Case { const char* expression; const char* base; const char* friendlyName; };
    const Case cases[] =
    {
        { "Interval(Real)", "Interval", "Floating point number Interval" },
        { "Size2d(PositivePixels)", "Size2d", "2D Size in Pixels" },
        { "Size3d(Real)", "Size3d", "3D Size in Floating point number" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        auto* cls = zek::findClass (c.expression);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        // The plain class serves as the abstract base, and the generated class is the one that can
        // create objects. Both ways of asking about that relation must agree.
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
        EXPECT_TRUE (cls->inheritsFrom (zek::findClass (c.base)));
        EXPECT_EQ (cls->getName(), juce::String (c.friendlyName));
        EXPECT_NE (CreatedObject<> (cls->createObject()), nullptr);
    }

    // The canvas size sits on a generated class and holds canvas values as its components.
    auto* canvasSize = zek::findClass ("Canvas2dSize");
    // Compares by address, so looking the expression up must give the same generated class that
    // the canvas size is built on, not a second copy.
    EXPECT_EQ (canvasSize->getBaseClass(), zek::findClass ("Size2d(UnboundedPercentage)"));
    auto size = createMediaObject<Canvas2dSize> ("Canvas2dSize");
    ASSERT_NE (size, nullptr);
    // Variable 0 must be the width member itself. The casts below then show that the components
    // are canvas values, although the base was generated for a percentage.
    EXPECT_EQ (size->getVariable (0), size->getWidth());
    EXPECT_NE (dynamic_cast<HorizontalCanvasValue*> (size->getVariable (0)), nullptr);
    EXPECT_NE (dynamic_cast<VerticalCanvasValue*> (size->getVariable (1)), nullptr);
}

TEST_F (MediaTypeLibraryTest, InheritableResolutionIsVersionOneAndAppendsItsSourceVariables)
{
    auto* cls = zek::findClass ("InheritableImageResolution");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getVersion(), 1);
    EXPECT_EQ (zek::findClass ("ImageResolution")->getVersion(), 0);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("ImageResolution"));

    auto resolution = createMediaObject<InheritableImageResolution> ("InheritableImageResolution");
    ASSERT_NE (resolution, nullptr);
    // Five variables of the plain resolution, from the preset to the aspect ratio, plus three for
    // the source make eight. The loop below relies on that number.
    ASSERT_EQ (resolution->getNumVariables(), 8);

    // These are the addresses of the members, so the meta-class must hand out the object's own
    // parts in this order, with the source variables last.
    const zek::Object* expected[] = { &resolution->preset, &resolution->width, &resolution->height, &resolution->linked,
                                      &resolution->aspectRatio, &resolution->sourceResolutionName,
                                      &resolution->sourceResolutionCanvas, &resolution->sourceResolution };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (cls->getVariable (*resolution, i), expected[i]) << i;

    // The task's image is internal; the task itself is abstract.
    auto* task = zek::findClass ("PalvoTask");
    // Inherited variables come first, so with exactly one variable added, the last index is the
    // task's own.
    ASSERT_EQ (task->getNumVariables(), task->getNumInheritedVariables() + 1);
    auto* image = task->getVariableDeclarationAt (task->getNumVariables() - 1);
    EXPECT_EQ (image->getName(), "image");
    EXPECT_EQ (image->getDeclaredClass(), zek::findClass ("OwnedColor2dBuffer"));
    EXPECT_TRUE (image->getBooleanAttribute ("internal", false));
}

TEST_F (MediaTypeLibraryTest, RemovedLibraryLeavesNoNameAndNoStaticClass)
{
    // The test library goes first because its classes declare variables of the SDK's types.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("MediaTests");
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto* name : typeLibraryOrder)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // Generated classes must go as well, and with the generators removed the look-up must not make
    // them anew.
    for (auto* expression : { "Size2d(Real)", "Size3d(Real)", "Interval(Real)", "ObjectAndSpeed(Real)" })
        EXPECT_EQ (zek::findClass (expression), nullptr) << expression;

    // The static pointers are a second way to a meta-class, separate from the look-up by name.
    // They must be null too, or they would still point to a class that is gone.
    EXPECT_EQ (ImageResolutionPreset::getStaticClass(), nullptr);
    EXPECT_EQ (LogicalOperator::getStaticClass(), nullptr);
    EXPECT_EQ (Size2d::getStaticClass(), nullptr);
    EXPECT_EQ (Interval::getStaticClass(), nullptr);
    EXPECT_EQ (PalvoTask::getStaticClass(), nullptr);
    EXPECT_EQ (CanvasValue::getStaticClass(), nullptr);
    EXPECT_EQ (InheritableImageResolution::getStaticClass(), nullptr);
}

TEST_F (MediaTypeLibraryTest, UnloadingMirrorsRegistrationWithEachTemplateJustBeforeItsClass)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    topLevel.addLibrary (std::make_unique<UnloadProbeLibrary>());
    // The counts noted later mean something only if every row is alive at the start.
    ASSERT_EQ (countRegisteredRows(), (int) std::size (typeLibraryOrder));

    // Each template holds probes in the default instance of a class it generated; they go with
    // the template.
    for (auto* expression : { "Size2d(UnloadProbe)", "Size3d(UnloadProbe)", "Interval(UnloadProbe)", "ObjectAndSpeed(UnloadProbe)" })
    {
        auto* generated = zek::findClass (expression);
        ASSERT_NE (generated, nullptr) << expression;
        // A default instance has to exist before the removal, since its components are the probes
        // whose destruction is measured.
        ASSERT_NE (generated->getDefaultObject(), nullptr) << expression;
    }

    // The list is shared by all probes and outlives a single test, so it is emptied before
    // recording starts.
    UnloadProbe::rowsAtDestruction.clear();
    UnloadProbe::recording = true;
    topLevel.removeLibrary ("MediaTests");
    topLevel.removeLibrary ("PalvoSDK");
    UnloadProbe::recording = false;

    // Template ObjectAndSpeed while its class (row 39) stays, then template Interval with its
    // class (row 12) and the rows before, Size3d with row 11, Size2d with row 10; then everything.
    EXPECT_EQ (UnloadProbe::rowsAtDestruction, (std::vector<int> { 39, 12, 11, 10 }));
    // Zero also rules out -1, so no class further down the table has stayed behind.
    EXPECT_EQ (countRegisteredRows(), 0);

    for (auto* name : typeLibraryOrder)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // Removed last, after the generated classes that used the probe as their parameter. The
    // fixture's destructor does not remove this library, so the test does.
    topLevel.removeLibrary ("UnloadProbes");
}

} // namespace
} // namespace palvo::mediatest
