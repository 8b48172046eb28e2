// Vertex stage of the horizontal blur pass: distance is one step along x in
// texture coordinates.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform float distance;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurStep;

void main()
{
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_blurStep = vec2(distance, 0.0);
}
