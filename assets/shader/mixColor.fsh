// Blends a node towards one colour; mixColor.a is how far (0 none, 1 all).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 mixColor;

void main()
{
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    vec3 tinted = mix(c.rgb, mixColor.rgb * c.a, mixColor.a);
    gl_FragColor = vec4(tinted, c.a);
}
