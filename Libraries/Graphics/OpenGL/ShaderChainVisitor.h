#pragma once

#include "Graphics/OpenGL/ShaderStructure.h"

namespace zek
{
class Object;
class VariableDeclaration;
class ObjectSelection;
class ObjectOwnedVector;
}

namespace graphics
{

class GLGraphicsContext;

//==============================================================================
/** What a chain walk reads of its graphics context, taken once when a visitor is made. */
struct ShaderChainSettings
{
    /** Boolean and Enumeration values that nobody edits may still be inlined (the configuration's
        inlineShaderChoices), except on AMD cards. */
    bool inlineShaderChoices = true;
    bool isVendorAMD = false;
    /** The configuration's shaderConstantFolding. */
    bool constantFolding = true;

    /** The settings of a context's configuration and properties. */
    static ShaderChainSettings fromContext (GLGraphicsContext& context);
};

//==============================================================================
/**
    The walk over a shader chain: from a root object, every object its shader structure links to
    (through weak, owned and shared pointers, selections, owned vectors, sub-objects, and the custom
    members and dynamic variables of a CustomShaderInterface), with each static value handed to
    visitValue. Every analysis of a chain derives from it and overrides the operations it needs.

    An object met twice on one path is a cycle: the walk fails, reporting "Cyclic shader signature
    (with " and the object's name unless acceptsCycles(). The mark lives in the objects' flags (the
    bits 0xf000), so two walks over the same objects must not run at once. Reports go to the source
    library's execution context. A failure anywhere sets the failed flag for good, and the walk goes
    on so that one pass reports every problem.

    Used on the thread on which the graphics context is current. The library and the cache are
    borrowed and must outlive the visitor.
*/
class ShaderChainVisitor
{
public:
    ShaderChainVisitor (GLGraphicsContext& context, pglsl::SourceLibrary& library, ShaderStructureCache& cache);
    ShaderChainVisitor (const ShaderChainSettings& settings, pglsl::SourceLibrary& library, ShaderStructureCache& cache);
    virtual ~ShaderChainVisitor();

    ShaderChainVisitor (const ShaderChainVisitor&) = delete;
    ShaderChainVisitor& operator= (const ShaderChainVisitor&) = delete;

    /** Walks object's chain: nothing for an object without class; the failed flag when its class
        has no structure or when the object lies more than maxChainDepth links below the root
        (reported as "Shader chain deeper than 64 links (at " + the object's name + ")" unless
        acceptsCycles()); else visitObject. */
    void visit (zek::Object& object);

    /** Objects lie at most this many links below the root (the compiler takes struct values no
        deeper); a longer chain, which a document could hold, fails rather than exhausting the stack. */
    static constexpr int maxChainDepth = 64;

    /** Walks the members of object (whose structure is given): the base walk. */
    virtual void visitObject (zek::Object& object, const ShaderStructure& structure);
    /** A link member's variable itself: visit (object). */
    virtual void visitSubObject (const zek::VariableDeclaration* declaration, zek::Object& object);
    /** A pointer's target, after conversion; visit (object) unless it is null. */
    virtual void visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object);
    /** Visits each selected object in order. */
    virtual void visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection);
    /** Visits each active element in order. */
    virtual void visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector);
    /** A static value of a value member; nothing in the base. */
    virtual void visitValue (const zek::VariableDeclaration* declaration, zek::Object& value);
    /** True when a cycle fails the walk without a report. */
    virtual bool acceptsCycles() const                  { return false; }

    bool hasFailed() const noexcept                     { return failed; }
    void setFailed() noexcept                           { failed = true; }

    const ShaderChainSettings& getSettings() const noexcept     { return settings; }
    pglsl::SourceLibrary& getLibrary() const noexcept           { return library; }
    ShaderStructureCache& getCache() const noexcept             { return cache; }

    /** The flag bits of an object under walk. */
    static constexpr juce::uint32 visitingMark = 0xf000;

    /** An element of a vector is skipped when its class declares at least two variables and its
        variable at index 1 is an ActivationState that is not active. Uniform names count elements
        the same way. */
    static bool isActiveElement (zek::Object& element);

    /** Whether a plain value bound with binding is a compile-time constant of the program rather
        than a uniform (declaration may be null). */
    bool isStaticValue (const ShaderMemberBinding& binding, const zek::VariableDeclaration* declaration,
                        zek::Object& value) const;

    /** A pointer's target as the chain sees it: a ConvertibleToShader gives its shader object, else
        the default instance of its fallback shader class (null when there is none). */
    static zek::Object* convertForShader (zek::Object* object);

protected:
    /** convertForShader, then visitPointer. */
    void pointerVisit (const zek::VariableDeclaration* declaration, zek::Object* object);
    /** The name used in reports: the variable's name, empty without declaration. */
    static juce::String getVariableName (const zek::VariableDeclaration* declaration);

private:
    void walkCustomInputs (zek::Object& object);

    ShaderChainSettings settings;
    pglsl::SourceLibrary& library;
    ShaderStructureCache& cache;
    bool failed = false;
    int depth = 0;
};

} // namespace graphics
