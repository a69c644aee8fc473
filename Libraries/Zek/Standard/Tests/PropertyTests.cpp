/*
 * Checks the small record types that describe memory use: a name and value pair, and a tree of
 * blocks that carry a size, properties and sub-blocks. Class objects are looked up by name first,
 * and instances made through them must start out empty. The block tests then build a small tree
 * and watch how a child's size reaches its parent, when change notifications go out and how
 * children are found again by identifier. A parent's size is a stored sum, not a live one, so the
 * order of adding, editing and updating matters in these tests.
 */
#include "StandardTestSupport.h"

#include "Zek/Standard/MemoryBlockDescription.h"
#include "Zek/Standard/Property.h"

namespace zek::standardtest
{
namespace
{

using StandardProperty = StandardModelTest;
using StandardMemoryBlockDescription = StandardModelTest;

/** A counted object of the class, released at the end of the scope. */
template <class T>
std::unique_ptr<T, void (*) (Object*)> create (const char* className)
{
    // The cast gives null when the class creates something other than a T. That null passes
    // through the guard below and reaches the caller, whose ASSERT_NE reports it.
    auto* object = dynamic_cast<T*> (findClass (className)->createObject());

    if (object != nullptr)
        object->addReference();

    // The deleter gives back the reference taken above instead of deleting the object, because its
    // lifetime is counted. A lambda without captures converts to the plain function pointer in the
    // return type.
    return { object, [] (Object* o) { if (o != nullptr) o->releaseReference (true); } };
}

//==============================================================================
TEST_F (StandardProperty, NewInstancesAndRoundTrips)
{
    auto* cls = findClass ("Property");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, PropertyClass::getInstance());
    EXPECT_FALSE (cls->isAbstract());
    ASSERT_EQ (cls->getNumVariables(), 2);
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getName(), "name");
    EXPECT_EQ (cls->getVariableDeclarationAt (1)->getName(), "value");

    auto property = create<Property> ("Property");
    ASSERT_NE (property, nullptr);
    EXPECT_TRUE (property->name.getValue().isEmpty());
    EXPECT_TRUE (property->value.getValue().isEmpty());

    // The value holds double quotes and a line break, so the round trip also has to preserve
    // characters beyond plain letters.
    Property format ("format", "RGBA8 \"linear\"\n");
    // The variables are compared by address: index 0 and 1 must give the members themselves, not
    // copies of them.
    EXPECT_EQ (format.getVariable (0), &format.name);
    EXPECT_EQ (format.getVariable (1), &format.value);
    expectRoundTrips (format, [] { return std::make_unique<Property>(); });
}

//==============================================================================
TEST_F (StandardMemoryBlockDescription, NewInstancesAndDeclarations)
{
    auto* cls = findClass ("MemoryBlockDescription");
    ASSERT_NE (cls, nullptr);
    EXPECT_FALSE (cls->isAbstract());

    // The rows stand in declaration order, since row i is compared with variable i.
    const std::pair<const char*, const char*> declared[] = {
        { "identifier", "String" },
        { "sizeInBytes", "MemorySize" },
        { "properties", "OwnedVector(Property)" },
        { "subBlocks", "OwnedVector(MemoryBlockDescription)" },
    };

    // A fatal check, because the loop below uses the class's own count to index the table and
    // would otherwise run past its end.
    ASSERT_EQ (cls->getNumVariables(), (int) std::size (declared));

    for (int i = 0; i < cls->getNumVariables(); ++i)
    {
        EXPECT_EQ (cls->getVariableDeclarationAt (i)->getName(), declared[i].first);
        EXPECT_EQ (cls->getVariableDeclarationAt (i)->getDeclaredClass(), findClass (declared[i].second)) << declared[i].second;
    }

    auto block = create<MemoryBlockDescription> ("MemoryBlockDescription");
    ASSERT_NE (block, nullptr);
    EXPECT_TRUE (block->identifier.getValue().isEmpty());
    EXPECT_EQ (block->sizeInBytes.getValue(), 0u);
    EXPECT_TRUE (block->properties.isEmpty());
    EXPECT_TRUE (block->subBlocks.isEmpty());
    EXPECT_EQ (block->subBlocks.getClass(), findClass ("OwnedVector(MemoryBlockDescription)"));
}

TEST_F (StandardMemoryBlockDescription, ChildrenAddTheirSizes)
{
    MemoryBlockDescription context ("context", 0);
    ChangeCounter counter;
    // Attached before the first child is added, so both counts start from nothing and cover the
    // two additions only.
    counter.attach (context.subBlocks);
    counter.attach (context.sizeInBytes);

    // The parent takes ownership, and the returned raw pointer stays usable for as long as the
    // child remains in the tree. Each addition adds the child's size to the parent: 0 + 100 + 28 =
    // 128.
    auto* textures = context.addChild (std::make_unique<MemoryBlockDescription> ("textures", 100));
    context.addChild (std::make_unique<MemoryBlockDescription> ("buffers", 28));
    EXPECT_EQ (context.sizeInBytes.getValue(), 128u);
    EXPECT_EQ (counter.of (context.subBlocks), 2);
    EXPECT_EQ (counter.of (context.sizeInBytes), 2);
    EXPECT_EQ (textures->getParent(), &context.subBlocks);

    // Editing a child does not reach the parent, which keeps 128. Only the explicit update sums
    // the children again: 200 + 28 = 228.
    textures->sizeInBytes.setValue (200);
    EXPECT_EQ (context.sizeInBytes.getValue(), 128u);
    context.updateSizeFromChildren();
    EXPECT_EQ (context.sizeInBytes.getValue(), 228u);

    // Sizes never wrap around.
    context.addChild (std::make_unique<MemoryBlockDescription> ("huge", std::numeric_limits<juce::uint64>::max()));
    // Plain 64-bit addition of 228 and the maximum would wrap to 227. The sum stops at the maximum
    // instead, both when a child is added and when the children are summed again.
    EXPECT_EQ (context.sizeInBytes.getValue(), std::numeric_limits<juce::uint64>::max());
    context.updateSizeFromChildren();
    EXPECT_EQ (context.sizeInBytes.getValue(), std::numeric_limits<juce::uint64>::max());

    // The counter is declared after the block and so is destroyed first; it is detached while both
    // still exist.
    counter.detachFromAll();
}

TEST_F (StandardMemoryBlockDescription, GetOrAddChildFindsByExactIdentifier)
{
    MemoryBlockDescription context ("context", 0);
    auto* textures = context.addChild (std::make_unique<MemoryBlockDescription> ("textures", 64));

    EXPECT_EQ (context.getOrAddChild ("textures"), textures);
    EXPECT_EQ (context.subBlocks.getNumElements(), 1);

    // The capital letter makes this a different identifier, so a second child is created. It
    // starts with size 0, which is why the parent's total is still 64 at the end.
    auto* other = context.getOrAddChild ("Textures");
    ASSERT_NE (other, nullptr);
    EXPECT_NE (other, textures);
    EXPECT_EQ (other->identifier.getValue(), "Textures");
    EXPECT_EQ (other->sizeInBytes.getValue(), 0u);
    EXPECT_EQ (context.subBlocks.getNumElements(), 2);
    EXPECT_EQ (context.getOrAddChild ("Textures"), other);
    EXPECT_EQ (context.sizeInBytes.getValue(), 64u);
}

TEST_F (StandardMemoryBlockDescription, PropertiesClearAndRoundTrips)
{
    MemoryBlockDescription context ("context", 0);
    auto* property = context.addProperty ("format", "RGBA8");
    ASSERT_NE (property, nullptr);
    EXPECT_EQ (property->name.getValue(), "format");
    EXPECT_EQ (property->value.getValue(), "RGBA8");

    auto* textures = context.addChild (std::make_unique<MemoryBlockDescription> ("textures", 4096));
    textures->addProperty ("count", "3");
    // This size is set after the child was added, so it changes neither its parent's 4096 nor the
    // total above it: 4096 + 512 = 4608.
    textures->getOrAddChild ("atlas")->sizeInBytes.setValue (4000);
    context.addChild (std::make_unique<MemoryBlockDescription> ("buffers", 512));
    EXPECT_EQ (context.sizeInBytes.getValue(), 4608u);

    expectRoundTrips (context, [] { return std::make_unique<MemoryBlockDescription>(); });

    ChangeCounter counter;
    counter.attach (context.subBlocks);
    counter.attach (context.properties);
    // Clearing notifies once for each list, not once for each element: two sub-blocks go, but the
    // counter sees one change.
    context.clear();
    EXPECT_TRUE (context.subBlocks.isEmpty());
    EXPECT_TRUE (context.properties.isEmpty());
    EXPECT_EQ (context.sizeInBytes.getValue(), 0u);
    EXPECT_EQ (counter.of (context.subBlocks), 1);
    EXPECT_EQ (counter.of (context.properties), 1);
    counter.detachFromAll();
}

} // namespace
} // namespace zek::standardtest
