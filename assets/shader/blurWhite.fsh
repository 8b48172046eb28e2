// The flash of a unit that is hit: a soft copy of the picture pushed towards
// white. blurRadius is in texture coordinates; sampleNum (1 to 7) is how many
// rings of samples lie inside it.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float blurRadius;
uniform float sampleNum;

void main()
{
    vec4 sum = vec4(0.0);
    float count = 0.0;
    float rings = clamp(sampleNum, 1.0, 7.0);
    for (float i = -7.0; i <= 7.0; i += 1.0) {
        if (abs(i) > rings) continue;
        float d = blurRadius * i / rings;
        sum += texture2D(u_texture, v_texCoord + vec2(d, 0.0));
        sum += texture2D(u_texture, v_texCoord + vec2(0.0, d));
        count += 2.0;
    }
    vec4 c = sum / count * v_fragmentColor;
    gl_FragColor = vec4(mix(c.rgb, vec3(c.a), 0.8), c.a);
}
