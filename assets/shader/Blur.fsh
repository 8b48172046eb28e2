// A one-pass box blur of a sprite: resolution is the texture's size in
// pixels, blurRadius the reach in pixels, sampleNum (up to 7) the samples
// taken across it in each direction.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

void main()
{
    if (blurRadius <= 0.0 || sampleNum < 1.0) {
        gl_FragColor = texture2D(u_texture, v_texCoord) * v_fragmentColor;
        return;
    }
    float half_ = floor(clamp(sampleNum, 1.0, 7.0) * 0.5);
    vec2 unit = vec2(1.0) / resolution;
    float step_ = blurRadius / max(half_, 1.0);
    vec4 sum = vec4(0.0);
    float count = 0.0;
    for (float x = -3.0; x <= 3.0; x += 1.0) {
        for (float y = -3.0; y <= 3.0; y += 1.0) {
            if (abs(x) > half_ || abs(y) > half_) continue;
            sum += texture2D(u_texture, v_texCoord + vec2(x, y) * step_ * unit);
            count += 1.0;
        }
    }
    gl_FragColor = sum / count * v_fragmentColor;
}
