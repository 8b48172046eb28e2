// A fixed five-tap vertical blur over a 720-texel-high picture.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    const vec2 texel = vec2(0.0, 1.0 / 720.0);
    vec4 sum = texture2D(u_texture, v_texCoord) * 0.375;
    sum += texture2D(u_texture, v_texCoord + texel) * 0.25;
    sum += texture2D(u_texture, v_texCoord - texel) * 0.25;
    sum += texture2D(u_texture, v_texCoord + texel * 2.0) * 0.0625;
    sum += texture2D(u_texture, v_texCoord - texel * 2.0) * 0.0625;
    gl_FragColor = sum * v_fragmentColor;
}
