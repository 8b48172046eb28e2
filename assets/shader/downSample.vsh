// Vertex stage of the down-sample pass: the four corners of one reduced texel
// around each texture coordinate, texelSize being that texel's size.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform vec2 texelSize;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec4 v_corners;

void main()
{
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_corners = vec4(a_texCoord - texelSize * 0.25, a_texCoord + texelSize * 0.25);
}
