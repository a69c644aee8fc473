#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D image;
uniform float opacity;
uniform bool premultiplied;
out vec4 fragColor;

vec4 unpremultiply(vec4 c)
{
    if (c.a <= 0.0)
        return vec4(0.0);
    return vec4(c.rgb / c.a, c.a);
}

void main()
{
    vec4 texel = texture(image, texCoord);
    if (premultiplied)
        texel = unpremultiply(texel);
    fragColor = texel * tint;
    fragColor.a *= clamp(opacity, 0.0, 1.0);
}
