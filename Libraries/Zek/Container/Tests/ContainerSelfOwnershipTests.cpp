// Holders of owned objects (owned vectors, owned and shared pointers, maps) that are asked, by a
// State or by a call, to hold themselves or one of their owners: they refuse and say so, the import
// ends, what was read writes back, and nothing is left alive.

#include "Zek/Container/Tests/VectorTestSupport.h"

#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"

namespace zek::vectortest
{

using zek::test::ScopedReportCapture;

namespace
{
    struct Release
    {
        void operator() (Object* o) const    { o->releaseReference (true); }
    };

    using Held = std::unique_ptr<Object, Release>;

    /** A counted instance of the class named by a class expression, held by the test. */
    Held make (const char* classExpression)
    {
        auto* cls = findClass (classExpression);
        EXPECT_NE (cls, nullptr) << classExpression;
        auto* object = cls->createObject (nullptr);
        object->addReference();
        return Held (object);
    }

    /** The longest parent chain from any object held below root, counting root; fails the test when
        some object's chain comes back to itself (an owner circle). */
    int checkNoOwnerCircle (const Object& root)
    {
        int longest = 0;
        std::vector<const Object*> pending { &root };
        std::vector<const Object*> seen;

        while (! pending.empty())
        {
            auto* o = pending.back();
            pending.pop_back();

            if (std::find (seen.begin(), seen.end(), o) != seen.end())
            {
                ADD_FAILURE() << "an object is held twice below the root";
                return longest;
            }

            seen.push_back (o);
            int length = 0;

            for (auto* up = o; up != nullptr; up = up->getParent())
            {
                if (++length > 1000)
                {
                    ADD_FAILURE() << "the parents of an object go round in a circle";
                    return longest;
                }
            }

            longest = std::max (longest, length);
            auto* nonConst = const_cast<Object*> (o);

            if (auto* vector = dynamic_cast<ObjectOwnedVector*> (nonConst))
                for (size_t i = 0; i < vector->size(); ++i)
                    pending.push_back (vector->getElement ((int) i));
            else if (auto* owned = dynamic_cast<ObjectOwnedPointer*> (nonConst); owned != nullptr && owned->get() != nullptr)
                pending.push_back (owned->get());
            else if (auto* shared = dynamic_cast<ObjectSharedPointer*> (nonConst); shared != nullptr && shared->get() != nullptr)
                pending.push_back (shared->get());
        }

        return longest;
    }
}

//==============================================================================
class ContainerSelfOwnership : public ::testing::Test
{
protected:
    ScopedVectorModel model;
    ScopedReportCapture capture;
};

TEST_F (ContainerSelfOwnership, StatesThatMakeAHolderOwnItselfAreRefusedAndEnd)
{
    struct Case
    {
        const char* text;
        const char* refusedUid;   // the uid of the refused object, as the report names it
    };

    const Case cases[] = {
        // A vector that holds itself; then the same with a reference to an unknown uid after it,
        // which looked for the space up a parent chain that went round for ever.
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{->@1}}", "@1" },
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{->@1,->@2}}", "@1" },
        // A vector that holds its own owner, one level up.
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{=>'OwnedVector(Object)@2{->@1}}}", "@1" },
        // The pointer forms: holding itself, and holding its owner.
        { "'OwnedVector(Object){=>'OwnedPointer(Object)@1 ->@1}", "@1" },
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{=>'OwnedPointer(Object)@2 ->@1}}", "@1" },
        { "'OwnedVector(Object){=>'OwnedPointer(Object)@1 =>'OwnedVector(Object)@2{=>'OwnedPointer(Object)@3 ->@1}}", "@1" },
        { "'OwnedVector(Object){=>'SharedPointer(Object)@1 ->@1}", "@1" },
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{=>'SharedPointer(Object)@2 ->@1}}", "@1" },
        { "'OwnedVector(Object){=>'SharedPointer(Object)@1 =>'OwnedPointer(Object)@2 ->@1}", "@1" },
        // A map whose value, or whose key, is its owner.
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{=>'Map({key=String,value=Object}){{key = => \"a\", value = ->@1}}}}", "@1" },
        { "'OwnedVector(Object){=>'OwnedVector(Object)@1{=>'Map({key=Object,value=Object})@2{{key = ->@2, value = => 'Integer 1}}}}", "@2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto& context = capture.getService().getExecutionContext();
        const auto before = capture.getText().length();

        juce::String parseErrors;
        ToStringExecutionContext parseContext (parseErrors);
        const auto state = State::readFromText (parseContext, c.text, "test");
        ASSERT_NE (state, nullptr) << parseErrors;

        Held object (createObjectFromState (context, state, false, nullptr));
        ASSERT_NE (object, nullptr);
        object->addReference();

        const auto reports = capture.getText().substring (before);
        EXPECT_TRUE (reports.contains ("Object with uid " + juce::String (c.refusedUid) + " would own itself")) << reports;
        EXPECT_GT (checkNoOwnerCircle (*object), 0);

        // What was read writes back and reads again without another refusal: nothing in it
        // refers to an owner any more.
        const auto written = StateObjectExporter::objectToState (*object, 0, true);
        ASSERT_NE (written, nullptr);
        const auto afterExport = capture.getText().length();
        Held again (createObjectFromState (context, written, false, nullptr));
        ASSERT_NE (again, nullptr);
        again->addReference();
        EXPECT_FALSE (capture.getText().substring (afterExport).contains ("would own itself")) << written->toText();
    }
}

TEST_F (ContainerSelfOwnership, AnObjectFoundInTheSpaceIsNotDescribedAgainBelowItself)
{
    ObjectSpace space;
    auto root = make ("OwnedVector(Object)");
    root->attach (&space, nullptr, nullptr);
    const auto uid = root->getUid();
    ASSERT_NE (uid, 0u);

    juce::String parseErrors;
    ToStringExecutionContext parseContext (parseErrors);
    const auto state = State::readFromText (parseContext,
        "'OwnedVector(Object){=>'OwnedVector(Object)" + uidToString (uid) + "{}}", "test");
    ASSERT_NE (state, nullptr) << parseErrors;

    loadObjectFromState (*root, capture.getService().getExecutionContext(), state, false);

    auto* vector = dynamic_cast<ObjectOwnedVector*> (root.get());
    EXPECT_EQ (vector->size(), 0u);
    EXPECT_NE (root->getParent(), root.get());
    EXPECT_TRUE (capture.getText().contains ("would own itself")) << capture.getText();
    checkNoOwnerCircle (*root);
}

TEST_F (ContainerSelfOwnership, HoldersRefuseThemselvesAndTheirOwnersWhenSetDirectly)
{
    auto outer = make ("OwnedVector(Object)");
    auto* outerVector = dynamic_cast<ObjectOwnedVector*> (outer.get());
    auto* inner = new ObjectOwnedVector();
    outerVector->append (inner, false);

    auto* owned = new ObjectOwnedPointer();
    auto* shared = new ObjectSharedPointer();
    auto* map = dynamic_cast<ObjectMap*> (findClass ("Map({key=Object,value=Object})")->createObject (nullptr));
    inner->append (owned, false);
    inner->append (shared, false);
    inner->append (map, false);

    const auto before = capture.getText().length();

    outerVector->append (outerVector, true);
    inner->append (outerVector, true);
    owned->set (owned, true);
    owned->set (inner, true);
    shared->set (shared, true);
    shared->set (outerVector, true);
    // A refused key or value stays the caller's.
    auto* key = new Integer();
    auto* value = new Integer();
    map->set (map, value, true);
    map->set (key, inner, true);
    delete key;
    delete value;

    EXPECT_EQ (outerVector->size(), 1u);
    EXPECT_EQ (inner->size(), 3u);
    EXPECT_EQ (owned->get(), nullptr);
    EXPECT_EQ (shared->get(), nullptr);
    EXPECT_EQ (map->size(), 0u);
    EXPECT_EQ (outer->getReferenceCount(), 1);
    const auto reports = capture.getText().substring (before);
    int refusals = 0;

    for (auto at = reports.indexOf ("cannot hold itself or one of its owners"); at >= 0;
         at = reports.indexOf (at + 1, "cannot hold itself or one of its owners"))
        ++refusals;

    EXPECT_EQ (refusals, 8) << reports;
    checkNoOwnerCircle (*outer);
}

TEST_F (ContainerSelfOwnership, ExportingACircleOfOwnersEnds)
{
    // A circle that the parent links do not show: a holds b, then b leaves a as its parent and
    // takes a. Writing it must still end, with the object met again written as a reference.
    auto a = make ("OwnedVector(Object)");
    auto* first = dynamic_cast<ObjectOwnedVector*> (a.get());
    auto* second = new ObjectOwnedVector();
    first->append (second, false);
    second->setParent (nullptr);
    second->append (first, false);
    ASSERT_EQ (second->size(), 1u);

    first->setUid (1);
    second->setUid (2);
    const auto written = StateObjectExporter::objectToState (*first, 0, true);
    ASSERT_NE (written, nullptr);
    EXPECT_TRUE (written->toText().contains ("->")) << written->toText();

    // The circle is undone by hand: the test built it.
    second->removeAt (0, false);
}

} // namespace zek::vectortest
