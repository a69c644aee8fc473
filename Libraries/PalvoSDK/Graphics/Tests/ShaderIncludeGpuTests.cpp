// The graphics module's shared shader includes, compiled by the shader compiler and drawn on Mesa's
// llvmpipe (EGL surfaceless): each include is named by a test shader that writes what one of its
// functions answers into a float target, read back and checked against a processor reference.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace palvo
{
namespace
{

using test::shaderIncludeGpuProbeSource;
using test::ShaderIncludeGpuProbe;
using test::ShaderIncludeGpuProbeClassOf;
using test::ShaderIncludeGpuPixel;

//==============================================================================
// Unsigned results go out as their low and high 16 bits, which a float holds exactly.
const std::string shaderIncludeGpuCommonSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuCommon", "Common.pglsl", R"(
    mat4 m = mat4(1.0, 2.0, 0.0, 0.5, 0.0, 1.0, 3.0, 0.0, 0.0, 0.0, 1.0, 0.25, 0.0, 0.0, 0.0, 1.0);
    if (op == 0) return FragmentOutput(vec4(convertGamma(a.rgb, b.x, b.y), 0.0));
    if (op == 1) return FragmentOutput(normalBlend(a, b));
    if (op == 2) return FragmentOutput(additiveBlend(a, b));
    if (op == 3) { float scale = -1.0; float wrapped = applyWrapMode(a.x, n0, scale); return FragmentOutput(vec4(wrapped, scale, 0.0, 0.0)); }
    if (op == 4) return FragmentOutput(vec4(featherFormula(a.x, a.y, a.z, a.w), 0.0, 0.0, 0.0));
    if (op == 5) return FragmentOutput(vec4(getLuminance(a.rgb), getGrayScale(a.rgb), getTextureChannel(n0, a), positionSimpleNoise(b.xy)));
    if (op == 6) { mat2 r = rotm(a.x); return FragmentOutput(vec4(r[0][0], r[0][1], r[1][0], r[1][1])); }
    if (op == 7) return FragmentOutput(vec4(homogeneousTransform(m, a.xyz), 0.0));
    if (op == 8) return FragmentOutput(vec4(directionTransform(m, a.xyz), 0.0));
    if (op == 9) return FragmentOutput(vec4(makeHomogeneous(a), 0.0));
    if (op == 10) return FragmentOutput(vec4(linearToSrgb(a.rgb), linToSrgb(a.w)));
    if (op == 11) return FragmentOutput(vec4(srgbToLinear(a.rgb), srgbToLin(a.w)));
    if (op == 12) return FragmentOutput(vec4(EPSILON, 0.0, 0.0, 0.0));)");

// Op 2 covers four functions in one draw: floatConstruct takes the first integer, while random,
// random2 and random3 take the floats. The uint conversion in the probe keeps the bits of a
// negative integer, so -1 reaches the hashes as 0xFFFFFFFF. Op 4 adds the length of the position
// as the fourth component, so a test can check directly that the point lies inside the sphere.
const std::string shaderIncludeGpuRandomSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuRandom", "Random.pglsl", R"(
    if (op == 0) { uint h = hash(u.x); uint h2 = hash2(u.xy); return FragmentOutput(vec4(float(h & 0xFFFFu), float(h >> 16u), float(h2 & 0xFFFFu), float(h2 >> 16u))); }
    if (op == 1) { uint h = hash3(u.xyz); uint h2 = hash4(u); return FragmentOutput(vec4(float(h & 0xFFFFu), float(h >> 16u), float(h2 & 0xFFFFu), float(h2 >> 16u))); }
    if (op == 2) return FragmentOutput(vec4(floatConstruct(u.x), random(a.x), random2(a.xy), random3(a.xyz)));
    if (op == 3) return FragmentOutput(vec4(random4(a), 0.0, 0.0, 0.0));
    if (op == 4) { vec3 p = randomPositionInSphere(a.x); return FragmentOutput(vec4(p, length(p))); })");

// Op 6 takes its steps from b, so callers must pad a with three zeros after the index. Ops 1 and 3
// pair a three-component function with its scalar sibling, which reads a.w.
const std::string shaderIncludeGpuNoiseSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuNoise", "NoiseCommon.pglsl", R"(
    if (op == 0) return FragmentOutput(permute4(a));
    if (op == 1) return FragmentOutput(vec4(permute3(a.xyz), permute(a.w)));
    if (op == 2) return FragmentOutput(taylorInvSqrt4(a));
    if (op == 3) return FragmentOutput(vec4(fade3(a.xyz), taylorInvSqrt(a.w)));
    if (op == 4) return FragmentOutput(fade4(a));
    if (op == 5) return FragmentOutput(vec4(fade2(a.xy), 0.0, 0.0));
    if (op == 6) return FragmentOutput(grad4(a.x, b));)");

// Op 1 also writes hue2rgb of b into the fourth component. Callers that leave b at zero get 0
// there, which is why the plain conversions expect a fourth component of 0.
const std::string shaderIncludeGpuHslSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuHsl", "HSL.pglsl", R"(
    if (op == 0) return FragmentOutput(vec4(rgb2hsl(a.rgb), rgb2l(a.rgb)));
    if (op == 1) return FragmentOutput(vec4(hsl2rgb(a.xyz), hue2rgb(b.x, b.y, b.z)));
    if (op == 2) return FragmentOutput(vec4(rgb2hslWithHDR(a.rgb), 0.0));
    if (op == 3) return FragmentOutput(vec4(hsl2rgbWithHDR(a.xyz), 0.0));)");

// The two outputs start at 7, so one that createReferential fails to write shows up as 7 instead
// of passing for a plausible zero. Op 0 answers with j and any other op with k.
const std::string shaderIncludeGpuReferentialSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuReferential", "CreateReferential.pglsl", R"(
    vec3 j = vec3(7.0);
    vec3 k = vec3(7.0);
    createReferential(a.xyz, j, k);
    return FragmentOutput(vec4(op == 0 ? j : k, 0.0));)");

// Matrices go out one column (n0) at a time.
const std::string shaderIncludeGpuMatrixSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuMatrix", "MatrixUtilities.pglsl", R"(
    if (op == 0) return FragmentOutput(translationMatrix(a.xyz)[n0]);
    if (op == 1) return FragmentOutput(rotationMatrix(a.xyz, a.w)[n0]);
    if (op == 2) return FragmentOutput(vec4(rotate(b.xyz, a.xyz, a.w), 0.0));
    if (op == 3) return FragmentOutput(eulerRotationMatrix(a.xyz)[n0]);
    if (op == 4) return FragmentOutput(scaleMatrix(a.xyz)[n0]);
    if (op == 5) return FragmentOutput(translationRotationScaleMatrix(a.xyz, vec3(a.w, b.x, b.y), vec3(b.z, b.w, c.x), c.y)[n0]);)");

// The first nine floats fill the columns of m and the last three are v. Ops 4 and 5 read m[0] and
// m[1] as the start and end directions, op 6 reads them as the direction and the up vector, and
// ops 3 and 7 ignore m and read a and b directly.
const std::string shaderIncludeGpuQuaternionSource = shaderIncludeGpuProbeSource ("ShaderIncludeGpuQuaternion", "QuaternionUtilities.pglsl", R"(
    mat3 m = mat3(a.xyz, vec3(a.w, b.xy), vec3(b.zw, c.x));
    vec3 v = c.yzw;
    if (op == 0) return FragmentOutput(quaternionFromRotationMatrix(m));
    if (op == 1) return FragmentOutput(vec4(quaternionRotateVector(quaternionFromRotationMatrix(m), v), 0.0));
    if (op == 2) return FragmentOutput(vec4(quaternionRotateVector(quaternionFromAxes(m[0], m[1], m[2]), v), 0.0));
    if (op == 3) return FragmentOutput(quaternionFromAngleAxisRad(a.x, a.yzw));
    if (op == 4) return FragmentOutput(vec4(quaternionRotateVector(quaternionFromRotationTo(m[0], m[1]), normalize(m[0])), 0.0));
    if (op == 5) return FragmentOutput(quaternionFromRotationTo(m[0], m[1]));
    if (op == 6) return FragmentOutput(vec4(quaternionRotateVector(quaternionFromLookRotation(m[0], m[1]), v), 0.0));
    if (op == 7) return FragmentOutput(vec4(quaternionRotateVector(a, b.xyz), 0.0));)");

// Each include gets an empty type of its own, because the meta-class template binds one source to
// one object type. The inputs all come from the base, so run can set any of them the same way.
class ShaderIncludeGpuCommon : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuRandom : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuNoise : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuHsl : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuReferential : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuMatrix : public ShaderIncludeGpuProbe {};
class ShaderIncludeGpuQuaternion : public ShaderIncludeGpuProbe {};

// Each meta-class hands its source on as a raw c_str() pointer. The strings are constants at
// namespace scope, so that pointer stays valid while the tests run; a temporary string would not
// do here.
class ShaderIncludeGpuCommonClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuCommon, ShaderIncludeGpuCommonClass>
{ public: ShaderIncludeGpuCommonClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuCommonSource) {} };
class ShaderIncludeGpuRandomClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuRandom, ShaderIncludeGpuRandomClass>
{ public: ShaderIncludeGpuRandomClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuRandomSource) {} };
class ShaderIncludeGpuNoiseClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuNoise, ShaderIncludeGpuNoiseClass>
{ public: ShaderIncludeGpuNoiseClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuNoiseSource) {} };
class ShaderIncludeGpuHslClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuHsl, ShaderIncludeGpuHslClass>
{ public: ShaderIncludeGpuHslClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuHslSource) {} };
class ShaderIncludeGpuReferentialClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuReferential, ShaderIncludeGpuReferentialClass>
{ public: ShaderIncludeGpuReferentialClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuReferentialSource) {} };
class ShaderIncludeGpuMatrixClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuMatrix, ShaderIncludeGpuMatrixClass>
{ public: ShaderIncludeGpuMatrixClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuMatrixSource) {} };
class ShaderIncludeGpuQuaternionClass : public ShaderIncludeGpuProbeClassOf<ShaderIncludeGpuQuaternion, ShaderIncludeGpuQuaternionClass>
{ public: ShaderIncludeGpuQuaternionClass() : ShaderIncludeGpuProbeClassOf (shaderIncludeGpuQuaternionSource) {} };

//==============================================================================
// Processor references, written from the definitions of the include functions.

float shaderIncludeRefLinToSrgb (float l)   { return l > 0.0031308f ? 1.055f * std::pow (l, 1.0f / 2.4f) - 0.055f : 12.92f * l; }
// The threshold itself takes the linear branch here and in the inverse above. The two curves join
// there, since 0.04045 / 12.92 is about 0.0031308, and the tests feed both edge values.
float shaderIncludeRefSrgbToLin (float s)   { return s <= 0.04045f ? s / 12.92f : std::pow ((s + 0.055f) / 1.055f, 2.4f); }

// Turns a premultiplied colour back into straight alpha.
glm::vec4 shaderIncludeRefBlend (glm::vec3 rgb, float alpha)
{
    // Alpha 0 has no colour to recover, so the answer is zero in all four components; dividing
    // would give NaN for a black premultiplied colour.
    return alpha > 0.0f ? glm::vec4 (rgb / alpha, alpha) : glm::vec4 (0.0f);
}

// Lays source over target: each colour is weighted by its alpha, and the target also by what the
// source lets through. For target (0.2, 0.4, 0.6, 1) and source (1, 0.5, 0, 0.25), alpha is 0.25 +
// 0.75 = 1 and red is 0.25 + 0.2 * 0.75 = 0.4.
glm::vec4 shaderIncludeRefNormalBlend (glm::vec4 target, glm::vec4 source)
{
    return shaderIncludeRefBlend (glm::vec3 (source) * source.a + glm::vec3 (target) * target.a * (1.0f - source.a),
                                  source.a + target.a * (1.0f - source.a));
}

// The arguments come in the opposite order to the normal blend. Alpha combines in the same way,
// but the destination's colour is not weakened by the source, so the sum may pass 1 and is not
// clamped. With first colour (0.2, 0.4, 0.6, 1) and second (1, 0.5, 0, 0.25), red is 0.25 + 0.2 =
// 0.45.
glm::vec4 shaderIncludeRefAdditiveBlend (glm::vec4 source, glm::vec4 dest)
{
    return shaderIncludeRefBlend (glm::vec3 (dest) * dest.a + glm::vec3 (source) * source.a, dest.a + source.a * (1.0f - dest.a));
}

// Relies on unsigned arithmetic wrapping modulo 2^32, as it does in the shader; a signed type
// would overflow. The steps feed each other, so their order is part of the result. Zero stays zero
// through all of them.
juce::uint32 shaderIncludeRefHash (juce::uint32 x)
{
    x += x << 10;
    x ^= x >> 6;
    x += x << 3;
    x ^= x >> 11;
    x += x << 15;
    return x;
}

// Makes a float in [0, 1) from the low 23 bits of m; the top nine bits are ignored.
float shaderIncludeRefFloatConstruct (juce::uint32 m)
{
    // The kept bits become the mantissa, and the fixed exponent of 1.0 puts the number in [1, 2).
    // For example, 0x00400000 becomes 0x3FC00000, which is 1.5, and the subtraction leaves 0.5.
    m = (m & 0x007FFFFFu) | 0x3F800000u;
    float f;
    // Copying the bytes reinterprets the bits without breaking C++ aliasing rules, which a pointer
    // cast would do.
    std::memcpy (&f, &m, sizeof (f));
    return f - 1.0f;
}

// The bit pattern of x, not its value converted: 1.0 gives 0x3F800000. Inputs that compare equal
// can still differ here, as 0.0 and -0.0 do.
juce::uint32 shaderIncludeRefBits (float x)
{
    juce::uint32 bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// Chains the three helpers: bits, hash, then float. For x = 0 the bits are zero, the hash keeps
// them zero and the answer is exactly 0.
float shaderIncludeRefRandom (float x)     { return shaderIncludeRefFloatConstruct (shaderIncludeRefHash (shaderIncludeRefBits (x))); }

/** The position randomPositionInSphere draws from seed, and the attempt that found it (100 if none). */
std::pair<glm::vec3, int> shaderIncludeRefPositionInSphere (float seed)
{
    // Rejection sampling: points are drawn in the cube until one falls inside the unit sphere,
    // with a cap so that the loop ends.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // Every attempt uses up three consecutive seeds, so the next starts three further on. Seed
        // 5 tries 5, 6, 7 and then 8, 9, 10.
        const float s = seed + 3.0f * (float) attempt;
        // Maps each value from [0, 1) to [-1, 1).
        const auto p = glm::vec3 (shaderIncludeRefRandom (s), shaderIncludeRefRandom (s + 1.0f), shaderIncludeRefRandom (s + 2.0f)) * 2.0f - 1.0f;
        if (glm::length (p) < 1.0f)
            return { p, attempt };
    }

    // The attempt number 100 marks a failed search, so that a caller can tell this origin from a
    // point that was really drawn.
    return { glm::vec3 (0.0f), 100 };
}

/** (hue, saturation, lightness) by the usual definition: hue in turns from red through green. */
glm::vec3 shaderIncludeRefRgbToHsl (glm::vec3 c)
{
    // The hue is chosen below by comparing hi with the components exactly, which works because hi
    // is a copy of one of them.
    const float hi = std::max ({ c.r, c.g, c.b }), lo = std::min ({ c.r, c.g, c.b }), delta = hi - lo;
    const float l = (hi + lo) / 2.0f;

    // A grey has no hue, and the divisions by delta below would fail, so hue and saturation are
    // set to 0.
    if (delta == 0.0f)
        return { 0.0f, 0.0f, l };

    // The denominator is the widest spread possible at this lightness, which shrinks towards black
    // and towards white, so a fully saturated colour gives 1.
    const float s = l < 0.5f ? delta / (hi + lo) : delta / (2.0f - hi - lo);
    // The offsets 0, 2 and 4 place red, green and blue in sixths of a turn. On a tie red wins over
    // green and green over blue: yellow (1, 1, 0) counts as red plus 1 and ends at 1/6.
    float h = hi == c.r ? (c.g - c.b) / delta : hi == c.g ? 2.0f + (c.b - c.r) / delta : 4.0f + (c.r - c.g) / delta;
    h /= 6.0f;
    // Subtracting the floor wraps hues just below red into [0, 1). For (0.9, 0.3, 0.5) the hue is
    // -1/3 of a sixth, about -0.056, which becomes 0.944.
    return { h - std::floor (h), s, l };
}

/** The row vector v times m, as a shader multiplies them. */
glm::vec4 shaderIncludeRefTimes (glm::vec4 v, const glm::mat4& m)   { return v * m; }

// Each vec4 below is one column, and a row vector's result component is its dot product with that
// column. Read that way, the matrix turns right-handed around x by r.x first, then around z by
// r.z, then around y by r.y. With only r.z set, (1, 0, 0) goes to (cos r.z, sin r.z, 0).
glm::mat4 shaderIncludeRefEuler (glm::vec3 r)
{
    const float ch = std::cos (r.y), sh = std::sin (r.y), ca = std::cos (r.z), sa = std::sin (r.z), cb = std::cos (r.x), sb = std::sin (r.x);
    return glm::mat4 (glm::vec4 (ch * ca, sh * sb - ch * sa * cb, ch * sa * sb + sh * cb, 0.0f),
                      glm::vec4 (sa, ca * cb, -ca * sb, 0.0f),
                      glm::vec4 (-sh * ca, sh * sa * cb + ch * sb, -sh * sa * sb + ch * cb, 0.0f),
                      glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
}

// The constructor fills columns, so each offset is the last entry of its column. A row vector with
// w = 1 adds it to that component, while w = 0 leaves a direction unmoved.
glm::mat4 shaderIncludeRefTranslation (glm::vec3 t)
{
    return glm::mat4 (1.0f, 0.0f, 0.0f, t.x, 0.0f, 1.0f, 0.0f, t.y, 0.0f, 0.0f, 1.0f, t.z, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Only the diagonal changes, so this matrix acts the same on row and column vectors.
glm::mat4 shaderIncludeRefScale (glm::vec3 s)
{
    glm::mat4 m (1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    return m;
}

/** v rotated by angle around axis (right-handed), by Rodrigues' formula. */
glm::vec3 shaderIncludeRefRodrigues (glm::vec3 v, glm::vec3 axis, float angle)
{
    // Callers pass axes of any length, such as (1, 2, 2) of length 3, but the formula holds only
    // for a unit axis. The axis must not be zero.
    const auto k = glm::normalize (axis);
    // The part of v along k is kept and the part across it is turned. For v = (1, 0, 0) around z
    // by a quarter turn, the cosine and dot terms vanish and the cross product gives (0, 1, 0).
    return v * std::cos (angle) + glm::cross (k, v) * std::sin (angle) + k * glm::dot (k, v) * (1.0f - std::cos (angle));
}

/** A row-vector matrix that rotates by angle around axis. */
glm::mat3 shaderIncludeRefRotation (glm::vec3 axis, float angle)
{
    // Filled by rotating each basis vector: a basis row vector times a matrix picks out one row,
    // so the image of axis n must be row n. That is why the write below is m[column][row], as glm
    // indexes the column first.
    glm::mat3 m;
    for (int row = 0; row < 3; ++row)
    {
        glm::vec3 basis (0.0f);
        basis[row] = 1.0f;
        const auto image = shaderIncludeRefRodrigues (basis, axis, angle);
        for (int column = 0; column < 3; ++column)
            m[column][row] = image[column];
    }
    return m;
}

//==============================================================================
/** The probes of the includes of this file. */
class PalvoSDKShaderIncludeGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    // The registered names are the ones the tests pass to run, which looks the class up by name.
    // Covering another include takes a source, a probe type, a meta-class and an entry in this
    // list.
    PalvoSDKShaderIncludeGpuTest()
        : ShaderIncludeGpuFixture ("ShaderIncludeGpuTests",
                                   { zek::registerClass<ShaderIncludeGpuCommonClass> ("ShaderIncludeGpuCommon"),
                                     zek::registerClass<ShaderIncludeGpuRandomClass> ("ShaderIncludeGpuRandom"),
                                     zek::registerClass<ShaderIncludeGpuNoiseClass> ("ShaderIncludeGpuNoise"),
                                     zek::registerClass<ShaderIncludeGpuHslClass> ("ShaderIncludeGpuHsl"),
                                     zek::registerClass<ShaderIncludeGpuReferentialClass> ("ShaderIncludeGpuReferential"),
                                     zek::registerClass<ShaderIncludeGpuMatrixClass> ("ShaderIncludeGpuMatrix"),
                                     zek::registerClass<ShaderIncludeGpuQuaternionClass> ("ShaderIncludeGpuQuaternion") })
    {
    }
};

using PalvoSDKShaderIncludeClassTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKShaderIncludeClassTest, TheResourcesCarryEachIncludeWithItsOriginInOrderCommonFirst)
{
    // The static accessor and the lookup by name must reach the same class object, since the
    // attributes are read from it below.
    auto* cls = GraphicsStandardResources::getStaticClass();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (zek::findClass ("GraphicsStandardResources"), cls);

    // The order matters: it is compared with the order in which the class lists its attributes.
    // The list also holds includes that the probes of this file do not draw.
    const juce::StringArray names { "Common", "Random", "NoiseCommon", "HSL", "HSLBlending", "CreateReferential", "MatrixUtilities", "QuaternionUtilities",
                                    "PBRUtilities", "SdfUtilities" };
    juce::StringArray expectedAttributes;

    for (auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto attribute = "shaderInclude" + name;
        expectedAttributes.add (attribute);
        const auto origin = cls->getStringAttribute (attribute + "Origin", {});
        EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Graphics/" + name + ".pglsl")) << origin;

        // The text is the file beside the class, guarded so that it can be included twice.
        const auto text = cls->getStringAttribute (attribute, {});
        // The origin is opened as a path while the test runs, so the source tree must be present
        // on the machine that runs it.
        EXPECT_EQ (text, juce::File (origin).loadFileAsString());
        EXPECT_TRUE (text.trimStart().startsWith ("#ifndef ")) << text.substring (0, 40);
        EXPECT_TRUE (text.trimEnd().endsWith ("#endif"));
    }

    // Collecting by prefix also catches an include that the class carries but the list above
    // lacks, because the arrays must match in full.
    EXPECT_EQ (cls->collectAttributeNames (zek::State::Type::string, "shaderInclude"),
               [&]
               {
                   // Each include is followed directly by its origin: shaderIncludeCommon,
                   // shaderIncludeCommonOrigin, shaderIncludeRandom and so on.
                   juce::StringArray withOrigins;
                   for (auto& attribute : expectedAttributes)
                       withOrigins.addArray ({ attribute, attribute + "Origin" });
                   return withOrigins;
               }());
}

TEST_F (PalvoSDKShaderIncludeGpuTest, ConvertGammaUsesTheExactSrgbCurvesBetweenOneAndTwoPointTwoAndAPowerOtherwise)
{
    // The 0.02 component lies below 0.04045, so the conversion to linear light takes the straight
    // part of the curve for it and the power part for the other two.
    const glm::vec3 colour (0.5f, 0.02f, 0.9f);
    auto srgbToLinear = [] (glm::vec3 c) { return glm::vec3 (shaderIncludeRefSrgbToLin (c.r), shaderIncludeRefSrgbToLin (c.g), shaderIncludeRefSrgbToLin (c.b)); };
    auto linearToSrgb = [] (glm::vec3 c) { return glm::vec3 (shaderIncludeRefLinToSrgb (c.r), shaderIncludeRefLinToSrgb (c.g), shaderIncludeRefLinToSrgb (c.b)); };

    // Only the pairs 2.2 to 1 and 1 to 2.2 use the sRGB curves. Any other pair raises the colour
    // to source / target, so 1 to 2.4 is a plain power although it also starts from linear, and
    // equal gammas leave the colour as it was.
    struct Case { float source, target; glm::vec3 expected; };
    const Case cases[] =
    {
        { 2.2f, 1.0f, srgbToLinear (colour) },
        { 1.0f, 2.2f, linearToSrgb (colour) },
        { 1.8f, 2.2f, glm::pow (colour, glm::vec3 (1.8f / 2.2f)) },
        { 2.2f, 1.8f, glm::pow (colour, glm::vec3 (2.2f / 1.8f)) },
        { 2.2f, 2.2f, colour },
        { 1.0f, 2.4f, glm::pow (colour, glm::vec3 (1.0f / 2.4f)) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.source) + " to " + juce::String (c.target));
        // The 0 after the colour only fills a.w, so that the two gammas land in b.x and b.y, where
        // the probe reads them.
        expectNear (run ("ShaderIncludeGpuCommon", 0, { colour.r, colour.g, colour.b, 0.0f, c.source, c.target }), glm::vec4 (c.expected, 0.0f));
    }

    // sRGB 0.5 is about 0.214 in linear light; the curves' linear toes and their round trip.
    const auto half = run ("ShaderIncludeGpuCommon", 0, { 0.5f, 0.5f, 0.5f, 0.0f, 2.2f, 1.0f });
    // Ends the test on a failed draw, before the optional is dereferenced.
    ASSERT_TRUE (half.has_value());
    EXPECT_NEAR ((*half)[0], 0.2140f, 1.0e-4f);

    expectNear (run ("ShaderIncludeGpuCommon", 10, { 0.002f, 0.25f, 1.0f, 0.0031308f }),
                { 0.002f * 12.92f, shaderIncludeRefLinToSrgb (0.25f), 1.0f, 0.0031308f * 12.92f });
    expectNear (run ("ShaderIncludeGpuCommon", 11, { 0.03f, 0.5f, 1.0f, 0.04045f }),
                { 0.03f / 12.92f, shaderIncludeRefSrgbToLin (0.5f), 1.0f, 0.04045f / 12.92f });
}

TEST_F (PalvoSDKShaderIncludeGpuTest, StraightAlphaBlendsPremultiplyDivideBackAndGiveTransparentBlackForNothing)
{
    // The fields are numbered, not named source and target, because the two blends take those
    // roles in opposite order.
    struct Case { glm::vec4 first, second; };
    const Case cases[] =
    {
        { { 0.3f, 0.6f, 0.9f, 0.0f }, { 0.8f, 0.1f, 0.4f, 0.0f } },
        { { 0.2f, 0.4f, 0.6f, 1.0f }, { 1.0f, 0.5f, 0.0f, 0.25f } },
        { { 0.2f, 0.4f, 0.6f, 0.5f }, { 1.0f, 0.5f, 0.0f, 0.5f } },
        { { 0.9f, 0.9f, 0.1f, 0.0f }, { 0.1f, 0.3f, 0.5f, 0.6f } },
    };

    for (auto& c : cases)
    {
        // Puts both alphas into one label: 1 and 0.25 read as 100.25.
        SCOPED_TRACE (c.first.a * 100 + c.second.a);
        const std::initializer_list<float> inputs { c.first.r, c.first.g, c.first.b, c.first.a, c.second.r, c.second.g, c.second.b, c.second.a };
        // The pair with both alphas at 0.5 is the one whose result divides by something other than
        // 1 while both colours count. Alpha is 0.75, so red is 0.55 / 0.75 = 0.733 here and 0.6 /
        // 0.75 = 0.8 for the additive blend.
        expectNear (run ("ShaderIncludeGpuCommon", 1, inputs), shaderIncludeRefNormalBlend (c.first, c.second));
        expectNear (run ("ShaderIncludeGpuCommon", 2, inputs), shaderIncludeRefAdditiveBlend (c.first, c.second));
    }

    // Two transparent colours: transparent black, not a division by zero.
    expectNear (run ("ShaderIncludeGpuCommon", 1, { 0.3f, 0.6f, 0.9f, 0.0f, 0.8f, 0.1f, 0.4f, 0.0f }), glm::vec4 (0.0f));
    expectNear (run ("ShaderIncludeGpuCommon", 2, { 0.3f, 0.6f, 0.9f, 0.0f, 0.8f, 0.1f, 0.4f, 0.0f }), glm::vec4 (0.0f));
}

TEST_F (PalvoSDKShaderIncludeGpuTest, WrapModesRepeatMirrorClampOrBlurAndOtherModesLeaveTheValue)
{
    // The probe sets scale to -1 before the call, so an expected 1 also proves that applyWrapMode
    // writes it. Mode 3 keeps the fraction (2.75 gives 0.75), mode 4 reflects (1.25 gives 0.75)
    // and mode 5 clamps. Mode 6 clamps too, and its scale tells the clamped values apart: about
    // 31.6 at 1.0 and 100 at 1.25.
    struct Case { float value; int mode; float expected; float scale; };
    const Case cases[] =
    {
        { 1.25f, 3, 0.25f, 1.0f },
        { 2.75f, 3, 0.75f, 1.0f },
        { 1.25f, 4, 0.75f, 1.0f },
        { 2.25f, 4, 0.25f, 1.0f },
        { 1.25f, 5, 1.0f, 1.0f },
        { 0.5f, 5, 0.5f, 1.0f },
        { 0.5f, 6, 0.5f, 1.0f },
        { 1.0f, 6, 1.0f, std::pow (10.0f, 1.5f) },
        { 1.25f, 6, 1.0f, 100.0f },
        // Modes the callers wrap themselves (and any other) come back as they went, scale 1.
        { 1.25f, 0, 1.25f, 1.0f },
        { 1.25f, 2, 1.25f, 1.0f },
        { 1.25f, 7, 1.25f, 1.0f },
        { 1.25f, -1, 1.25f, 1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " in mode " + juce::String (c.mode));
        expectNear (run ("ShaderIncludeGpuCommon", 3, { c.value }, { c.mode }), { c.expected, c.scale, 0.0f, 0.0f });
    }
}

TEST_F (PalvoSDKShaderIncludeGpuTest, FeatheringLuminanceChannelsAndTheTransformsOfTheCommonInclude)
{
    auto feather = [] (float k, float exponent, float central, float gamma)
    {
        // Positions outside the range act as the nearer end, which the cases with k = -1 and k = 2
        // check.
        k = std::clamp (k, 0.0f, 1.0f);
        // Two power curves that meet at central when k is 0.5, where the second one applies: 1 -
        // 0.7 * 1 = 0.3 for central 0.3. With k = 0.25, exponent 2 and central 0.4 the first gives
        // 0.25 * 0.4 = 0.1.
        const float res = k < 0.5f ? std::pow (2.0f * k, exponent) * central : 1.0f - (1.0f - central) * std::pow (2.0f * (1.0f - k), exponent);
        return gamma == 1.0f ? res : std::pow (res, 1.0f / gamma);
    };

    // Each row is k, exponent, central and gamma, in the order in which the probe passes them to
    // featherFormula.
    const std::array<float, 4> featherCases[] = { { 0.25f, 2.0f, 0.4f, 1.0f }, { 0.75f, 3.0f, 0.4f, 1.0f }, { 0.3f, 1.5f, 0.5f, 2.2f },
                                                  { -1.0f, 2.0f, 0.5f, 1.0f }, { 2.0f, 2.0f, 0.5f, 1.0f }, { 0.5f, 2.0f, 0.3f, 1.0f } };
    for (auto& f : featherCases)
    {
        SCOPED_TRACE (f[0]);
        expectNear (run ("ShaderIncludeGpuCommon", 4, { f[0], f[1], f[2], f[3] }), { feather (f[0], f[1], f[2], f[3]), 0.0f, 0.0f, 0.0f });
    }

    // Luminance and grey scale clamp; the channel numbers pick grey, luminance, red, green, blue, else alpha.
    const glm::vec4 colour (0.2f, 0.5f, 0.8f, 0.3f);
    // This gives about 0.458 and the grey below about 0.444. Both are under 1, so the references
    // need no clamp; the bright colour further down covers that.
    const float luminance = 0.2126f * 0.2f + 0.7152f * 0.5f + 0.0722f * 0.8f;
    const float grey = 0.2989f * 0.2f + 0.587f * 0.5f + 0.114f * 0.8f;
    // The last entry belongs to the channel number -3, which the loop sends in place of 6, so that
    // a negative number is shown to pick alpha as well.
    const float channels[] = { grey, luminance, 0.2f, 0.5f, 0.8f, 0.3f, 0.3f };
    for (int channel = 0; channel < 7; ++channel)
    {
        SCOPED_TRACE (channel);
        // The b inputs stay zero, so the noise in the fourth component is taken at the origin and
        // must be 0.
        expectNear (run ("ShaderIncludeGpuCommon", 5, { colour.r, colour.g, colour.b, colour.a }, { channel == 6 ? -3 : channel }),
                    { luminance, grey, channels[channel], 0.0f });
    }
    // Unclamped, both weighted sums would be about 3.
    const auto bright = run ("ShaderIncludeGpuCommon", 5, { 3.0f, 3.0f, 3.0f, 1.0f });
    ASSERT_TRUE (bright.has_value());
    EXPECT_FLOAT_EQ ((*bright)[0], 1.0f);
    EXPECT_FLOAT_EQ ((*bright)[1], 1.0f);
    EXPECT_FLOAT_EQ ((*bright)[3], 0.0f);   // the simple noise of the origin

    // rotm, and a row vector times a matrix that is not symmetric (its transpose would differ).
    expectNear (run ("ShaderIncludeGpuCommon", 6, { 0.5f }), { std::cos (0.5f), -std::sin (0.5f), std::sin (0.5f), std::cos (0.5f) });
    // Must hold the same sixteen numbers in the same order as the matrix written out in the probe;
    // glm and the shader both fill columns first.
    const glm::mat4 m (1.0f, 2.0f, 0.0f, 0.5f, 0.0f, 1.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec3 position (0.5f, -1.0f, 2.0f);
    const auto p = shaderIncludeRefTimes (glm::vec4 (position, 1.0f), m);
    // The position counts as w = 1 and picks up the offsets, giving (-1, 5, 2.25). The direction
    // in the next check has w = 0 and gives (-1.5, 5, 2).
    expectNear (run ("ShaderIncludeGpuCommon", 7, { position.x, position.y, position.z }), glm::vec4 (glm::vec3 (p) / p.w, 0.0f));
    expectNear (run ("ShaderIncludeGpuCommon", 8, { position.x, position.y, position.z }),
                glm::vec4 (glm::vec3 (shaderIncludeRefTimes (glm::vec4 (position, 0.0f), m)), 0.0f));
    // Divides by the fourth component: 2 / 2, 4 / 2 and -6 / 2.
    expectNear (run ("ShaderIncludeGpuCommon", 9, { 2.0f, 4.0f, -6.0f, 2.0f }), { 1.0f, 2.0f, -3.0f, 0.0f });
    expectNear (run ("ShaderIncludeGpuCommon", 12, {}), { 0.001f, 0.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKShaderIncludeGpuTest, HashesAndRandomValuesFollowTheOneAtATimeMixingIntoZeroToOne)
{
    // Mirrors how the probe splits an unsigned result into two floats.
    auto split = [] (juce::uint32 h) { return std::pair<float, float> ((float) (h & 0xFFFFu), (float) (h >> 16)); };
    const juce::uint32 inputs[][4] = { { 0u, 0u, 0u, 0u }, { 1u, 2u, 3u, 4u }, { 0xDEADBEEFu, 12345u, 0xFFFFFFFFu, 77u } };

    for (auto& in : inputs)
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) in[0]));
        // Going through a signed 32-bit value keeps the number in the range of the shader's int.
        // 0xDEADBEEF travels as a negative number, and the probe turns it back into the same bits.
        const std::initializer_list<juce::int64> integers { (juce::int32) in[0], (juce::int32) in[1], (juce::int32) in[2], (juce::int32) in[3] };
        auto& hash = shaderIncludeRefHash;
        // The later words are hashed on their own and mixed into the first by exclusive or, then
        // the whole is hashed again. In the three- and four-word forms the order of those later
        // words therefore makes no difference, but the first word has a place of its own.
        const auto h = split (hash (in[0])), h2 = split (hash (in[0] ^ hash (in[1])));
        // Tolerance 0 demands equality: these are whole numbers below 65536, and a hash that is
        // nearly right is wrong.
        expectNear (run ("ShaderIncludeGpuRandom", 0, {}, integers), { h.first, h.second, h2.first, h2.second }, 0.0f);
        const auto h3 = split (hash (in[0] ^ hash (in[1]) ^ hash (in[2]))), h4 = split (hash (in[0] ^ hash (in[1]) ^ hash (in[2]) ^ hash (in[3])));
        expectNear (run ("ShaderIncludeGpuRandom", 1, {}, integers), { h3.first, h3.second, h4.first, h4.second }, 0.0f);
    }

    // All-zero bits give 0, all-one bits the largest value below 1 that 23 bits of mantissa give.
    const float belowOne = 1.0f - std::ldexp (1.0f, -23);
    // Checks the reference itself before the shader is measured against the same value.
    ASSERT_EQ (shaderIncludeRefFloatConstruct (0xFFFFFFFFu), belowOne);
    const auto zero = run ("ShaderIncludeGpuRandom", 2, {}, { 0 });
    const auto ones = run ("ShaderIncludeGpuRandom", 2, {}, { -1 });
    ASSERT_TRUE (zero.has_value() && ones.has_value());
    EXPECT_EQ ((*zero)[0], 0.0f);
    EXPECT_EQ ((*ones)[0], belowOne);

    // Zero, a fraction, a negative and a larger number give clearly different bit patterns to
    // hash.
    for (auto x : { 0.0f, 0.25f, -3.5f, 1234.5f })
    {
        SCOPED_TRACE (x);
        const float y = x + 0.5f, z = x * 2.0f, w = x - 1.0f;
        auto bits = shaderIncludeRefBits;
        const float r2 = shaderIncludeRefFloatConstruct (shaderIncludeRefHash (bits (x) ^ shaderIncludeRefHash (bits (y))));
        const float r3 = shaderIncludeRefFloatConstruct (shaderIncludeRefHash (bits (x) ^ shaderIncludeRefHash (bits (y)) ^ shaderIncludeRefHash (bits (z))));
        const float r4 = shaderIncludeRefFloatConstruct (shaderIncludeRefHash (bits (x) ^ shaderIncludeRefHash (bits (y)) ^ shaderIncludeRefHash (bits (z))
                                                                               ^ shaderIncludeRefHash (bits (w))));
        // The integer 0 makes floatConstruct answer 0 in the first component. The other three must
        // match exactly, since a change of one input bit would give an unrelated value.
        expectNear (run ("ShaderIncludeGpuRandom", 2, { x, y, z, w }, { 0 }), { 0.0f, shaderIncludeRefRandom (x), r2, r3 }, 0.0f);
        expectNear (run ("ShaderIncludeGpuRandom", 3, { x, y, z, w }), { r4, 0.0f, 0.0f, 0.0f }, 0.0f);
    }
}

TEST_F (PalvoSDKShaderIncludeGpuTest, ARandomPositionInTheSphereIsTheFirstDrawInsideIt)
{
    // The seeds include draws that needed more than one attempt; every draw ends well within 100.
    int mostAttempts = 0;

    // Small whole numbers are exact in a float, so both sides hash the same bits for every seed
    // and for the seeds of later attempts.
    for (float seed = 0.0f; seed < 24.0f; seed += 1.0f)
    {
        SCOPED_TRACE (seed);
        const auto [expected, attempt] = shaderIncludeRefPositionInSphere (seed);
        // Without this, a search that ran out would go on to compare the fallback origin as if it
        // had been drawn.
        ASSERT_LT (attempt, 100);
        mostAttempts = std::max (mostAttempts, attempt);
        const auto drawn = run ("ShaderIncludeGpuRandom", 4, { seed });
        expectNear (drawn, glm::vec4 (expected, glm::length (expected)));
        // The assertion inside expectNear only leaves expectNear, so a failed draw must be caught
        // here again before the value is read.
        ASSERT_TRUE (drawn.has_value());
        EXPECT_LT ((*drawn)[3], 1.0f);
    }

    // Seed 0 guarantees this. Its first value is exactly 0 and maps to -1, so the length is at
    // least 1 and the first attempt is rejected.
    EXPECT_GE (mostAttempts, 1);
}

TEST_F (PalvoSDKShaderIncludeGpuTest, NoiseBuildingBlocksPermuteModulo289ApproximateAndFade)
{
    // For x = 10 this is 341 * 10 = 3410, and 3410 - 11 * 289 = 231, the number written out below.
    auto permute = [] (float x) { return glm::mod ((x * 34.0f + 1.0f) * x, 289.0f); };
    // A straight line that stands in for 1 / sqrt (r) near r = 0.7, where both are about 1.195;
    // further away they differ, so the test compares with the line and not with the root.
    auto taylor = [] (float r) { return 1.79284291400159f - 0.85373472095314f * r; };
    // A smooth step from 0 to 1 that passes 0.5 at t = 0.5: 0.125 * (0.5 * -12 + 10) = 0.5.
    auto fade = [] (float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };

    const glm::vec4 integers (0.0f, 3.0f, 10.0f, 17.0f), fractions (1.5f, 2.25f, 0.5f, 6.75f);
    expectNear (run ("ShaderIncludeGpuNoise", 0, { integers.x, integers.y, integers.z, integers.w }),
                { permute (0.0f), permute (3.0f), 231.0f, permute (17.0f) });
    // Fractional inputs show that the scalar permute also rounds down, while the vector forms do
    // not: 6.75 gives 110.875 and is expected as 110.
    expectNear (run ("ShaderIncludeGpuNoise", 1, { fractions.x, fractions.y, fractions.z, fractions.w }),
                { permute (1.5f), permute (2.25f), permute (0.5f), std::floor (permute (6.75f)) });

    const glm::vec4 t (0.0f, 0.25f, 0.5f, 1.0f);
    expectNear (run ("ShaderIncludeGpuNoise", 2, { t.x, t.y, t.z, t.w }), { taylor (0.0f), taylor (0.25f), taylor (0.5f), taylor (1.0f) });
    expectNear (run ("ShaderIncludeGpuNoise", 3, { 0.1f, 0.5f, 0.9f, 0.7f }), { fade (0.1f), 0.5f, fade (0.9f), taylor (0.7f) });
    expectNear (run ("ShaderIncludeGpuNoise", 4, { t.x, t.y, t.z, t.w }), { 0.0f, fade (0.25f), 0.5f, 1.0f });
    expectNear (run ("ShaderIncludeGpuNoise", 5, { 0.3f, 0.6f }), { fade (0.3f), fade (0.6f), 0.0f, 0.0f });

    // grad4: a corner of the cross-polytope, its negative components pushed by the sign of w; with
    // the noises' own steps (all components negative) and with steps that give both signs.
    struct Gradient { float j; glm::vec4 ip; };
    // The third step is used twice, to scale j and as the spacing of the grid from which the
    // components are taken. The fourth is not used.
    const glm::vec4 noiseSteps (1.0f / 294.0f, 1.0f / 49.0f, 1.0f / 7.0f, 0.0f), mixedSteps (0.1f, 0.2f, 0.5f, 0.0f);
    const Gradient gradients[] = { { 0.0f, noiseSteps }, { 123.0f, noiseSteps }, { 293.0f, noiseSteps }, { 3.0f, mixedSteps }, { 4.0f, mixedSteps } };
    for (auto& [j, ip] : gradients)
    {
        SCOPED_TRACE (j);
        glm::vec4 p;
        // With j = 4 and the mixed steps the fractions are 0.4, 0.8 and 0. Times 7 and rounded
        // down they are 2, 5 and 0, and times 0.5 less 1 they give (0, 1.5, -1).
        const auto xyz = glm::floor (glm::fract (glm::vec3 (j) * glm::vec3 (ip)) * 7.0f) * ip.z - 1.0f;
        p = glm::vec4 (xyz, 1.5f - (std::abs (xyz.x) + std::abs (xyz.y) + std::abs (xyz.z)));
        const glm::vec4 s (p.x < 0.0f ? 1.0f : 0.0f, p.y < 0.0f ? 1.0f : 0.0f, p.z < 0.0f ? 1.0f : 0.0f, p.w < 0.0f ? 1.0f : 0.0f);
        // Only a negative w moves the point: negative components go up by 1 and the others down by
        // 1. Continuing with j = 4, w is 1.5 - 2.5 = -1, so (0, 1.5, -1) becomes (-1, 0.5, 0).
        // With j = 3 w is 0 and nothing moves.
        p = glm::vec4 (glm::vec3 (p) + (glm::vec3 (s) * 2.0f - 1.0f) * s.w, p.w);
        expectNear (run ("ShaderIncludeGpuNoise", 6, { j, 0.0f, 0.0f, 0.0f, ip.x, ip.y, ip.z, ip.w }), p);
    }
}

TEST_F (PalvoSDKShaderIncludeGpuTest, HslConversionsFindTheHueOfGreyRedGreenAndBlueAndRoundTrip)
{
    struct Case { glm::vec3 rgb; glm::vec3 hsl; };
    // Each pair is used in both directions, so its two sides must describe the same colour.
    const Case cases[] =
    {
        { { 0.4f, 0.4f, 0.4f }, { 0.0f, 0.0f, 0.4f } },
        { { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.5f } },
        { { 0.0f, 1.0f, 0.0f }, { 1.0f / 3.0f, 1.0f, 0.5f } },
        { { 0.0f, 0.0f, 1.0f }, { 2.0f / 3.0f, 1.0f, 0.5f } },
        { { 0.9f, 0.3f, 0.5f }, shaderIncludeRefRgbToHsl ({ 0.9f, 0.3f, 0.5f }) },
        { { 0.2f, 0.7f, 0.6f }, shaderIncludeRefRgbToHsl ({ 0.2f, 0.7f, 0.6f }) },
        { { 0.1f, 0.2f, 0.15f }, shaderIncludeRefRgbToHsl ({ 0.1f, 0.2f, 0.15f }) },
        { { 1.0f, 1.0f, 0.0f }, { 1.0f / 6.0f, 1.0f, 0.5f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rgb.r) + " " + juce::String (c.rgb.g) + " " + juce::String (c.rgb.b));
        // Worked out apart from the expected triple, because rgb2l is a function of its own that
        // the probe writes into the fourth component.
        const float lightness = (std::max ({ c.rgb.r, c.rgb.g, c.rgb.b }) + std::min ({ c.rgb.r, c.rgb.g, c.rgb.b })) / 2.0f;
        expectNear (run ("ShaderIncludeGpuHsl", 0, { c.rgb.r, c.rgb.g, c.rgb.b }), glm::vec4 (c.hsl, lightness));
        // Starts from the reference triple and not from what the shader just answered, so that
        // errors in the two conversions cannot cancel out.
        expectNear (run ("ShaderIncludeGpuHsl", 1, { c.hsl.x, c.hsl.y, c.hsl.z }), glm::vec4 (c.rgb, 0.0f));
    }

    // hue2rgb by its segments: rising, top, falling, bottom (and the hue wraps).
    struct Segment { float h; float expected; };
    // The ends are 0.2 and 0.8. At hue 0.1 the value has risen by 0.6 of the way, to 0.56; at 0.6
    // it has fallen to 0.44; and 1.3 wraps to 0.3, on the top.
    const Segment segments[] = { { 0.1f, 0.2f + 0.6f * 0.6f }, { 0.3f, 0.8f }, { 0.6f, 0.2f + 0.6f * (2.0f / 3.0f - 0.6f) * 6.0f }, { 0.9f, 0.2f }, { 1.3f, 0.8f } };
    for (auto& s : segments)
    {
        SCOPED_TRACE (s.h);
        // Four zeros fill a, so that the two ends and the hue land in b, where the probe reads
        // them for hue2rgb.
        const auto drawn = run ("ShaderIncludeGpuHsl", 1, { 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.8f, s.h });
        ASSERT_TRUE (drawn.has_value());
        EXPECT_NEAR ((*drawn)[3], s.expected, 1.0e-5f);
    }

    // Past white the lightness carries the excess, both ways.
    const glm::vec3 hdr (2.0f, 1.0f, 0.5f);
    // The colour is brought into range by its largest component, 2, to (1, 0.5, 0.25) with
    // lightness 0.625. The expected lightness is that times 2, or 1.25, while hue and saturation
    // stay those of the scaled colour.
    const auto hsl = shaderIncludeRefRgbToHsl (hdr / 2.0f);
    expectNear (run ("ShaderIncludeGpuHsl", 2, { hdr.r, hdr.g, hdr.b }), { hsl.x, hsl.y, hsl.z * 2.0f, 0.0f });
    expectNear (run ("ShaderIncludeGpuHsl", 2, { 0.9f, 0.3f, 0.5f }), glm::vec4 (shaderIncludeRefRgbToHsl ({ 0.9f, 0.3f, 0.5f }), 0.0f));
    // A lightness of 1.5 should give the colour at lightness 1 multiplied by 1.5. Lightness 1 is
    // white for any hue, so every component comes to 1.5.
    const auto hdrBack = run ("ShaderIncludeGpuHsl", 3, { hsl.x, hsl.y, 1.5f });
    const auto white = run ("ShaderIncludeGpuHsl", 1, { hsl.x, hsl.y, 1.0f });
    ASSERT_TRUE (hdrBack.has_value() && white.has_value());
    expectNear (hdrBack, glm::vec4 ((*white)[0] * 1.5f, (*white)[1] * 1.5f, (*white)[2] * 1.5f, 0.0f));
    expectNear (run ("ShaderIncludeGpuHsl", 3, { 0.0f, 1.0f, 0.5f }), { 1.0f, 0.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKShaderIncludeGpuTest, AReferentialStartsFromTheAxisOfTheSmallestComponentAndIsOrthonormal)
{
    struct Case { glm::vec3 i; glm::vec3 axis; };
    // The smallest component is found by absolute value: in (0.6, -0.05, 0.4) it is y. The last
    // case ties y with z and takes y.
    const Case cases[] =
    {
        { { 0.5f, -0.2f, 0.1f }, { 0.0f, 0.0f, 1.0f } },
        { { 0.1f, 0.5f, -0.3f }, { 1.0f, 0.0f, 0.0f } },
        { { 0.6f, -0.05f, 0.4f }, { 0.0f, 1.0f, 0.0f } },
        { { 0.3f, 0.3f, 0.3f }, { 1.0f, 0.0f, 0.0f } },    // a tie: the earlier axis
        { { 0.5f, 0.2f, -0.2f }, { 0.0f, 1.0f, 0.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.i.x) + " " + juce::String (c.i.y) + " " + juce::String (c.i.z));
        const auto i = c.i;
        // The axis of the smallest component can't be parallel to a nonzero i, so the cross
        // product has a length to divide by. For (0.6, -0.05, 0.4) and the y axis it is (-0.4, 0,
        // 0.6), or about (-0.555, 0, 0.832) once normalized.
        const auto k = glm::normalize (glm::cross (i, c.axis));
        const auto j = glm::normalize (glm::cross (k, i));
        expectNear (run ("ShaderIncludeGpuReferential", 0, { i.x, i.y, i.z }), glm::vec4 (j, 0.0f));
        expectNear (run ("ShaderIncludeGpuReferential", 1, { i.x, i.y, i.z }), glm::vec4 (k, 0.0f));
        // Checks the reference vector. The drawn one has already been held to it above.
        EXPECT_NEAR (glm::dot (j, i), 0.0f, 1.0e-6f);
    }
}

TEST_F (PalvoSDKShaderIncludeGpuTest, MatricesAreBuiltForRowVectorsAndComposeScaleRotationTranslation)
{
    // A pixel holds four floats, so a matrix takes four draws. Shader and glm both index columns,
    // so a transposed result would fail for any matrix that is not symmetric.
    auto expectMatrix = [this] (int op, std::initializer_list<float> inputs, const glm::mat4& expected)
    {
        for (int column = 0; column < 4; ++column)
        {
            SCOPED_TRACE ("column " + juce::String (column));
            expectNear (run ("ShaderIncludeGpuMatrix", op, inputs, { column }), expected[column]);
        }
    };

    // A translation moves a row vector's position, a scale scales it.
    const glm::vec3 t (0.5f, -2.0f, 3.0f);
    expectMatrix (0, { t.x, t.y, t.z }, shaderIncludeRefTranslation (t));
    // Checks the reference itself: multiplied from the left, the point (1, 1, 1) moves by t.
    EXPECT_EQ (glm::vec4 (1.0f, 1.0f, 1.0f, 1.0f) * shaderIncludeRefTranslation (t), glm::vec4 (1.5f, -1.0f, 4.0f, 1.0f));
    expectMatrix (4, { 2.0f, 3.0f, 4.0f }, shaderIncludeRefScale ({ 2.0f, 3.0f, 4.0f }));

    // Rotations turn row vectors right-handed around their axis (of any length).
    const glm::vec3 axis (1.0f, 2.0f, 2.0f);
    const float angle = 0.7f;
    const auto rotation = shaderIncludeRefRotation (axis, angle);
    // Widening the 3x3 matrix to 4x4 fills the rest from the identity, so the expected result has
    // no translation.
    expectMatrix (1, { axis.x, axis.y, axis.z, angle }, glm::mat4 (rotation));
    // An axis of length 3 with a quarter turn takes x onto y. If the length were not divided out,
    // the result would be off.
    expectNear (run ("ShaderIncludeGpuMatrix", 2, { 0.0f, 0.0f, 3.0f, 1.5707963f, 1.0f, 0.0f, 0.0f }), { 0.0f, 1.0f, 0.0f, 0.0f });
    const glm::vec3 v (0.3f, -0.4f, 0.9f);
    expectNear (run ("ShaderIncludeGpuMatrix", 2, { axis.x, axis.y, axis.z, angle, v.x, v.y, v.z }),
                glm::vec4 (shaderIncludeRefRodrigues (v, axis, angle), 0.0f));

    const glm::vec3 euler (0.3f, -0.5f, 0.8f);
    expectMatrix (3, { euler.x, euler.y, euler.z }, shaderIncludeRefEuler (euler));

    // Weighted by intensity: scale first, then rotation, then translation; nothing at intensity 0.
    const glm::vec3 scale (2.0f, 0.5f, 1.5f);
    // Translation and angles are multiplied by the intensity, while the scale is mixed from 1, its
    // neutral value, and not from 0. At 0.5 the scale (2, 0.5, 1.5) becomes (1.5, 0.75, 1.25).
    const float intensity = 0.5f;
    const auto weighted = shaderIncludeRefTranslation (intensity * t) * shaderIncludeRefEuler (intensity * euler)
                          * shaderIncludeRefScale (glm::mix (glm::vec3 (1.0f), scale, intensity));
    // The order is fixed by the probe: translation, angles, scale, and the intensity tenth.
    const std::initializer_list<float> trs { t.x, t.y, t.z, euler.x, euler.y, euler.z, scale.x, scale.y, scale.z, intensity };
    expectMatrix (5, trs, weighted);
    // Intensity 0 must make every part neutral. The next check reaches the same identity from
    // neutral inputs at full intensity.
    expectMatrix (5, { t.x, t.y, t.z, euler.x, euler.y, euler.z, scale.x, scale.y, scale.z, 0.0f }, glm::mat4 (1.0f));
    expectMatrix (5, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f }, glm::mat4 (1.0f));
    expectMatrix (5, { t.x, t.y, t.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f }, shaderIncludeRefTranslation (t));
}

TEST_F (PalvoSDKShaderIncludeGpuTest, QuaternionsFromMatricesAxesAndDirectionsRotateVectorsAsTheyDo)
{
    // From rotation matrices of every branch (positive trace, then each diagonal the largest): the
    // quaternion turns a vector as the matrix does.
    struct Rotation { glm::vec3 axis; float angle; };
    // The trace is 1 + 2 cos (angle): about 2.53 at 0.7 and -0.98 at 3.0, where the largest
    // diagonal entry follows the main axis. The last two rotations have two equal main components,
    // so they land on a tie between diagonals.
    const Rotation rotations[] =
    {
        { { 1.0f, 2.0f, 2.0f }, 0.7f },
        { { 1.0f, 0.1f, 0.0f }, 3.0f },
        { { 0.1f, 1.0f, 0.0f }, 3.0f },
        { { 0.0f, 0.1f, 1.0f }, 3.0f },
        { { 1.0f, 1.0f, 0.0f }, 3.14159265f },
        { { 0.0f, 1.0f, 1.0f }, 2.5f },
    };
    const glm::vec3 v (0.3f, -0.4f, 0.9f);

    for (auto& r : rotations)
    {
        SCOPED_TRACE (juce::String (r.axis.x) + " " + juce::String (r.axis.y) + " " + juce::String (r.axis.z) + " by " + juce::String (r.angle));
        const auto m = shaderIncludeRefRotation (r.axis, r.angle);
        // Three columns and then the vector, as the probe takes the twelve floats apart.
        const std::initializer_list<float> inputs { m[0].x, m[0].y, m[0].z, m[1].x, m[1].y, m[1].z, m[2].x, m[2].y, m[2].z, v.x, v.y, v.z };
        expectNear (run ("ShaderIncludeGpuQuaternion", 1, inputs), glm::vec4 (v * m, 0.0f), 1.0e-5f);

        // Unit length, either sign.
        const auto q = run ("ShaderIncludeGpuQuaternion", 0, inputs);
        ASSERT_TRUE (q.has_value());
        EXPECT_NEAR (glm::length (glm::vec4 ((*q)[0], (*q)[1], (*q)[2], (*q)[3])), 1.0f, 1.0e-5f);

        // From the images of the three axes: each axis goes to its image.
        for (int axis = 0; axis < 3; ++axis)
        {
            glm::vec3 basis (0.0f);
            basis[axis] = 1.0f;
            // The matrix holds the images in its rows, but glm indexes columns. After transposing,
            // images[0] is where the x axis goes, which is also basis * m for that axis.
            const glm::mat3 images = glm::transpose (m);
            expectNear (run ("ShaderIncludeGpuQuaternion", 2, { images[0].x, images[0].y, images[0].z, images[1].x, images[1].y, images[1].z,
                                                               images[2].x, images[2].y, images[2].z, basis.x, basis.y, basis.z }),
                        glm::vec4 (basis * m, 0.0f));
        }
    }

    // The angle itself enters the sine and the cosine.
    expectNear (run ("ShaderIncludeGpuQuaternion", 3, { 0.6f, 0.0f, 3.0f, 4.0f }),
                { 0.0f, 0.6f * std::sin (0.6f), 0.8f * std::sin (0.6f), std::cos (0.6f) });

    // From one direction to another, opposite ones included: start is turned onto end.
    struct Turn { glm::vec3 start, end; };
    // Lengths vary, since only the directions should count. Opposite directions have no single
    // axis of rotation, so this loop checks where start ends up and not the quaternion itself.
    const Turn turns[] =
    {
        { { 1.0f, 0.0f, 0.0f }, { 0.0f, 2.0f, 0.0f } },
        { { 0.3f, 0.5f, -0.2f }, { -0.4f, 0.1f, 0.8f } },
        { { 1.0f, 0.0f, 0.0f }, { -1.0f, 0.0f, 0.0f } },
        { { 0.0f, 0.0f, 2.0f }, { 0.0f, 0.0f, -1.0f } },
        { { 0.2f, 0.3f, 0.4f }, { -0.2f, -0.3f, -0.4f } },
        { { 0.0f, 1.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } },
    };
    for (auto& t : turns)
    {
        SCOPED_TRACE (juce::String (t.start.x) + " " + juce::String (t.start.y) + " " + juce::String (t.start.z) + " to "
                      + juce::String (t.end.x) + " " + juce::String (t.end.y) + " " + juce::String (t.end.z));
        expectNear (run ("ShaderIncludeGpuQuaternion", 4, { t.start.x, t.start.y, t.start.z, t.end.x, t.end.y, t.end.z }),
                    glm::vec4 (glm::normalize (t.end), 0.0f), 1.0e-5f);
    }
    const auto s0 = glm::normalize (glm::vec3 (0.3f, 0.5f, -0.2f)), e0 = glm::normalize (glm::vec3 (-0.4f, 0.1f, 0.8f));
    // For an angle t between the directions this equals 2 cos (t / 2). Dividing the cross product
    // by it leaves the axis times sin (t / 2), and half of it is cos (t / 2). It is 0 for opposite
    // directions, so this form serves only for the pair used here.
    const float scale = std::sqrt ((1.0f + glm::dot (s0, e0)) * 2.0f);
    expectNear (run ("ShaderIncludeGpuQuaternion", 5, { 0.3f, 0.5f, -0.2f, -0.4f, 0.1f, 0.8f }), glm::vec4 (glm::cross (s0, e0) / scale, 0.5f * scale));

    // Looking along a direction: z turns onto it, y onto the up direction made square to it; along
    // the up direction itself, the turn from z.
    const glm::vec3 direction (0.4f, -0.3f, 0.6f), up (0.0f, 1.0f, 0.0f);
    const auto forward = glm::normalize (direction);
    // The first cross product is square to both forward and up, and the second brings it back into
    // their plane at a right angle to forward, on the side of up. It needs a direction that is not
    // parallel to up.
    const auto squareUp = glm::cross (glm::normalize (glm::cross (forward, up)), forward);
    // Direction and up fill the first two columns of m. The three zeros fill the unused third, so
    // that the z axis lands in v.
    expectNear (run ("ShaderIncludeGpuQuaternion", 6, { direction.x, direction.y, direction.z, up.x, up.y, up.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }),
                glm::vec4 (forward, 0.0f));
    expectNear (run ("ShaderIncludeGpuQuaternion", 6, { direction.x, direction.y, direction.z, up.x, up.y, up.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }),
                glm::vec4 (squareUp, 0.0f));
    // Direction and up are parallel, so their cross product is zero and gives no sideways axis; z
    // must still end on y.
    expectNear (run ("ShaderIncludeGpuQuaternion", 6, { 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }),
                { 0.0f, 1.0f, 0.0f, 0.0f });

    // The rotation of a vector by a unit quaternion: a quarter turn around z.
    const float h = std::sqrt (0.5f);
    // The real part comes last, and both nonzero parts are the sine and cosine of 45 degrees, half
    // of the quarter turn.
    expectNear (run ("ShaderIncludeGpuQuaternion", 7, { 0.0f, 0.0f, h, h, 1.0f, 0.0f, 0.0f }), { 0.0f, 1.0f, 0.0f, 0.0f });
}

} // namespace
} // namespace palvo
