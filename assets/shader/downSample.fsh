// Averages four samples of the full-size picture into one reduced texel, so
// the reduction does not shimmer.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec4 v_corners;
uniform sampler2D u_texture;
uniform vec2 texelSize;

void main()
{
    vec4 sum = texture2D(u_texture, v_corners.xy);
    sum += texture2D(u_texture, v_corners.zy);
    sum += texture2D(u_texture, v_corners.xw);
    sum += texture2D(u_texture, v_corners.zw);
    gl_FragColor = sum * 0.25 * v_fragmentColor;
}
