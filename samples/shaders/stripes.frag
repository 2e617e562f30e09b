#version 120

// Bands of two colours along the texture's v, lit by the first light, with a rim glow, then passed
// through a colour matrix.
uniform int stripes;
uniform vec2 rim;
uniform vec3 baseColour;
uniform vec4 stripeColour;
uniform mat4 colourMatrix;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec4 lightPosition = gl_LightSource[0].position;
    vec3 toLight = normalize(lightPosition.xyz - eyePosition * lightPosition.w);
    vec3 toEye = normalize(-eyePosition);

    float band = step(0.5, fract(texCoord.y * float(stripes)));
    vec3 colour = mix(baseColour, stripeColour.rgb, band * stripeColour.a);

    float diffuse = max(dot(normal, toLight), 0.0);
    float specular = pow(max(dot(reflect(-toLight, normal), toEye), 0.0), gl_FrontMaterial.shininess);
    float glow = pow(1.0 - max(dot(normal, toEye), 0.0), rim.x) * rim.y;

    vec3 lit = colour * (gl_LightModel.ambient.rgb + diffuse * gl_LightSource[0].diffuse.rgb)
        + specular * gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb + vec3(glow);
    gl_FragColor = colourMatrix * vec4(lit, gl_FrontMaterial.diffuse.a);
}
