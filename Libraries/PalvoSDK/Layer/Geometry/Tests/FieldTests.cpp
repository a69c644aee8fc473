// Fields, particle records and position samplers as classes: what is made by name, the field's
// declarations and masks, and the documents fields are stored in.

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{
namespace
{

using PalvoSDKFieldTest = test::SdkObjectModelTest;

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
