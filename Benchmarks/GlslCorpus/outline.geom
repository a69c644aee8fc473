#version 330 core
layout(triangles) in;
layout(line_strip, max_vertices = 4) out;

in vec3 worldNormal[];
out vec3 edgeColor;

uniform vec3 lineColor;
uniform float lift;

void emitCorner(int i)
{
    gl_Position = gl_in[i].gl_Position + vec4(worldNormal[i] * lift, 0.0);
    edgeColor = lineColor * (0.5 + 0.5 * float(i) / 2.0);
    EmitVertex();
}

void main()
{
    for (int i = 0; i < 3; ++i)
        emitCorner(i);
    emitCorner(0);
    EndPrimitive();
}
