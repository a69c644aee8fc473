#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Zek/Application/Tests/ClassSweep.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test
{
namespace
{
using zek::test::DeclarationReports;
using zek::test::KnownSweepFailure;

/** The object model with "Flox" loaded, every declaration's reports collected. */
class FloxClassSweepTest : protected DeclarationReports, public FloxModelTest
{
};

/** The classes whose default instance holds an owned object (a button holds its style). An
    owned pointer equals only a pointer to the same object, so no other instance ever equals their
    default instance, nor does one loaded from its State: the sweep cannot judge them by equals, and
    the test below judges them by what they export instead. */
const char* const holdersOfOwnedObjects[] = { "Button", "WidgetPickerButton", "HyperlinkButton",
                                              "MenuDefaultWidget", "OwnedMenuWidget", "CommandDefaultWidget",
                                              "OwnedCommandWidget", "TriggerDefaultWidget", "BooleanDefaultWidget",
                                              "EnumerationRotaryButtonWidget",
                                              "HierarchicalSelectionStatusDefaultWidget", "ObjectStateButton",
                                              "SetObjectStateButton" };

TEST_F (FloxClassSweepTest, EveryClassDeclaresCreatesAndRoundTrips)
{
    // The whole top-level library: zek's classes are swept again with the layer's.
    const auto failures = zek::test::sweepClasses (*zek::TopLevelLibrary::getInstance(), reports);

    // Faults the sweep finds in classes that cannot be swept as they are; each entry must still fail.
    std::vector<KnownSweepFailure> known;

    for (auto* name : holdersOfOwnedObjects)
    {
        known.push_back ({ name, "", "a new instance" });
        known.push_back ({ name, "style", "round trip changed it" });
        known.push_back ({ name, "style", "round trip (read-only variables included) changed it" });
    }

    // A toolbar holds its stack and its background the same way (judged by content in ToolbarTests).
    known.push_back ({ "Toolbar", "", "a new instance" });
    for (auto* variable : { "background", "stack" })
    {
        known.push_back ({ "Toolbar", variable, "round trip changed it" });
        known.push_back ({ "Toolbar", variable, "round trip (read-only variables included) changed it" });
    }
    // The empty panel owns the background it makes at construction: the same limit as above.
    known.push_back ({ "EmptyPanelWidget", "", "a new instance" });
    known.push_back ({ "EmptyPanelWidget", "background", "round trip changed it" });
    known.push_back ({ "EmptyPanelWidget", "background", "round trip (read-only variables included) changed it" });
    // The class-inheritance table owns the root row it makes at construction, the same limit; and its
    // rows aim at meta-classes, which live in no object space: a State keeps no address for them, so
    // the entry of the row-by-target map comes back without its key and is dropped.
    known.push_back ({ "ClassInheritanceTable", "", "a new instance" });
    for (auto* variable : { "rootRow", "rowsByTarget" })
    {
        known.push_back ({ "ClassInheritanceTable", variable, "round trip changed it" });
        known.push_back ({ "ClassInheritanceTable", variable, "round trip (read-only variables included) changed it" });
    }

    // So does the enumeration combo box.
    known.push_back ({ "EnumerationDefaultWidget", "", "a new instance" });
    known.push_back ({ "EnumerationDefaultWidget", "background", "round trip changed it" });
    known.push_back ({ "EnumerationDefaultWidget", "background", "round trip (read-only variables included) changed it" });
    // And the class chooser, through its combo-box template.
    known.push_back ({ "ClassObjectDefaultWidget", "", "a new instance" });
    known.push_back ({ "ClassObjectDefaultWidget", "background", "round trip changed it" });
    known.push_back ({ "ClassObjectDefaultWidget", "background", "round trip (read-only variables included) changed it" });
    // And the owned pointer's class chooser, through the same template.
    known.push_back ({ "ObjectOwnedPointerDefaultWidget", "", "a new instance" });
    known.push_back ({ "ObjectOwnedPointerDefaultWidget", "background", "round trip changed it" });
    known.push_back ({ "ObjectOwnedPointerDefaultWidget", "background", "round trip (read-only variables included) changed it" });

    // And the combo boxes of texts with choices, and the multi-line text editor.
    for (auto* name : { "ConfigurableStringDefaultWidget", "FontChoiceDefaultWidget", "MultiLineStringDefaultWidget" })
    {
        known.push_back ({ name, "", "a new instance" });
        known.push_back ({ name, "background", "round trip changed it" });
        known.push_back ({ name, "background", "round trip (read-only variables included) changed it" });
    }

    // And the preset selector's drop-down, through the combo-box template.
    known.push_back ({ "PresetSelectorComboBoxWidget", "", "a new instance" });
    known.push_back ({ "PresetSelectorComboBoxWidget", "background", "round trip changed it" });
    known.push_back ({ "PresetSelectorComboBoxWidget", "background", "round trip (read-only variables included) changed it" });

    // The busy and working indicators and the command row own the background (and the busy one its
    // image) they make at construction; the directional layout's arrow options each own a button, which owns its
    // style: the same limit as above.
    const std::pair<const char*, std::vector<const char*>> ownersOfMadeObjects[] =
    {
        { "BusyWidget", { "background", "image" } },
        { "CurrentlyWorkingWidget", { "background" } },
        { "CommandWithAuxialiaryMenuWidget", { "background" } },
        { "GroupTableRowWidget", { "background" } },
        { "DirectionalButtonsLayout", { "top", "right", "bottom", "left" } },
        { "Option(Button)", { "value" } },
    };

    for (const auto& [name, variables] : ownersOfMadeObjects)
    {
        known.push_back ({ name, "", "a new instance" });

        for (auto* variable : variables)
        {
            known.push_back ({ name, variable, "round trip changed it" });
            known.push_back ({ name, variable, "round trip (read-only variables included) changed it" });
        }
    }

    zek::test::expectSweepFindsOnly (failures, known);
}

TEST_F (FloxClassSweepTest, HoldersOfOwnedObjectsCreateAndRoundTripByContent)
{
    const auto contentOf = [] (const zek::Object& o, juce::uint32 flags)
    {
        return zek::StateObjectExporter::objectToState (o, flags | zek::ObjectExporter::omitUids, true);
    };

    for (auto* name : holdersOfOwnedObjects)
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        auto* defaultObject = cls->getDefaultObject();
        ASSERT_NE (defaultObject, nullptr);
        std::unique_ptr<zek::Object> created (cls->createObject());
        ASSERT_NE (created, nullptr);

        // A new button has a style of its own, holding what the default instance's holds (the
        // buttons are of several templates: the style is reached by its name).
        const auto styleOf = [] (const zek::Object& o)
        {
            auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (o.findVariable ("style"));
            return pointer != nullptr ? pointer->get() : nullptr;
        };
        ASSERT_NE (styleOf (*created), nullptr);
        EXPECT_NE (styleOf (*created), styleOf (*defaultObject));

        for (const juce::uint32 flags : { 0u, (juce::uint32) zek::ObjectExporter::exportReadOnlyVariables })
        {
            EXPECT_TRUE (contentOf (*created, flags)->equals (*contentOf (*defaultObject, flags)))
                << contentOf (*created, flags)->toText() << " differs from " << contentOf (*defaultObject, flags)->toText();

            zek::test::expectRoundTripsByContent (*defaultObject, [cls] { return std::unique_ptr<zek::Object> (cls->createObject()); },
                                                  flags);
        }
    }
}

} // namespace
} // namespace flox::test
