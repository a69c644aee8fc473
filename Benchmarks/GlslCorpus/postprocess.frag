#version 330 core
in vec2 texCoord;
out vec4 fragColor;

uniform sampler2D scene;
uniform sampler2D bloom;
uniform sampler2D depth;
uniform vec2 texelSize;
uniform int mode;
uniform float time;
uniform float vignetteStrength;
uniform float grainAmount;
uniform vec3 lift;
uniform vec3 gamma;
uniform vec3 gain;
uniform float nearPlane;
uniform float farPlane;
uniform float focusDistance;

const float weights[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

float linearDepth(float d)
{
    float z = d * 2.0 - 1.0;
    return (2.0 * nearPlane * farPlane) / (farPlane + nearPlane - z * (farPlane - nearPlane));
}

vec3 blur(sampler2D source, vec2 uv, vec2 direction)
{
    vec3 sum = texture(source, uv).rgb * weights[0];
    for (int i = 1; i < 5; ++i)
    {
        vec2 offset = direction * texelSize * float(i);
        sum += texture(source, uv + offset).rgb * weights[i];
        sum += texture(source, uv - offset).rgb * weights[i];
    }
    return sum;
}

vec3 acesFilm(vec3 x)
{
    float a = 2.51;
    float b = 0.03;
    float c = 2.43;
    float d = 0.59;
    float e = 0.14;
    return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}

vec3 reinhard(vec3 x)
{
    return x / (1.0 + x);
}

vec3 uncharted(vec3 x)
{
    const float A = 0.15, B = 0.50, C = 0.10, D = 0.20, E = 0.02, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

vec3 liftGammaGain(vec3 color)
{
    vec3 lifted = color + lift * (vec3(1.0) - color);
    vec3 gained = lifted * gain;
    return pow(max(gained, vec3(0.0)), vec3(1.0) / max(gamma, vec3(0.01)));
}

float hash(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float vignette(vec2 uv)
{
    vec2 centered = uv - vec2(0.5);
    float radius = length(centered) * 1.41421356;
    return 1.0 - vignetteStrength * smoothstep(0.4, 1.0, radius);
}

vec3 depthOfField(vec2 uv, vec3 sharp)
{
    float distance = linearDepth(texture(depth, uv).r);
    float amount = clamp(abs(distance - focusDistance) / focusDistance, 0.0, 1.0);
    vec3 soft = 0.5 * (blur(scene, uv, vec2(1.0, 0.0)) + blur(scene, uv, vec2(0.0, 1.0)));
    return mix(sharp, soft, amount);
}

vec3 chromaticAberration(vec2 uv)
{
    vec2 direction = (uv - vec2(0.5)) * texelSize * 4.0;
    float r = texture(scene, uv + direction).r;
    float g = texture(scene, uv).g;
    float b = texture(scene, uv - direction).b;
    return vec3(r, g, b);
}

void main()
{
    vec3 color = texture(scene, texCoord).rgb;
    switch (mode)
    {
        case 0:
            break;
        case 1:
            color = depthOfField(texCoord, color);
            break;
        case 2:
            color = chromaticAberration(texCoord);
            break;
        case 3:
        {
            vec3 edges = abs(color - blur(scene, texCoord, vec2(1.0, 1.0)));
            color = vec3(dot(edges, vec3(0.333)) > 0.1 ? 1.0 : 0.0);
            break;
        }
        default:
            color = vec3(1.0, 0.0, 1.0);
    }

    color += texture(bloom, texCoord).rgb * 0.6;
    int curve = mode / 4;
    if (curve == 0)
        color = acesFilm(color);
    else if (curve == 1)
        color = reinhard(color);
    else
        color = uncharted(color * 2.0) / uncharted(vec3(11.2));

    color = liftGammaGain(color);
    color *= vignette(texCoord);
    color += (hash(texCoord * 1000.0 + vec2(time)) - 0.5) * grainAmount;
    fragColor = vec4(color, 1.0);
}
