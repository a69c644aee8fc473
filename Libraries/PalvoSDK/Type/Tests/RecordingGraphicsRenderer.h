#pragma once

// A graphics renderer that records its calls as lines of text, for the tests of what values and
// elements draw.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"

#include <juce_core/juce_core.h>

namespace palvo::mediatest
{

//==============================================================================
/** Records the calls of the media values, one line each ("line 0.1 0.2 0 0.3 0.4 0"; "colour r g b
    a" for a draw begun with the uniform colorizer, "blend m" and "pop blend" for the blending
    stack, "push window m00 m31" and "pop window"). A begin call answers accept. */
class RecordingRenderer : public DummyGraphicsRenderer
{
public:
    juce::StringArray calls;
    bool accept = true;

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        if (auto* uniform = dynamic_cast<UniformColorizer*> (shader))
            calls.add ("colour " + text (uniform->color.red.getValue(), uniform->color.green.getValue(),
                                         uniform->color.blue.getValue(), uniform->color.alpha.getValue()));
        else
            calls.add ("begin");

        return accept;
    }
    void endDraw() override                                     { calls.add ("end"); }
    void pushBlendingMode (juce::int64 mode) override           { calls.add ("blend " + juce::String (mode)); }
    void popBlendingMode() override                             { calls.add ("pop blend"); }
    void pushWindowMatrix (const glm::mat4& m) override         { calls.add ("push window " + text (m[0][0], m[3][1])); }
    void popWindowMatrix() override                             { calls.add ("pop window"); }
    void drawLine (const glm::vec3& a, const glm::vec3& b) override
    {
        calls.add ("line " + text (a.x, a.y, a.z) + " " + text (b.x, b.y, b.z));
    }
    void drawPoint (const glm::vec3& p, float size) override    { calls.add ("point " + text (p.x, p.y, p.z) + " " + juce::String (size)); }
    void drawArc (const glm::vec3&, const glm::vec3&, const glm::vec3&, float, float) override   { calls.add ("arc"); }
    void drawTriangle (const glm::vec3& c, const glm::vec3& e1, const glm::vec3& e2) override
    {
        calls.add ("triangle " + text (c.x, c.y, c.z) + " " + text (e1.x, e1.y, e1.z) + " " + text (e2.x, e2.y, e2.z));
    }

    template <typename... Values>
    static juce::String text (Values... values)
    {
        juce::StringArray parts;
        (parts.add (juce::String (values)), ...);
        return parts.joinIntoString (" ");
    }
};

} // namespace palvo::mediatest
