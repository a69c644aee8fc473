// Fields, particle records and position samplers as classes: what is made by name, the field's
// declarations and masks, and the documents fields are stored in.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{
namespace
{

using PalvoSDKFieldTest = test::SdkObjectModelTest;

/** A field that counts how often it was prepared. */
class CollectTestField : public Field
{
public:
    void prepare() override     { ++prepared; }
    int prepared = 0;
};

class CollectTestFieldClass : public zek::CppClassOf<CollectTestField, CollectTestFieldClass>
{ public: CollectTestFieldClass() : CppClassOf ({ "Field", false }) {} };

class PalvoSDKCollectFieldsTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("FieldTests",
                                                                   std::vector<zek::LibraryRegistration> { zek::registerClass<CollectTestFieldClass> ("CollectTestField") });
    }

    void TearDown() override
    {
        outer.reset();
        classes.reset();
    }

    /** A new field appended to group's fields. */
    CollectTestField& addField (Group3dLayer& group, bool active = true)
    {
        auto* field = test::makeTestObject<CollectTestField> ("CollectTestField").release();

        if (field == nullptr)
            throw std::runtime_error ("no test field");

        field->activation.setValue (active ? zek::ActivationState::active : zek::ActivationState::inactive);
        group.fields.append (field, false);
        return *field;
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<Group3dLayer> outer;
};

TEST_F (PalvoSDKCollectFieldsTest, TheFieldsOfNestedGroupsAreGatheredInnerFirstEachOnce)
{
    outer.reset (dynamic_cast<Group3dLayer*> (create ("Group3dLayer").release()));
    auto* inner = dynamic_cast<Group3dLayer*> (create ("Group3dLayer").release());
    auto* layer = dynamic_cast<Layer*> (create ("NullLayer").release());
    ASSERT_NE (outer, nullptr);
    ASSERT_NE (inner, nullptr);
    ASSERT_NE (layer, nullptr);
    outer->layers.append (inner, false);
    inner->layers.append (layer, false);

    auto& outerField = addField (*outer);
    auto& sleeping = addField (*outer, false);
    auto& innerFirst = addField (*inner);
    auto& innerSecond = addField (*inner);

    zek::Selection<Field> gathered;
    collectFields (*layer, gathered);
    EXPECT_EQ (gathered.getObjects(), (std::vector<zek::Object*> { &innerFirst, &innerSecond, &outerField }));
    EXPECT_EQ (sleeping.prepared, 0) << "an inactive field is neither prepared nor gathered";
    EXPECT_EQ (innerFirst.prepared, 1);

    // Gathered again into the same selection: nothing twice; each field is prepared again.
    collectFields (*layer, gathered);
    EXPECT_EQ (gathered.getNumSelected(), 3);
    EXPECT_EQ (outerField.prepared, 2);

    // From the inner group itself: its own fields, then the outer group's.
    zek::Selection<Field> fromInner;
    collectFields (*inner, fromInner);
    EXPECT_EQ (fromInner.getObjects(), (std::vector<zek::Object*> { &innerFirst, &innerSecond, &outerField }));
    EXPECT_EQ (outerField.getDisplayColour(), juce::Colour (127, 255, 253));
}

TEST_F (PalvoSDKFieldTest, AFieldIsStoredInA3dfDocumentAndOwnsItsMasks)
{
    const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Swirl.3df");
    auto document = Document::createForExtension (path, ".3df");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getClass()->getClassExpressionText(), "Document(Field)");
    EXPECT_EQ (document->name.get(), "Swirl");

    // Field is the content class: its extension, then its snippet, then its main value.
    auto* cls = Field::getStaticClass();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), "3df");
    EXPECT_EQ (cls->getStringAttribute ("mainValue", {}), "intensity");
    EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Layer/Geometry/Field.pglsl"));
    EXPECT_TRUE (cls->getBooleanAttribute (cls->getVariableDeclaration ("intensity"), "oftenAnimated", false));

    // Made by name: the record carrier only; a field and a sampler are what other libraries derive.
    EXPECT_EQ (create ("Field"), nullptr);
    EXPECT_EQ (create ("PositionSampler"), nullptr);
    auto record = create ("ParticleAttributes");
    ASSERT_NE (dynamic_cast<ParticleAttributes*> (record.get()), nullptr);
    EXPECT_EQ (record->getNumVariables(), 0);

    for (auto* name : { "ParticleAttributes", "PositionSampler" })
        EXPECT_TRUE (zek::findClass (name)->getStringAttribute ("shaderSourceCodeOrigin", {})
                       .endsWith ("Layer/Geometry/" + juce::String (name) + ".pglsl")) << name;

    // A field owns its masks: they go with it.
    class OwningField : public Field {};
    auto field = std::make_unique<OwningField>();
    EXPECT_EQ (field->intensity.getValue(), 1.0);
    auto* mask = new FullGeometryMask();
    field->masks.append (mask, false);
    EXPECT_EQ (mask->getParent(), &field->masks);
    zek::WeakPointer<GeometryMask> observer;
    observer.set (mask, false);
    field.reset();
    EXPECT_EQ (observer.get(), nullptr);
}

} // namespace
} // namespace palvo
