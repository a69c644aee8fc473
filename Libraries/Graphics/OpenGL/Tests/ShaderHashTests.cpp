// Shader and instance hashes: which changes of a draw's chains give a new shader, which a new
// program instance, and which neither.

#include "Graphics/OpenGL/InstanceHashShaderChainVisitor.h"
#include "Graphics/OpenGL/InstanceStringShaderChainVisitor.h"
#include "Graphics/OpenGL/Tests/ShaderChainTestSupport.h"
#include "Zek/Standard/BufferArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace graphics::chaintest
{
namespace
{

using zek::Notify;

/** One draw: a vertex root (a constant with static values), an optional geometry root, a fragment
    root (a complete ChainRoot), globals and transform-feedback outputs; a twin of the fragment
    root's objects stands ready. */
struct Draw
{
    Draw()
    {
        // Both constants start from a set 0.0, so the cases that store -0.0 or 0.5 in the vertex
        // root's level depart from a known value.
        for (auto* c : { vertex.get(), geometryShape.get() })
            c->level.setValue (0.0, Notify::no);
        // One named layout goes in up front, so element 0 exists for the case that renames a
        // feedback output.
        zek::BufferLayout layout;
        layout.name.setValue (juce::String ("position"));
        outputs.addBufferLayout (layout, false);
    }

    // Members are initialised in the order they are declared: objects has to come before fragment,
    // which reads objects.root, and globalsA before globals. The plain pointers among them own
    // nothing, so a case can point them elsewhere freely.
    CompleteRoot objects, twin;
    ChainRoot* fragment = objects.root.get();
    Owned<ChainConstant> vertex = make<ChainConstant> ("ChainConstant");
    Owned<ChainConstant> geometryShape = make<ChainConstant> ("ChainConstant");
    Owned<ChainConstant> globalsA = make<ChainConstant> ("ChainConstant");
    Owned<ChainConstant> globalsB = make<ChainConstant> ("ChainConstant");
    zek::Object* geometry = nullptr;
    zek::Object* globals = globalsA.get();
    zek::BufferArray outputs;
    ShaderChainSettings settings;
};

struct Hashes
{
    // A shader hash covers one root with what hangs below it; the instance hash covers the whole
    // draw, with its geometry root, feedback outputs and globals.
    juce::uint64 vertexShader, fragmentShader, instance;
};

class ShaderHashTest : public ShaderChainTest
{
protected:
    // Takes the settings from the draw and not from the fixture, so the case that turns constant
    // folding off reaches all three hashes. The library and the cache are the fixture's and are
    // shared by every call.
    Hashes hash (Draw& d)
    {
        return { computeShaderHash (d.settings, library, cache, *d.vertex),
                 computeShaderHash (d.settings, library, cache, *d.fragment),
                 computeInstanceHash (d.settings, library, cache, *d.vertex, d.geometry, d.fragment, &d.outputs, d.globals) };
    }
};

TEST_F (ShaderHashTest, ChangesOfADrawChangeTheHashesThatDependOnThem)
{
    struct Case
    {
        const char* name;
        std::function<void (Draw&)> change;
        // sameShaders is true only if both the vertex and the fragment hash stay equal; one of
        // them changing is enough for false.
        bool sameShaders, sameInstance;
    };

    // The rows fall into three groups. Edited uniform values and the sign of a zero keep all
    // hashes. Other objects of equal content, folding, globals, geometry and feedback outputs
    // change the instance alone. Static values, inlined choices, enumerations, elements and links
    // change a shader hash, and the instance hash with it.
    const Case cases[] =
    {
        { "nothing", [] (Draw&) {}, true, true },
        { "uniform values edited", [] (Draw& d)
          {
              d.fragment->gain.setValue (2.0, Notify::no);
              d.objects.target->radius.setValue (3.0, Notify::no);
              d.fragment->steps.setValue (9, Notify::no);
          }, true, true },
        { "other objects of the same classes and values", [] (Draw& d) { d.fragment = d.twin.root.get(); }, true, false },
        { "a zero static value of the other sign", [] (Draw& d)
          {
              // Through another value: a Real takes no value equal to its own, and -0.0 == 0.0.
              d.vertex->level.setValue (1.0, Notify::no);
              d.vertex->level.setValue (-0.0, Notify::no);
              // An equality check would accept +0.0 as well; only the sign bit proves that the
              // detour through 1.0 stored the negative zero. The assertion leaves just this
              // lambda, so the case still goes on to its comparisons.
              ASSERT_TRUE (std::signbit (d.vertex->level.getValue()));
          }, true, true },
        { "a static Real changed", [] (Draw& d) { d.vertex->level.setValue (0.5, Notify::no); }, false, false },
        { "an inlined choice changed", [] (Draw& d) { d.fragment->invert.setValue (false, Notify::no); }, false, false },
        { "an enumeration changed", [] (Draw& d) { d.fragment->blend.setValue (zek::ActivationState::active, Notify::no); }, false, false },
        { "an inactive element added", [] (Draw& d)
          {
              // Even an element that takes no part counts: both expectations of this row are false
              // although the square is inactive.
              auto* square = new ChainSquare();
              square->activation.setValue (zek::ActivationState::inactive, Notify::no);
              d.fragment->shapes.append (square, false);
          }, false, false },
        { "a selection grown", [] (Draw& d) { d.fragment->picks.add (d.objects.target.get(), false); }, false, false },
        { "a link cleared", [] (Draw& d) { d.fragment->owned.set (nullptr, false); }, false, false },
        { "a link to an object of another class", [] (Draw& d) { d.fragment->shape.set (d.objects.picked.get(), false); }, false, false },
        { "constant folding off", [] (Draw& d) { d.settings.constantFolding = false; }, true, false },
        { "other globals", [] (Draw& d) { d.globals = d.globalsB.get(); }, true, false },
        { "no globals", [] (Draw& d) { d.globals = nullptr; }, true, false },
        { "a geometry root added", [] (Draw& d) { d.geometry = d.geometryShape.get(); }, true, false },
        { "a feedback output renamed", [] (Draw& d) { d.outputs.getTypedElement (0)->layout.name.setValue (juce::String ("worldSpaceNormal")); }, true, false },
        { "a feedback output added", [] (Draw& d) { d.outputs.addBufferLayout (zek::BufferLayout(), false); }, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case gets a draw of its own, so no change carries over into the next row.
        Draw draw;
        const auto before = hash (draw);
        // Zero is what a failed walk gives. Two failed hashes would compare equal and let a row
        // pass that expects no change, so the test stops here.
        ASSERT_NE (before.instance, 0u) << reports.errors.joinIntoString ("\n");
        c.change (draw);
        const auto after = hash (draw);

        EXPECT_EQ (before.vertexShader == after.vertexShader && before.fragmentShader == after.fragmentShader, c.sameShaders);
        EXPECT_EQ (before.instance == after.instance, c.sameInstance);
        EXPECT_NE (after.instance, 0u);
    }
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
}

TEST_F (ShaderHashTest, CustomHashAndCustomMembersReachBothHashes)
{
    auto custom = make<ChainCustom> ("ChainCustom");
    auto square = make<ChainSquare> ("ChainSquare");
    auto circle = make<ChainCircle> ("ChainCircle");
    custom->member = square.get();

    // Hashes the custom object alone: first as a shader, then as the vertex root of an instance
    // whose other parts are all null.
    auto both = [&]
    {
        return std::make_pair (computeShaderHash (settings, library, cache, *custom),
                               computeInstanceHash (settings, library, cache, *custom, nullptr, nullptr, nullptr, nullptr));
    };

    const auto first = both();
    custom->customHash = 7;
    const auto otherCode = both();
    EXPECT_NE (otherCode.first, first.first);
    EXPECT_NE (otherCode.second, first.second);

    // Compared with otherCode and not with first: customHash is 7 on both sides, so the member is
    // the only difference.
    custom->member = circle.get();
    const auto otherMember = both();
    EXPECT_NE (otherMember.first, otherCode.first);
    EXPECT_NE (otherMember.second, otherCode.second);
}

TEST_F (ShaderHashTest, ACycleGivesInstanceHashZeroSilentlyAndReportsOnTheShaderHash)
{
    auto loop = make<ChainLoop> ("ChainLoop");
    auto vertex = make<ChainConstant> ("ChainConstant");
    // An object linked to itself is the shortest possible cycle.
    loop->next.set (loop.get(), false);

    // The loop is tried below the fragment root and then as the vertex root. The check for no
    // errors has to come before computeShaderHash, which does report the cycle.
    EXPECT_EQ (computeInstanceHash (settings, library, cache, *vertex, nullptr, loop.get(), nullptr, nullptr), 0u);
    EXPECT_EQ (computeInstanceHash (settings, library, cache, *loop, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    computeShaderHash (settings, library, cache, *loop);
    EXPECT_EQ (reports.errors, juce::StringArray ("Cyclic shader signature (with " + loop->getName() + ")"));

    // The marks are gone: once the loop is broken the same objects hash again.
    loop->next.set (vertex.get(), false);
    // Here vertex is reached twice, as the vertex root and through the loop's link. That is no
    // cycle, so the hash must not be zero.
    EXPECT_NE (computeInstanceHash (settings, library, cache, *vertex, nullptr, loop.get(), nullptr, nullptr), 0u);
}

TEST_F (ShaderHashTest, SwappedRootsOrElementsGiveOtherHashes)
{
    auto a = make<ChainConstant> ("ChainConstant");
    auto b = make<ChainCircle> ("ChainCircle");
    // The same two objects trade places between vertex and fragment root, so a hash that merely
    // combined its roots without regard to order would fail here.
    EXPECT_NE (computeInstanceHash (settings, library, cache, *a, nullptr, b.get(), nullptr, nullptr),
               computeInstanceHash (settings, library, cache, *b, nullptr, a.get(), nullptr, nullptr));
    // A missing root is not the same as a root left out: the geometry root takes the null hash.
    EXPECT_NE (computeInstanceHash (settings, library, cache, *a, b.get(), nullptr, nullptr, nullptr),
               computeInstanceHash (settings, library, cache, *a, nullptr, b.get(), nullptr, nullptr));

    auto root = make<ChainRoot> ("ChainRoot");
    auto circle = make<ChainCircle> ("ChainCircle");
    auto square = make<ChainSquare> ("ChainSquare");
    root->shape.set (circle.get(), false);
    root->owned.set (new ChainCircle(), false);
    root->shared.set (new ChainSquare(), false);
    root->picks.add (circle.get(), false);
    root->picks.add (square.get(), false);
    const auto ordered = computeShaderHash (settings, library, cache, *root);
    // The selection keeps the same two elements in reverse order and everything else stays, so
    // only the order can change the hash.
    root->picks.set ({ square.get(), circle.get() }, false);
    EXPECT_NE (computeShaderHash (settings, library, cache, *root), ordered);
}

TEST_F (ShaderHashTest, TheInstanceDescriptionWritesOutTheWalk)
{
    auto loop = make<ChainLoop> ("ChainLoop");
    auto constant = make<ChainConstant> ("ChainConstant");
    constant->level.setValue (0.25, Notify::no);
    constant->on.setValue (true, Notify::no);
    loop->next.set (constant.get(), false);
    // Taking the parameter as zek::Object& gives the address of that base part, whatever the class
    // of the object passed in.
    const auto address = [] (zek::Object& o) { return juce::String::toHexString ((juce::pointer_sized_int) &o); };

    auto describe = [&] (zek::Object& root)
    {
        // A new visitor for each call keeps the text and the hash to a single walk.
        InstanceStringShaderChainVisitor visitor (settings, library, cache);
        visitor.visit (root);
        EXPECT_FALSE (visitor.hasFailed());
        return std::make_pair (visitor.getText(), visitor.getHash());
    };

    const auto linked = describe (*loop);
    EXPECT_EQ (linked.first, "Pointer(ChainLoop " + address (*loop) + "), Pointer(ChainConstant " + address (*constant)
                                 + "), Real(0.25), Bool(1)");
    // A cleared link still writes an entry of its own, Pointer(<null>), so it differs from a walk
    // that merely ends after the loop.
    loop->next.set (nullptr, false);
    const auto unlinked = describe (*loop);
    EXPECT_EQ (unlinked.first, "Pointer(ChainLoop " + address (*loop) + "), Pointer(<null>)");
    EXPECT_NE (unlinked.second, linked.second);

    CompleteRoot objects;
    const auto root = describe (*objects.root).first;
    // Only the presence of these entries is checked, because the full text holds addresses that
    // differ from run to run.
    for (auto* entry : { "Int(3)", "Int(1)", "Enum(inactive)", "Bool(1)" })
        EXPECT_TRUE (root.contains (entry)) << entry << " in " << root;
}

} // namespace
} // namespace graphics::chaintest
