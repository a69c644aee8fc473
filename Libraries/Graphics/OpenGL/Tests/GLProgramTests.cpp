// GL programs and the program-binary cache on a real context: the program key and its file name,
// linking from shaders with the context's declared attributes and outputs, binaries written and
// loaded again in a later run, files that cannot be believed, and the cases where no file may be
// read or written.

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Zek/Application/Program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace graphics
{
namespace
{

using test::ReportCollector;

//==============================================================================
/** Records, while it lives, the bindings a program makes before it links and the binary hint. */
class ScopedLinkCallRecorder
{
public:
    // gl refers to the live table and saved is a full copy of it. The copy goes into original()
    // before any entry point is replaced, because the replacements forward their calls through it.
    explicit ScopedLinkCallRecorder (GladGLContext& glToRecord) : gl (glToRecord), saved (glToRecord)
    {
        original() = saved;
        calls().clear();
        gl.BindAttribLocation = bindAttrib;
        gl.BindFragDataLocation = bindFragData;
        gl.ProgramParameteri = programParameter;
    }

    // The whole table is put back, so any other entry point changed in the meantime is restored
    // too.
    ~ScopedLinkCallRecorder()   { gl = saved; }

    // Static because the entry points are plain functions and cannot carry an object, so one
    // recorder may live at a time. The list outlives the recorder and is emptied when the next one
    // is made.
    static std::vector<std::string>& calls()    { static std::vector<std::string> list; return list; }

private:
    GladGLContext& gl;
    GladGLContext saved;

    static GladGLContext& original()            { static GladGLContext table {}; return table; }

    // Notes the call and then passes it on, so the link still gets its bindings. Binding position
    // to 0 leaves the line "attribute position 0".
    static void GLAD_API_PTR bindAttrib (GLuint p, GLuint i, const GLchar* n)
    { calls().push_back ("attribute " + std::string (n) + " " + std::to_string (i)); original().BindAttribLocation (p, i, n); }
    static void GLAD_API_PTR bindFragData (GLuint p, GLuint i, const GLchar* n)
    { calls().push_back ("output " + std::string (n) + " " + std::to_string (i)); original().BindFragDataLocation (p, i, n); }
    static void GLAD_API_PTR programParameter (GLuint p, GLenum name, GLint value)
    { calls().push_back ("parameter " + std::to_string (name) + " " + std::to_string (value)); original().ProgramParameteri (p, name, value); }
};

/** The files of a folder as "name size" lines, sorted. */
juce::StringArray listFiles (const juce::File& folder)
{
    // Searches subfolders as well, so a file left in a driver's folder shows up when the parent is
    // listed.
    juce::StringArray lines;
    for (auto& file : folder.findChildFiles (juce::File::findFiles, true))
        lines.add (file.getFileName() + " " + juce::String (file.getSize()));
    // A folder is read in no fixed order; sorting lets two listings be compared as a whole.
    lines.sort (false);
    return lines;
}

// Holds one cache at a time. Calling newCache again plays a later run of the program: what was in
// memory is gone and only the files in shadersFolder carry over.
class GLProgramCacheTest : public test::GLProgramTest
{
protected:
    std::unique_ptr<GLProgramCache> cache;

    void TearDown() override
    {
        // The cache's programs belong to the context, so they have to go before the base clean-up.
        cache.reset();
        GLProgramTest::TearDown();
    }

    /** A planted file of the description's key is neither read nor deleted, the program is built
        and no file is written. */
    void expectNoFileReadOrWritten (const GLProgramDescription& description)
    {
        // The planted text is no valid binary, and a cache that read it would delete the file.
        // Finding the text intact at the end therefore shows that it was neither read nor
        // overwritten.
        const auto key = description.computeKey();
        auto& programs = newCache();
        const auto planted = programs.getCacheFile (key);
        ASSERT_TRUE (planted.replaceWithText ("not a binary"));

        // Starts as true, so the false expected below must have been written by findProgram.
        bool found = true;
        EXPECT_EQ (programs.findProgram (key, description, found), nullptr);
        EXPECT_FALSE (found);
        EXPECT_NE (programs.createProgram (key, description, zek::getCurrentExecutionContext()), nullptr);
        EXPECT_EQ (planted.loadFileAsString(), "not a binary");
        // The one file is the planted one; a program saved under another name would make it two.
        EXPECT_EQ (listFiles (programs.getFolder()).size(), 1);
    }

    GLProgramCache& newCache()
    {
        // The old cache is destroyed before the new one is made, so the two never share the
        // folder. References and program pointers taken from the old one are dead after this call.
        cache.reset();
        cache = std::make_unique<GLProgramCache>();
        EXPECT_TRUE (cache->initialize (zek::getCurrentExecutionContext(), *context, shadersFolder));
        return *cache;
    }
};

//==============================================================================
TEST (GLProgramKey, CombinesHashesVaryingsAndModeInOrder)
{
    GLProgramDescription description;
    description.vertexHash = 1;
    description.fragmentHash = 2;
    // Compared with a fixed value because the key names the cache files: if the way it is combined
    // changed, files written earlier would no longer be found.
    EXPECT_EQ (description.computeKey(), 0xbf0ec57f085d8a7bull);

    // Keeps the hashes at 1 and 2, so two keys made here can differ only through the varyings or
    // the mode.
    auto withVaryings = [] (juce::StringArray varyings, juce::int32 mode)
    {
        GLProgramDescription d;
        d.vertexHash = 1;
        d.fragmentHash = 2;
        d.feedbackVaryings = varyings;
        d.feedbackBufferMode = mode;
        return d.computeKey();
    };

    const auto ab = withVaryings ({ "a", "b" }, GL_INTERLEAVED_ATTRIBS);
    // The same two names in another order give another key, since the order decides which varying
    // is captured where.
    EXPECT_NE (ab, withVaryings ({ "b", "a" }, GL_INTERLEAVED_ATTRIBS));
    EXPECT_NE (ab, withVaryings ({ "a", "b" }, GL_SEPARATE_ATTRIBS));
    EXPECT_NE (ab, description.computeKey());
    EXPECT_EQ (ab, withVaryings ({ "a", "b" }, GL_INTERLEAVED_ATTRIBS));

    // Moving a hash to another stage is another program.
    GLProgramDescription moved;
    // The values 1 and 2 are the same as above, but the 1 now belongs to the geometry stage. A key
    // that merely mixed the values without regard to the stage would be equal here.
    moved.geometryHash = 1;
    moved.fragmentHash = 2;
    EXPECT_NE (moved.computeKey(), description.computeKey());
}

TEST (GLProgramKey, DescriptionsOrderByShadersThenHashesThenVaryings)
{
    GLProgramDescription a, b;
    a.vertexHash = 1;
    b.vertexHash = 2;
    EXPECT_TRUE (a < b);
    EXPECT_FALSE (b < a);

    // With the vertex hashes equal again, the comparison gets as far as the varyings, which are
    // empty on both sides.
    b.vertexHash = 1;
    b.feedbackBufferMode = GL_SEPARATE_ATTRIBS;
    EXPECT_TRUE (a < b);            // equal varyings: the mode decides
    // Now a has one varying and b has none, so b comes first although its mode is still the larger
    // one.
    a.feedbackVaryings = { "z" };
    EXPECT_FALSE (a < b);           // different varyings: the lists decide
    EXPECT_TRUE (b < a);

    // The address of b merely serves as a non-null pointer. Ordering compares the pointers and
    // does not look at a shader, so none has to be compiled.
    GLShader* shader = reinterpret_cast<GLShader*> (&b);
    b.shaders = { shader };
    // The varyings alone would still put b first; the empty shader set of a against the one entry
    // of b overrules them.
    EXPECT_TRUE (a < b);            // the shader sets come first
}

TEST (GLProgramShaderFile, ALengthBeyondTheFileIsRefusedBeforeAnythingIsAllocated)
{
    // Lays out a cache file: the binary format, the stated length, then the binary itself. Length
    // and byte count are separate so that the header can state something other than what follows.
    auto file = [] (juce::int32 length, size_t bytes)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x8741);
        out.writeInt (length);
        out.writeRepeatedByte (0x5a, bytes);
        return out.getMemoryBlock();
    };

    struct Case { const char* what; juce::MemoryBlock bytes; bool accepted; };
    // A length is accepted when it is above zero and no more than the bytes left after the header:
    // 16 stated with 20 there passes, 16 with 15 does not.
    const Case cases[] =
    {
        { "whole", file (16, 16), true },
        { "bytes after the binary", file (16, 20), true },
        { "one byte short", file (16, 15), false },
        { "2 GiB", file (0x7fffffff, 64), false },
        { "1 MiB said, 64 bytes there", file (1 << 20, 64), false },
        { "length 0", file (0, 0), false },
        { "negative", file (-1, 4), false },
    };

    // A new thread begins with a scratch buffer of its own, so memory that earlier tests made the
    // main thread's buffer grow to cannot hide an allocation.
    std::thread ([&cases]
    {
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Asking for 0 bytes does not make the buffer grow, so this reads its present size.
            const auto scratchBefore = GLProgram::getScratchBuffer (0).getSize();
            juce::MemoryInputStream stream (c.bytes, false);
            GLenum format = 0;
            juce::int32 length = 0;
            const auto* binary = GLProgram::readShaderFile (stream, format, length);
            EXPECT_EQ (binary != nullptr, c.accepted);
            // The largest accepted binary has 16 bytes. Had a refused length such as 1 MiB been
            // allocated before the check, the buffer would be larger than that here.
            EXPECT_LE (GLProgram::getScratchBuffer (0).getSize(), std::max<size_t> (scratchBefore, 16));

            if (binary != nullptr)
            {
                EXPECT_EQ (format, 0x8741u);
                EXPECT_EQ (length, 16);
                // Index 15 is the last of the 16 bytes, so the binary was read to its end.
                EXPECT_EQ (static_cast<const juce::uint8*> (binary)[15], 0x5a);
            }
        }
    }).join();
}

TEST (GLProgramShaderFile, EachThreadHasItsOwnScratchBuffer)
{
    // The buffer belongs to the calling thread and stays alive, so its address cannot be handed to
    // the other thread below.
    auto* mine = GLProgram::getScratchBuffer (64).getData();
    void* theirs = nullptr;
    size_t theirSize = 0;
    // The thread has ended when its pointer is compared, so theirs must not be followed, only
    // compared.
    std::thread ([&] { theirs = GLProgram::getScratchBuffer (8).getData(); theirSize = GLProgram::getScratchBuffer (0).getSize(); }).join();
    EXPECT_NE (mine, theirs);
    // The new thread's buffer starts empty and is exactly the 8 bytes asked for. This thread's may
    // be larger than 64 after an earlier request, so it gets a lower bound.
    EXPECT_EQ (theirSize, 8u);
    EXPECT_GE (GLProgram::getScratchBuffer (0).getSize(), 64u);
}

TEST (GLProgramCacheNames, FilesAndDriverFoldersUseOnlyPlainCharacters)
{
    // The four strings are joined by underscores. Spaces, dots, slashes and backslashes turn into
    // underscores too, while brackets and commas are dropped: "15.0.6, 256" becomes "15_0_6_256".
    EXPECT_EQ (GLProgramCache::getDriverFolderName ("Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)",
                                                    "4.5 (Core Profile) Mesa 22.3.6", "4.50\\x"),
               "Mesa_X_org_llvmpipe_LLVM_15_0_6_256_bits_4_5_Core_Profile_Mesa_22_3_6_4_50_x");
    // Letters outside ASCII and the colon vanish without a substitute, leaving "n" and "ab". Empty
    // strings keep their separators, hence the two underscores at the end.
    EXPECT_EQ (GLProgramCache::getDriverFolderName (juce::String::fromUTF8 ("Ünï"), "a:b", "", ""), "n_ab__");
}

TEST_F (GLProgramCacheTest, CacheFilesAreNamedByTheKeyInHexadecimal)
{
    auto& programs = newCache();
    // The digits are lower case and have no leading zeros, so names differ in length: 0x1f gives
    // "1f" and zero gives a single "0".
    EXPECT_EQ (programs.getCacheFile (0xbf0ec57f085d8a7bull).getFileName(), "bf0ec57f085d8a7b.shdr");
    EXPECT_EQ (programs.getCacheFile (0x1f).getFileName(), "1f.shdr");
    EXPECT_EQ (programs.getCacheFile (0).getFileName(), "0.shdr");

    // The folder of this driver, made under the data folder given.
    EXPECT_EQ (programs.getFolder().getParentDirectory(), shadersFolder);
    EXPECT_TRUE (programs.getFolder().isDirectory());
    EXPECT_TRUE (programs.getFolder().getFileName().containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789"));
}

TEST_F (GLProgramCacheTest, TheFilesGoToTheProgramsDataFolderShaders)
{
    // The cache is given no folder in this test, so it takes the data directory of the program
    // that is running. This object has to exist before initialize is called.
    zek::Program running ("GraphicsTestProgram", "dev");
    GLProgramCache programs;
    EXPECT_TRUE (programs.initialize (zek::getCurrentExecutionContext(), *context));
    const auto expected = running.getDataDirectory ("shaders", true)
                              .getChildFile (GLProgramCache::getDriverFolderName (table().getVendor(), table().getRenderer(),
                                                                                  table().getVersion(),
                                                                                  table().getShadingLanguageVersion()));
    EXPECT_EQ (programs.getFolder(), expected);
    EXPECT_TRUE (expected.isDirectory());
    // This folder lies outside shadersFolder, which is all that TearDown deletes, so the test
    // removes it here.
    expected.deleteRecursively();
}

TEST_F (GLProgramCacheTest, AFolderThatCannotBeMadeFindsNothingAndSavesNothing)
{
    // A plain file stands where the folder would be.
    ASSERT_TRUE (shadersFolder.replaceWithText ("in the way"));
    // Initializing still succeeds, as newCache checks: a cache without a folder is usable and just
    // has no files.
    auto& programs = newCache();
    EXPECT_FALSE (programs.getFolder().isDirectory());

    auto description = makeDescription();
    ReportCollector reports;
    bool found = true;
    EXPECT_EQ (programs.findProgram (description.computeKey(), description, found), nullptr);
    EXPECT_FALSE (found);
    EXPECT_NE (programs.createProgram (description.computeKey(), description, zek::getCurrentExecutionContext()), nullptr);
    // Exactly one message: looking for a file that is not there is no error, failing to save one
    // is. The program is returned all the same.
    EXPECT_EQ (reports.errors, juce::StringArray ({ "saveToShaderFile failure: unable to create file" }));
    shadersFolder.deleteFile();
}

//==============================================================================
TEST_F (GLProgramCacheTest, ALinkBindsTheDeclaredAttributesAndOutputsTheShadersUse)
{
    auto description = makeDescription();
    ScopedLinkCallRecorder recorder (gl());

    GLProgram program;
    EXPECT_EQ (program.getLinkStatus().getMessage(), "program not yet created");
    EXPECT_EQ (program.getValidationStatus().getMessage(), "program not yet validated");
    // An empty file means linking from the description's shaders; with a file given, link loads
    // the binary from it instead.
    ASSERT_TRUE (program.link (*context, description, {})) << program.getLinkStatus().getMessage();

    // normal and depthOut are declared but not used: not bound. The binary hint is asked for.
    EXPECT_EQ (ScopedLinkCallRecorder::calls(), (std::vector<std::string> {
                   "attribute position 0", "attribute texCoord 2", "output color 0", "output extra 1",
                   "parameter " + std::to_string (GL_PROGRAM_BINARY_RETRIEVABLE_HINT) + " 1" }));

    EXPECT_TRUE (program.getLinkStatus().isSuccess()) << program.getLinkStatus().getMessage();
    EXPECT_NE (program.getIdentifier(), 0u);
    EXPECT_EQ (program.getContext(), context.get());
    // The shaders are kept as a set and their order is not fixed, so either order of the names is
    // right.
    EXPECT_TRUE (program.name.get() == "plain vertex, plain fragment" || program.name.get() == "plain fragment, plain vertex");
    EXPECT_EQ (program.getShaders(), description.shaders);

    const auto& attributes = program.getAttributeNames();
    // The list is indexed by attribute location and is as long as the driver's maximum. Location 1
    // is declared for normal, which these shaders do not use, so its entry stays empty.
    EXPECT_EQ (attributes.size(), table().getMaxVertexAttribs());
    EXPECT_EQ (attributes[0], "position");
    EXPECT_EQ (attributes[1], "");
    EXPECT_EQ (attributes[2], "texCoord");

    EXPECT_EQ (program.getFragmentOutputs(), juce::StringArray ({ "color", "extra" }));
    ASSERT_EQ (program.getUniforms().size(), 1u);
    EXPECT_EQ (getUniformDescription (program.getUniforms()[0]), "vec4(Vector4d) tint");
    EXPECT_TRUE (program.getFeedbackVaryings().isEmpty());

    EXPECT_FALSE (program.isBound (table()));
    table().useProgram (program.getIdentifier());
    EXPECT_TRUE (program.isBound (table()));

    // Validation is never handed to the driver.
    ReportCollector reports;
    // Skipping counts as success for the caller, while the status is a warning that says why.
    EXPECT_TRUE (program.validate (zek::getCurrentExecutionContext(), table()));
    EXPECT_TRUE (program.getValidationStatus().isWarning());
    EXPECT_EQ (program.getValidationStatus().getMessage(), "skipped (Release)");

    zek::MemoryBlockDescription node;
    program.describeMemory (node);
    const auto rows = test::getPropertyRows (node);
    EXPECT_EQ ((juce::int64) node.sizeInBytes.getValue(), 1024);
    EXPECT_TRUE (rows.contains ("Vertex=plain vertex")) << rows.joinIntoString ("\n");
    EXPECT_TRUE (rows.contains ("Validation Message=skipped (Release)"));
    EXPECT_TRUE (rows.contains ("Attribute texCoord=2"));
    EXPECT_TRUE (rows.contains ("Fragment extra=1"));
    // The driver picks the uniform's location, so the expected row is built from the value the
    // program recorded.
    EXPECT_TRUE (rows.contains ("Uniform vec4(Vector4d) tint=" + juce::String (program.getUniforms()[0].location)));
    EXPECT_EQ (rows[rows.size() - 1], "OpenGL ID=" + juce::String (program.getIdentifier()));

    // Kept because release sets the program's own identifier to 0.
    const auto name = program.getIdentifier();
    program.release();
    // The program was made current above. OpenGL keeps a deleted program's name alive while it is
    // current, so this also shows that release leaves it unbound.
    EXPECT_FALSE (gl().IsProgram (name));
    EXPECT_EQ (program.getIdentifier(), 0u);
    EXPECT_FALSE (program.isBound (table()));
    EXPECT_TRUE (program.getAttributeNames().isEmpty());
    EXPECT_TRUE (program.getUniforms().empty());
    // Release clears the names and uniforms but keeps the outcome of the link.
    EXPECT_TRUE (program.getLinkStatus().isSuccess());
}

TEST_F (GLProgramCacheTest, ADualSourceProgramBindsItsSecondOutputAtIndexOneOfColourZero)
{
    // The same two outputs, bound to attachments 0 and 1 or as the two sources of colour 0.
    struct Case { FragmentOutputBinding binding; GLint extraLocation, extraIndex; };
    // With attachments, extra gets its declared location 1 and index 0. With dual source it moves
    // to location 0 and is told apart from color by index 1.
    const Case cases[] = { { FragmentOutputBinding::attachments, 1, 0 },
                           { FragmentOutputBinding::dualSource, 0, 1 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.binding == FragmentOutputBinding::dualSource ? "dual source" : "attachments");
        auto description = makeDescription();
        description.outputBinding = c.binding;

        GLProgram program;
        ASSERT_TRUE (program.link (*context, description, {})) << program.getLinkStatus().getMessage();
        // Asked of the driver, since the program's own list of outputs is the same for both
        // bindings.
        EXPECT_EQ (gl().GetFragDataLocation (program.getIdentifier(), "color"), 0);
        EXPECT_EQ (gl().GetFragDataIndex (program.getIdentifier(), "color"), 0);
        EXPECT_EQ (gl().GetFragDataLocation (program.getIdentifier(), "extra"), c.extraLocation);
        EXPECT_EQ (gl().GetFragDataIndex (program.getIdentifier(), "extra"), c.extraIndex);
        EXPECT_EQ (program.getFragmentOutputs(), juce::StringArray ({ "color", "extra" }));
    }

    // A dual-source program is another program: its own key and its own place in the cache.
    auto separate = makeDescription();
    // A copy shares the shader pointers and hashes, so the binding is the one difference left for
    // the key and the ordering to notice.
    auto dual = separate;
    dual.outputBinding = FragmentOutputBinding::dualSource;
    EXPECT_NE (separate.computeKey(), dual.computeKey());
    EXPECT_TRUE (separate < dual);
    EXPECT_FALSE (dual < separate);
}

TEST_F (GLProgramCacheTest, AVertexOnlyProgramCapturesItsVaryings)
{
    GLProgramDescription description;
    description.vertexHash = 7;
    description.usedAttributes = { "position" };
    // The reverse of the order in which the shader declares them, so the result below shows that
    // the description's order is kept.
    description.feedbackVaryings = { "second", "first" };
    description.feedbackBufferMode = GL_SEPARATE_ATTRIBS;
    description.shaders = { &compile (GL_VERTEX_SHADER, "#version 330 core\nin vec4 position;\nout vec4 first;\nout float second;\n"
                                                        "void main() { first = position; second = position.x; gl_Position = position; }\n") };

    GLProgram program;
    ASSERT_TRUE (program.link (*context, description, {})) << program.getLinkStatus().getMessage();
    EXPECT_EQ (program.getFeedbackVaryings(), juce::StringArray ({ "second", "first" }));
    // Without a fragment shader there are no outputs to bind, and the link must not need any.
    EXPECT_TRUE (program.getFragmentOutputs().isEmpty());

    // Read back from the driver: the mode takes effect at link time, so it has to be set before
    // the link.
    GLint mode = 0;
    gl().GetProgramiv (program.getIdentifier(), GL_TRANSFORM_FEEDBACK_BUFFER_MODE, &mode);
    EXPECT_EQ (mode, GL_SEPARATE_ATTRIBS);
}

TEST_F (GLProgramCacheTest, AFailedLinkKeepsTheDriversLogAndNothingElse)
{
    // Both shaders must compile, as compile checks. A function that is declared but has no body is
    // legal up to that point and fails when the stages are linked.
    GLProgramDescription description;
    description.vertexHash = 3;
    description.fragmentHash = 4;
    // The vertex stage calls a function no stage defines.
    description.shaders = { &compile (GL_VERTEX_SHADER, "#version 330 core\nvec4 missing();\nvoid main() { gl_Position = missing(); }\n"),
                            &compile (GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 color;\nvoid main() { color = vec4 (1.0); }\n") };

    auto& programs = newCache();
    ReportCollector reports;
    EXPECT_EQ (programs.createProgram (description.computeKey(), description, zek::getCurrentExecutionContext()), nullptr);

    // Starts as false, so the true below comes from findProgram. A null program with found set
    // means a remembered failure, whereas null with found unset asks the caller to build it.
    bool found = false;
    EXPECT_EQ (programs.findProgram (description.computeKey(), description, found), nullptr);
    EXPECT_TRUE (found);    // known to fail: not built again
    EXPECT_TRUE (listFiles (programs.getFolder()).isEmpty());
    EXPECT_FALSE (reports.errors.isEmpty());
    EXPECT_TRUE (reports.sections.contains ("Creating shader chain 1"));
    EXPECT_FALSE (reports.sections.joinIntoString (",").contains ("Save cache file"));

    // Linked again without the cache, which returned only null, so that the status and the state
    // after a failure can be looked at.
    GLProgram program;
    EXPECT_FALSE (program.link (*context, description, {}));
    EXPECT_EQ (program.getIdentifier(), 0u);
    EXPECT_TRUE (program.getLinkStatus().isError());
    // The log names the undefined function, which shows that the driver's own text is kept.
    EXPECT_TRUE (program.getLinkStatus().getMessage().contains ("missing")) << program.getLinkStatus().getMessage();
    EXPECT_TRUE (program.getAttributeNames().isEmpty());
    EXPECT_TRUE (program.getUniforms().empty());
    EXPECT_TRUE (program.getFragmentOutputs().isEmpty());
    EXPECT_TRUE (program.getShaders().empty());
}

//==============================================================================
TEST_F (GLProgramCacheTest, ASecondRunLoadsEveryProgramFromItsFileAndWritesNothing)
{
    // The two use the same sources in separately compiled shaders. Setting one fragment hash to 5
    // gives them different keys and therefore two files.
    auto first = makeDescription();
    auto second = makeDescription();
    second.fragmentHash = 5;
    const auto firstKey = first.computeKey(), secondKey = second.computeKey();

    {
        auto& programs = newCache();
        ReportCollector reports;
        auto* a = programs.createProgram (firstKey, first, zek::getCurrentExecutionContext());
        auto* b = programs.createProgram (secondKey, second, zek::getCurrentExecutionContext());
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        EXPECT_TRUE (reports.sections.contains ("Creating shader chain 1"));
        EXPECT_TRUE (reports.sections.contains ("Creating shader chain 2"));
        EXPECT_TRUE (reports.sections.contains ("Save cache file " + programs.getCacheFile (firstKey).getFileName()));
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        // The same key again is the same program, with no file touched.
        bool found = false;
        // The same pointer as createProgram returned: the cache keeps ownership and answers from
        // memory, so no "Loading" section is reported.
        EXPECT_EQ (programs.findProgram (firstKey, first, found), a);
        EXPECT_TRUE (found);
        EXPECT_FALSE (reports.sections.joinIntoString (",").contains ("Loading"));
    }

    // The first cache is still alive after the block, since the fixture owns it; newCache below
    // destroys it.
    const auto written = listFiles (cache->getFolder());
    ASSERT_EQ (written.size(), 2);
    const auto modified = cache->getCacheFile (firstKey).getLastModificationTime();

    // A later run: a new cache on the same folder.
    auto& programs = newCache();
    ReportCollector reports;
    // The first is asked for before the second, which fixes the order of the sections expected
    // below.
    for (auto* description : { &first, &second })
    {
        bool found = false;
        auto* program = programs.findProgram (description->computeKey(), *description, found);
        ASSERT_NE (program, nullptr);
        EXPECT_TRUE (found);
        // A program loaded from a file is named after it, as there are no shaders to take a name
        // from. Its shader and output lists stay empty too, while attributes and uniforms are
        // filled in.
        EXPECT_EQ (program->name.get(), programs.getCacheFile (description->computeKey()).getFileName());
        EXPECT_TRUE (program->getShaders().empty());
        EXPECT_TRUE (program->getFragmentOutputs().isEmpty());
        EXPECT_EQ (program->getAttributeNames()[2], "texCoord");
        ASSERT_EQ (program->getUniforms().size(), 1u);
        EXPECT_EQ (program->getUniforms()[0].name, "tint");
    }

    juce::StringArray expectedSections;
    expectedSections.add ("Loading " + programs.getCacheFile (firstKey).getFileName());
    expectedSections.add ("Loading " + programs.getCacheFile (secondKey).getFileName());
    // The whole list is compared, so a "Creating shader chain" or "Save cache file" section would
    // fail the test as well.
    EXPECT_EQ (reports.sections, expectedSections);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (listFiles (programs.getFolder()), written);
    // The listing compares only names and sizes; the modification time also notices a file
    // rewritten with the same length.
    EXPECT_EQ (programs.getCacheFile (firstKey).getLastModificationTime(), modified);

    // A binary saved by hand reads back the same way.
    bool found = false;
    // This one comes from memory, loaded in the loop above. Saving it shows that a program which
    // itself came from a binary can give one back.
    auto* loaded = programs.findProgram (firstKey, first, found);
    ASSERT_NE (loaded, nullptr);
    const auto copy = shadersFolder.getChildFile ("copy.shdr");
    EXPECT_TRUE (loaded->saveToShaderFile (zek::getCurrentExecutionContext(), copy));
    GLProgram reloaded;
    // The description still has its shaders, but the file takes precedence, as the name checked
    // next shows.
    EXPECT_TRUE (reloaded.link (*context, first, copy)) << reloaded.getLinkStatus().getMessage();
    EXPECT_EQ (reloaded.name.get(), "copy.shdr");
}

TEST_F (GLProgramCacheTest, AFileThatCannotBeBelievedIsReplacedInTheSameRequest)
{
    auto description = makeDescription();
    const auto key = description.computeKey();

    // A real file from this driver, from which the cases are cut and altered.
    juce::MemoryBlock good;
    {
        auto& programs = newCache();
        ASSERT_NE (programs.createProgram (key, description, zek::getCurrentExecutionContext()), nullptr);
        ASSERT_TRUE (programs.getCacheFile (key).loadFileAsData (good));
        // The header takes 8 bytes, two 32-bit integers, so a larger file has some binary after
        // it.
        ASSERT_GT (good.getSize(), 8u);
    }

    auto header = [] (juce::int32 format, juce::int32 length)
    {
        juce::MemoryOutputStream out;
        out.writeInt (format);
        out.writeInt (length);
        return out.getMemoryBlock();
    };

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Only the last byte is missing, so the header states one byte more than the file holds.
    juce::MemoryBlock truncated (good.getData(), good.getSize() - 1);
    // Keeps the real format and binary and changes just the stated length, so nothing but the
    // length can be the reason for refusing it.
    juce::MemoryBlock huge = header (*(const juce::int32*) good.getData(), 0x7fffffff);
    huge.append (static_cast<const char*> (good.getData()) + 8, good.getSize() - 8);
    juce::MemoryBlock negative = header (1, -5);
    // Five bytes hold the format and a single byte of the length.
    juce::MemoryBlock shortHeader (good.getData(), 5);

    const Case cases[] =
    {
        { "8 bytes, length 0", header (*(const juce::int32*) good.getData(), 0) },
        { "truncated inside the binary", truncated },
        { "a length of 2 GiB", huge },
        { "a negative length", negative },
        { "shorter than its header", shortHeader },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new cache for each case: one that already had the program in memory would answer from
        // there and not open the file.
        auto& programs = newCache();
        const auto file = programs.getCacheFile (key);
        // From the second case on, this overwrites the good file that the case before it wrote.
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        ReportCollector reports;
        bool found = true;
        EXPECT_EQ (programs.findProgram (key, description, found), nullptr);
        EXPECT_FALSE (found);
        // Deleted by findProgram itself, which clears the way for the createProgram call below to
        // write a new one.
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (reports.errors.contains ("Unexpected file length in " + file.getFullPathName()))
            << reports.errors.joinIntoString ("\n");

        // The caller builds the program, which writes a sound file again.
        ASSERT_NE (programs.createProgram (key, description, zek::getCurrentExecutionContext()), nullptr);
        EXPECT_EQ (file.getSize(), (juce::int64) good.getSize());
    }
}

TEST_F (GLProgramCacheTest, AFileOfTheRightLengthWithDamagedContentIsRefusedAndReplaced)
{
    auto description = makeDescription();
    const auto key = description.computeKey();

    juce::MemoryBlock good;
    {
        auto& programs = newCache();
        ASSERT_NE (programs.createProgram (key, description, zek::getCurrentExecutionContext()), nullptr);
        ASSERT_TRUE (programs.getCacheFile (key).loadFileAsData (good));
        // Leaves at least 57 bytes of binary, so both 16-byte ranges below lie within the file. At
        // 72 bytes the middle one runs from 40 up to 56.
        ASSERT_GT (good.getSize(), 64u);
    }

    // The bytes in [from, to) are XORed with change, or set to zero when it is negative.
    struct Case { const char* what; size_t from, to; int change; };
    const auto size = good.getSize();
    // Bytes 0 to 3 hold the format, 4 to 7 the length, and the binary starts at 8. No case touches
    // the length, so these files pass the length check and have to be refused for their content.
    const Case cases[] =
    {
        { "bytes flipped inside the binary", 8 + (size - 8) / 2, 8 + (size - 8) / 2 + 16, 0xff },
        { "the binary's first bytes flipped", 8, 24, 0xff },
        { "the binary zeroed", 8, size, -1 },
        { "the format changed", 0, 1, 0x5a },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a new copy of the good file, so damage does not add up.
        juce::MemoryBlock bytes (good);
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        // XOR with a mask that is not zero changes every byte it meets: 0x00 becomes 0xff under
        // the mask 0xff.
        for (auto i = c.from; i < c.to; ++i)
            data[i] = c.change < 0 ? 0 : (juce::uint8) (data[i] ^ c.change);

        auto& programs = newCache();
        const auto file = programs.getCacheFile (key);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        ReportCollector reports;
        bool found = true;
        EXPECT_EQ (programs.findProgram (key, description, found), nullptr);
        EXPECT_FALSE (found);
        EXPECT_FALSE (file.exists());
        // A driver may raise an error for a binary it refuses. It must not stay pending, or a
        // later check elsewhere would take it for its own.
        EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
        // The log names the file, as it does for a file of the wrong length.
        EXPECT_TRUE (reports.errors.joinIntoString ("\n").contains (file.getFullPathName())) << reports.errors.joinIntoString ("\n");

        // The caller builds the program, which writes a sound file again, and a later run takes it.
        ASSERT_NE (programs.createProgram (key, description, zek::getCurrentExecutionContext()), nullptr);
        EXPECT_EQ (file.getSize(), (juce::int64) good.getSize());
        // A new cache has nothing in memory, so this answer has to come from the rewritten file.
        auto& later = newCache();
        found = false;
        EXPECT_NE (later.findProgram (key, description, found), nullptr);
        EXPECT_TRUE (found);
    }
}

TEST_F (GLProgramCacheTest, SavingToAFullDiskSaysSoAndLeavesNoFile)
{
    // The parent only starts this same test again in a child process and returns; the rest of the
    // body runs in the child.
    if (! test::isChildProcessOfTest())
    {
        // Files may grow only so far in the process that runs it, whoever runs it.
        juce::String output;
        // Has to match the name of this test, or the child would not run the part below.
        EXPECT_TRUE (test::runTestInChildProcess ("GLProgramCacheTest.SavingToAFullDiskSaysSoAndLeavesNoFile", {}, output)) << output;
        return;
    }

    auto description = makeDescription();
    GLProgram program;
    ASSERT_TRUE (program.link (*context, description, {})) << program.getLinkStatus().getMessage();
    GLint length = 0;
    gl().GetProgramiv (program.getIdentifier(), GL_PROGRAM_BINARY_LENGTH, &length);
    ASSERT_GT (length, 64);
    shadersFolder.createDirectory();
    const auto file = shadersFolder.getChildFile ("full.shdr");
    // Two saves are tried under the limit: directly through the program, and through the cache
    // when it creates one.
    auto& programs = newCache();
    const auto key = description.computeKey();

    // Like a disk that fills half-way through the binary: a write past the size fails (EFBIG, its
    // signal ignored), the bytes before it are written.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit lies inside the binary. For a length of 1000 it is 508: the 8-byte header and 500
    // bytes fit, the full 1008 do not. Only the soft limit is lowered, since a process may raise
    // that again up to the hard one.
    small.rlim_cur = (rlim_t) (8 + length / 2);
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);

    // Results are just stored while the limit holds and checked after it is lifted, because it
    // applies to any file this process writes, not only to these two.
    ReportCollector reports;
    const bool written = program.saveToShaderFile (zek::getCurrentExecutionContext(), file);
    auto* created = programs.createProgram (key, description, zek::getCurrentExecutionContext());
    ::setrlimit (RLIMIT_FSIZE, &saved);

    EXPECT_FALSE (written);
    // One message from the direct save and one from the cache's.
    EXPECT_EQ (reports.errors, juce::StringArray ({ "saveToShaderFile write failure: disk full?", "saveToShaderFile write failure: disk full?" }));
    // The program is used all the same; nothing is left that a later run would load.
    EXPECT_NE (created, nullptr);
    // The listing includes subfolders, so it covers both full.shdr and the cache's file in the
    // driver's folder.
    EXPECT_TRUE (listFiles (shadersFolder).isEmpty()) << listFiles (shadersFolder).joinIntoString (", ");
    // A later run finds nothing and is told to build, instead of being handed half a binary.
    auto& later = newCache();
    bool found = true;
    EXPECT_EQ (later.findProgram (key, description, found), nullptr);
    EXPECT_FALSE (found);
}

TEST_F (GLProgramCacheTest, WithoutTheShaderCacheSettingNoFileIsReadOrWritten)
{
    // Changed before expectNoFileReadOrWritten makes its cache and its program.
    configuration.useShaderCache.setValue (false);
    auto description = makeDescription();
    ScopedLinkCallRecorder recorder (gl());
    expectNoFileReadOrWritten (description);
    // A match at position 0 means the line starts with "parameter". With the setting off, the
    // driver is not asked to keep a binary retrievable either.
    for (auto& call : ScopedLinkCallRecorder::calls())
        EXPECT_FALSE (call.rfind ("parameter", 0) == 0) << call;
}

TEST_F (GLProgramCacheTest, WithMesasShaderCacheDisabledThereIsNoBinaryFormatAndNoFile)
{
    // The driver has to see the variable from its start, so it is set for a child process and not
    // in this one, where the fixture has already made a context.
    if (test::isChildProcessOfTest())
    {
        // Makes sure the variable took effect; otherwise the check after it would say nothing
        // about a driver without binaries.
        ASSERT_FALSE (table().isSupported (GLFunctionTable::arbGetProgramBinary));
        expectNoFileReadOrWritten (makeDescription());
        return;
    }

    juce::StringPairArray environment;
    environment.set ("MESA_SHADER_CACHE_DISABLE", "true");
    juce::String output;
    EXPECT_TRUE (test::runTestInChildProcess ("GLProgramCacheTest.WithMesasShaderCacheDisabledThereIsNoBinaryFormatAndNoFile",
                                              environment, output)) << output;
}

TEST_F (GLProgramCacheTest, SavingReportsWhatWentWrong)
{
    auto description = makeDescription();
    GLProgram program;
    ReportCollector reports;
    // The program was never linked, so it has no binary. The folder does not exist yet either, and
    // the single message shows that the length is checked before a file is opened.
    EXPECT_FALSE (program.saveToShaderFile (zek::getCurrentExecutionContext(), shadersFolder.getChildFile ("none.shdr")));
    EXPECT_EQ (reports.errors, juce::StringArray ({ "saveToShaderFile failure: bad binary length" }));

    ASSERT_TRUE (program.link (*context, description, {}));
    // Saving does not create missing folders; that is left to the caller.
    EXPECT_FALSE (program.saveToShaderFile (zek::getCurrentExecutionContext(),
                                            shadersFolder.getChildFile ("no such folder").getChildFile ("x.shdr")));
    // The collector still holds the first message, so this one is at index 1.
    EXPECT_EQ (reports.errors[1], "saveToShaderFile failure: unable to create file");

    // A longer file in the way is replaced, not written into.
    shadersFolder.createDirectory();
    const auto file = shadersFolder.getChildFile ("long.shdr");
    // 1 MiB, more than the binary is expected to need. Writing over its start without truncating
    // would leave the size at 1 MiB, which the check below would notice.
    juce::MemoryBlock junk (1 << 20, true);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));
    EXPECT_TRUE (program.saveToShaderFile (zek::getCurrentExecutionContext(), file));
    EXPECT_LT (file.getSize(), (juce::int64) junk.getSize());

    // A file that is missing fails the link even though the description has shaders that would
    // link. The change to building from them is up to the caller.
    GLProgram missing;
    EXPECT_FALSE (missing.link (*context, description, shadersFolder.getChildFile ("absent.shdr")));
    EXPECT_EQ (missing.getLinkStatus().getMessage(), "Could not open file " + shadersFolder.getChildFile ("absent.shdr").getFullPathName());
    EXPECT_EQ (missing.getIdentifier(), 0u);
}

} // namespace
} // namespace graphics
