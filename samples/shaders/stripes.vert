#version 120

// Turns each vertex about the object's y axis by an angle that grows with its height.
uniform float twist;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    float angle = twist * gl_Vertex.y;
    float c = cos(angle);
    float s = sin(angle);
    vec4 position = vec4(c * gl_Vertex.x + s * gl_Vertex.z, gl_Vertex.y, c * gl_Vertex.z - s * gl_Vertex.x, gl_Vertex.w);
    vec3 normal = vec3(c * gl_Normal.x + s * gl_Normal.z, gl_Normal.y, c * gl_Normal.z - s * gl_Normal.x);

    eyeNormal = normalize(gl_NormalMatrix * normal);
    eyePosition = vec3(gl_ModelViewMatrix * position);
    texCoord = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * position;
}
