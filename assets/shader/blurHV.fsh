// One separable Gaussian pass of nine taps along v_blurStep, which the
// horizontal or the vertical vertex stage sets.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurStep;
uniform sampler2D u_texture;

void main()
{
    vec4 sum = texture2D(u_texture, v_texCoord) * 0.2270270;
    sum += texture2D(u_texture, v_texCoord + v_blurStep * 1.0) * 0.1945946;
    sum += texture2D(u_texture, v_texCoord - v_blurStep * 1.0) * 0.1945946;
    sum += texture2D(u_texture, v_texCoord + v_blurStep * 2.0) * 0.1216216;
    sum += texture2D(u_texture, v_texCoord - v_blurStep * 2.0) * 0.1216216;
    sum += texture2D(u_texture, v_texCoord + v_blurStep * 3.0) * 0.0540541;
    sum += texture2D(u_texture, v_texCoord - v_blurStep * 3.0) * 0.0540541;
    sum += texture2D(u_texture, v_texCoord + v_blurStep * 4.0) * 0.0162162;
    sum += texture2D(u_texture, v_texCoord - v_blurStep * 4.0) * 0.0162162;
    gl_FragColor = sum * v_fragmentColor;
}
