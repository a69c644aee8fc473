#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Core/DragDescription.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox::test
{
namespace
{

struct ReleaseHeld
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

using HeldVector = std::unique_ptr<zek::ObjectOwnedVector, ReleaseHeld>;

/** A second way to drop strings anywhere: it counts the drops it carries out. */
int linkDrops = 0;

struct LinkStringsCommand : DragAndDropCommand
{
    bool acceptsDrop (const DropRequest& request) override
    {
        return request.objects.getNumSelected() > 0 && dynamic_cast<zek::StringObject*> (request.objects.get (0)) != nullptr;
    }

    bool performDrop (const DropRequest&) override  { ++linkDrops; return true; }
};

class LinkStringsCommandClass : public zek::CppClassOf<LinkStringsCommand, LinkStringsCommandClass>
{
public:
    LinkStringsCommandClass() : CppClassOf ({ "DragAndDropCommand" }) {}
};

class LinkStringsLibrary : public zek::Library
{
public:
    LinkStringsLibrary()                { addRegistrations (rows); }
    ~LinkStringsLibrary() override      { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "LinkStringsTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<LinkStringsCommandClass> ("LinkStringsCommand") };
};

class DragAndDropCommandsTest : public FloxModelTest
{
protected:
    /** A new vector of the class, holding strings of the texts. */
    static HeldVector makeVector (const char* cls, std::initializer_list<const char*> texts)
    {
        auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (zek::findClass (cls)->createObject());
        vector->addReference();

        for (auto* text : texts)
        {
            auto* element = static_cast<zek::StringObject*> (zek::findClass ("String")->createObject());
            element->setValue (text);
            vector->append (element, false);
        }

        return HeldVector (vector);
    }

    static juce::String texts (const zek::ObjectOwnedVector& vector)
    {
        juce::StringArray list;

        for (auto* element : vector.getElements())
            list.add (element->toString());

        return list.joinIntoString (" ");
    }

    /** Drops the elements at indexes of source onto target after neighbour; whether it was done. */
    static bool drop (zek::ObjectOwnedVector& source, std::initializer_list<int> indexes, int kind,
                      zek::Object& target, zek::Object* neighbour)
    {
        zek::ObjectSelection objects;

        for (auto index : indexes)
            objects.add (source.getElement (index), false);

        if (! canDrop (objects, kind, target, neighbour, nullptr))
            return false;

        return performDrop (objects, kind, target, neighbour, nullptr);
    }
};

TEST_F (DragAndDropCommandsTest, MovesObjectsAfterTheNeighbourOrToTheStart)
{
    auto list = makeVector ("OwnedVector(String)", { "a", "b", "c", "d" });

    // Within one vector: a and b after d, then d to the start.
    EXPECT_TRUE (drop (*list, { 0, 1 }, DragDescription::moveKind, *list, list->getElement (3)));
    EXPECT_EQ (texts (*list), "c d a b");
    EXPECT_TRUE (drop (*list, { 1 }, DragDescription::moveKind, *list, nullptr));
    EXPECT_EQ (texts (*list), "d c a b");
    EXPECT_TRUE (drop (*list, { 3 }, DragDescription::moveKind, *list, list->getElement (0)));
    EXPECT_EQ (texts (*list), "d b c a");

    // Into another vector: the objects themselves go, in their order.
    auto other = makeVector ("OwnedVector(String)", { "x", "y" });
    auto* moved = list->getElement (1);
    EXPECT_TRUE (drop (*list, { 1, 3 }, DragDescription::moveKind, *other, other->getElement (0)));
    EXPECT_EQ (texts (*list), "d c");
    EXPECT_EQ (texts (*other), "x b a y");
    EXPECT_EQ (other->getElement (1), moved);
    EXPECT_EQ (moved->getParent(), other.get());
}

TEST_F (DragAndDropCommandsTest, CopiesLeaveTheDroppedObjectsWhereTheyAre)
{
    auto list = makeVector ("OwnedVector(String)", { "a", "b" });
    auto other = makeVector ("OwnedVector(String)", { "x" });

    EXPECT_TRUE (drop (*list, { 1, 0 }, DragDescription::copyKind, *other, other->getElement (0)));
    EXPECT_EQ (texts (*list), "a b");
    EXPECT_EQ (texts (*other), "x b a");
    EXPECT_NE (other->getElement (1), list->getElement (1));

    EXPECT_TRUE (drop (*list, { 0 }, DragDescription::copyKind, *list, nullptr));
    EXPECT_EQ (texts (*list), "a a b");
}

TEST_F (DragAndDropCommandsTest, RefusesDropsThatCannotHoldTheObjects)
{
    auto strings = makeVector ("OwnedVector(String)", { "a" });
    auto others = makeVector ("OwnedVector(String)", { "x" });
    auto booleans = makeVector ("OwnedVector(Boolean)", {});
    auto objects = makeVector ("OwnedVector(Object)", {});
    auto outer = makeVector ("OwnedVector(Object)", {});

    // The wrong element class; a target that is no vector; a neighbour from elsewhere.
    EXPECT_FALSE (drop (*strings, { 0 }, DragDescription::moveKind, *booleans, nullptr));
    EXPECT_FALSE (drop (*strings, { 0 }, DragDescription::moveKind, *others->getElement (0), nullptr));
    EXPECT_FALSE (drop (*strings, { 0 }, DragDescription::moveKind, *others, strings->getElement (0)));

    // A vector never goes inside itself or one of its own elements, not even as a copy.
    auto* inner = dynamic_cast<zek::ObjectOwnedVector*> (zek::findClass ("OwnedVector(Object)")->createObject());
    outer->append (inner, false);
    zek::ObjectSelection self;
    self.add (outer.get(), false);
    EXPECT_FALSE (canDrop (self, DragDescription::copyKind, *inner, nullptr, nullptr));
    EXPECT_FALSE (canDrop (self, DragDescription::copyKind, *outer, nullptr, nullptr));
    EXPECT_TRUE (canDrop (self, DragDescription::copyKind, *objects, nullptr, nullptr));

    // Only an object held by a vector can be moved out of it.
    EXPECT_FALSE (canDrop (self, DragDescription::moveKind, *objects, nullptr, nullptr));
    EXPECT_FALSE (performDrop (self, DragDescription::moveKind, *objects, nullptr, nullptr));
    EXPECT_EQ (objects->getNumElements(), 0);

    EXPECT_EQ (texts (*strings), "a");
    EXPECT_EQ (texts (*others), "x");
}

TEST_F (DragAndDropCommandsTest, SeveralWaysToDropAreOfferedForTheUserToChoose)
{
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LinkStringsLibrary>());
    auto& list = DragAndDropCommands::getInstance();
    list.addCommandClass ("LinkStringsCommand");
    linkDrops = 0;

    auto strings = makeVector ("OwnedVector(String)", { "a", "b" });
    auto booleans = makeVector ("OwnedVector(Boolean)", {});

    // Only the link accepts strings dropped on booleans: it runs at once.
    EXPECT_TRUE (drop (*strings, { 0 }, DragDescription::moveKind, *booleans, nullptr));
    EXPECT_EQ (linkDrops, 1);
    EXPECT_EQ (texts (*strings), "a b");

    // Both accept a drop within the strings: nothing runs until the user picks one in a popup.
    EXPECT_TRUE (drop (*strings, { 0 }, DragDescription::moveKind, *strings, strings->getElement (1)));
    EXPECT_EQ (linkDrops, 1);
    EXPECT_EQ (texts (*strings), "a b");
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    list.removeCommandClass ("LinkStringsCommand");
    zek::TopLevelLibrary::getInstance()->removeLibrary ("LinkStringsTest");
}

TEST_F (DragAndDropCommandsTest, TheCommandLibraryInstallsTheListAsTheDropHandler)
{
    EXPECT_EQ (DropHandler::getInstance(), &DragAndDropCommands::getInstance());
    EXPECT_TRUE (DragAndDropCommands::getInstance().getCommandClassNames().contains ("MoveOrCopyObjectsCommand"));

    zek::TopLevelLibrary::getInstance()->findLibrary ("Flox")->removeLibrary ("Command");
    EXPECT_EQ (DropHandler::getInstance(), nullptr);
    EXPECT_TRUE (DragAndDropCommands::getInstance().getCommandClassNames().isEmpty());
}

} // namespace
} // namespace flox::test
