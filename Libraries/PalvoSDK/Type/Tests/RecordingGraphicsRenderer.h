#pragma once

// A graphics renderer that records its calls as lines of text, for the tests of what values and
// elements draw.

#include "PalvoSDK/Type/GraphicsRenderer.h"

#include <juce_core/juce_core.h>

namespace palvo::mediatest
{

//==============================================================================
/** Records the calls of the media values, one line each ("line 0.1 0.2 0 0.3 0.4 0"). A begin call
    answers accept. */
class RecordingRenderer : public GraphicsRenderer
{
public:
    juce::StringArray calls;
    bool accept = true;

    bool renderWithColor (const glm::vec4& c) override          { calls.add ("colour " + text (c.r, c.g, c.b, c.a)); return accept; }
    void endDraw() override                                     { calls.add ("end"); }
    bool beginHelperDraw (const glm::vec4& c) override          { calls.add ("helper " + text (c.r, c.g, c.b, c.a)); return accept; }
    void endHelperDraw() override                               { calls.add ("endHelper"); }
    void drawLine (const glm::vec3& a, const glm::vec3& b) override
    {
        calls.add ("line " + text (a.x, a.y, a.z) + " " + text (b.x, b.y, b.z));
    }
    void drawPoint (const glm::vec3& p, float size) override    { calls.add ("point " + text (p.x, p.y, p.z) + " " + juce::String (size)); }
    void drawArc (const glm::vec3&, const glm::vec3&, const glm::vec3&, float, float) override   { calls.add ("arc"); }

private:
    template <typename... Values>
    static juce::String text (Values... values)
    {
        juce::StringArray parts;
        (parts.add (juce::String (values)), ...);
        return parts.joinIntoString (" ");
    }
};

} // namespace palvo::mediatest
