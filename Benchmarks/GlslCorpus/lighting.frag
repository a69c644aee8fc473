#version 330 core
struct Light
{
    vec3 position;
    vec3 color;
    float radius;
    int kind;
};

struct Material
{
    vec3 albedo;
    float roughness;
    float metallic;
    vec3 emission;
};

const int maxLights = 8;
const float pi = 3.14159265;

in vec3 worldNormal;
in vec3 worldPosition;
in vec2 texCoord;

uniform Light lights[8];
uniform int lightCount;
uniform Material material;
uniform vec3 eye;
uniform sampler2D albedoMap;
uniform sampler2D roughnessMap;
uniform samplerCube environment;
uniform float exposure;

out vec4 fragColor;

float attenuation(Light light, vec3 p)
{
    float distance = length(light.position - p);
    float falloff = clamp(1.0 - pow(distance / light.radius, 4.0), 0.0, 1.0);
    return falloff * falloff / (distance * distance + 1.0);
}

float distributionGGX(vec3 n, vec3 h, float roughness)
{
    float a = roughness * roughness;
    float a2 = a * a;
    float nh = max(dot(n, h), 0.0);
    float denominator = nh * nh * (a2 - 1.0) + 1.0;
    return a2 / (pi * denominator * denominator);
}

float geometrySchlick(float nv, float roughness)
{
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    return nv / (nv * (1.0 - k) + k);
}

vec3 fresnel(float cosTheta, vec3 f0)
{
    return f0 + (1.0 - f0) * pow(1.0 - cosTheta, 5.0);
}

vec3 shade(Light light, Material m, vec3 n, vec3 v, vec3 p)
{
    vec3 l;
    float strength;
    if (light.kind == 0)
    {
        l = normalize(light.position - p);
        strength = attenuation(light, p);
    }
    else
    {
        l = normalize(-light.position);
        strength = 1.0;
    }
    vec3 h = normalize(v + l);
    float nl = max(dot(n, l), 0.0);
    float nv = max(dot(n, v), 0.0001);
    vec3 f0 = mix(vec3(0.04), m.albedo, m.metallic);
    vec3 f = fresnel(max(dot(h, v), 0.0), f0);
    float d = distributionGGX(n, h, m.roughness);
    float g = geometrySchlick(nv, m.roughness) * geometrySchlick(nl, m.roughness);
    vec3 specular = d * g * f / (4.0 * nv * nl + 0.0001);
    vec3 diffuse = (vec3(1.0) - f) * (1.0 - m.metallic) * m.albedo / pi;
    return (diffuse + specular) * light.color * nl * strength;
}

vec3 toneMap(vec3 c)
{
    c *= exposure;
    return c / (c + vec3(1.0));
}

void main()
{
    Material m = material;
    m.albedo *= texture(albedoMap, texCoord).rgb;
    m.roughness = clamp(m.roughness * texture(roughnessMap, texCoord).r, 0.05, 1.0);

    vec3 n = normalize(worldNormal);
    vec3 v = normalize(eye - worldPosition);
    vec3 total = m.emission;
    for (int i = 0; i < maxLights; i++)
    {
        if (i >= lightCount)
            break;
        total += shade(lights[i], m, n, v, worldPosition);
    }

    vec3 r = reflect(-v, n);
    vec3 ambient = texture(environment, r).rgb * mix(vec3(0.04), m.albedo, m.metallic) * (1.0 - m.roughness);
    fragColor = vec4(pow(toneMap(total + ambient), vec3(1.0 / 2.2)), 1.0);
}
