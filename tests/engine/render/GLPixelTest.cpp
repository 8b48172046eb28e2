// Small scenes drawn on the EGL context and compared with the pixels they
// must give.

#include "support/GLFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

namespace {

using enginetest::near;
using namespace engine;

// Colours are packed as red, green, blue, alpha from the highest byte down, so 0xFF0000FF is
// opaque red. Opaque black is also what the tests expect wherever nothing was drawn.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0x000000FF;

// Tests add nodes to scene, draw with frame() and probe the result with at(). There y counts from
// the bottom, while the rows of a generated picture count from the top: row 0 of halves() is found
// at y 49 of a sprite that covers 30..50.
class GLPixels : public enginetest::GLFixture {
protected:
    GLPixels() : GLFixture({QM_ASSETS_DIR, QM_TESTS_DIR "/engine/pictures/fixtures"}) {}

    // The anchor at the lower left makes setPosition() name that corner, so covered ranges can be
    // worked out by adding the size. White lets a tint come through unchanged, since the colour is
    // multiplied in.
    static Sprite* whiteSprite(float w, float h) {
        Sprite* s = Sprite::createWithTexture(
            picture(static_cast<int>(w), static_cast<int>(h), [](int, int) { return kWhite; }));
        s->setAnchorPoint(Vec2(0, 0));
        return s;
    }
};

// Left half red, right half blue; top row green.
uint32_t halves(int x, int y) { return y == 0 ? kGreen : (x < 10 ? kRed : kBlue); }

TEST_F(GLPixels, ASpriteLandsWhereItsPositionAndScaleSayAndFlipsMirrorIt) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        uint32_t left, right, top;
    };
    // Flipping in y moves the green row to the bottom, so the probe near the top left then finds
    // the red half.
    const Case cases[] = {
        {"upright", false, false, kRed, kBlue, kGreen},
        {"flipped x", true, false, kBlue, kRed, kGreen},
        {"flipped y", false, true, kRed, kBlue, kRed},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(picture(20, 10, halves));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(40, 30);
        s->setScale(2.0f); // covers 40..80 x 30..50
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        // Nearest sampling keeps the borders hard; with smoothing, the doubled picture would mix
        // colours next to an edge and the probes would be off.
        s->getTexture()->setAliasTexParameters();
        scene->addChild(s);
        const Image img = frame();
        EXPECT_TRUE(near(at(img, 45, 35), c.left)) << c.name;
        EXPECT_TRUE(near(at(img, 75, 35), c.right)) << c.name;
        // At scale 2 the green row is two pixels high: y 48..50, or 30..32 when flipped. y 49
        // therefore sees it only without the y flip, and the probes at y 35 do not touch it in
        // either case.
        EXPECT_TRUE(near(at(img, 45, 49), c.top)) << c.name << ": the top row";
        EXPECT_TRUE(near(at(img, 39, 35), kBlack)) << c.name << ": left of the sprite";
        EXPECT_TRUE(near(at(img, 81, 35), kBlack)) << c.name << ": right of the sprite";
        EXPECT_TRUE(near(at(img, 60, 51), kBlack)) << c.name << ": above the sprite";
    }
}

TEST_F(GLPixels, TintAndOpacityReachThePixels) {
    Sprite* s = whiteSprite(20, 20);
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    scene->addChild(s);
    // 255 * 128 / 255 over black leaves 128, or 0x80, in red. The last byte stays FF because the
    // frame itself is opaque.
    EXPECT_TRUE(near(at(frame(), 10, 10), 0x800000FF)) << "half a red over black";
}

// Corners red, edges green, centre blue, on a 30x30 picture with 10 pixel insets.
uint32_t nine(int x, int y) {
    // The border is 0..9 and 20..29 on both axes. (5, 5) is in both and red, (15, 5) is in one and
    // green, (15, 15) is in neither and blue.
    const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
    if (edgeX && edgeY) return kRed;
    if (edgeX || edgeY) return kGreen;
    return kBlue;
}

TEST_F(GLPixels, Scale9KeepsItsCornersAtAnySize) {
    // The picture's own size, one stretched mostly sideways and one stretched mostly upwards, so
    // that neither axis is tested alone.
    const Size sizes[] = {{30, 30}, {120, 50}, {40, 100}};
    for (const Size& size : sizes) {
        scene->removeAllChildren();
        Texture2D* t = picture(30, 30, nine);
        t->setAliasTexParameters();
        // The second rectangle is the stretchable middle, starting at 10, 10 and 10 wide and high,
        // which leaves a 10-pixel border on each side.
        Scale9Sprite* s =
            Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(10, 10);
        s->setContentSize(size);
        scene->addChild(s);
        const Image img = frame();
        const int x0 = 10, y0 = 10, x1 = 10 + static_cast<int>(size.width), y1 = 10 + static_cast<int>(size.height);
        const std::string name = std::to_string(x1 - x0) + "x" + std::to_string(y1 - y0);
        // Four probes lie near the outer corners and two near the inner end of a corner. At
        // 120x50, x1 is 130 and y1 is 60, so the last two are (18, 18) and (121, 51): each the
        // ninth of ten corner pixels, which a corner drawn too small would leave green or blue.
        for (auto [x, y] : {std::pair{x0 + 2, y0 + 2},
                            {x1 - 3, y0 + 2},
                            {x0 + 2, y1 - 3},
                            {x1 - 3, y1 - 3},
                            {x0 + 8, y0 + 8},
                            {x1 - 9, y1 - 9}}) {
            EXPECT_TRUE(near(at(img, x, y), kRed)) << name << " corner at " << x << "," << y;
        }
        EXPECT_TRUE(near(at(img, (x0 + x1) / 2, y0 + 5), kGreen)) << name << " bottom edge";
        EXPECT_TRUE(near(at(img, x0 + 5, (y0 + y1) / 2), kGreen)) << name << " left edge";
        EXPECT_TRUE(near(at(img, (x0 + x1) / 2, (y0 + y1) / 2), kBlue)) << name << " centre";
    }
}

TEST_F(GLPixels, Scale9OfATrimmedFrameKeepsItsTrimmedBordersInPlace) {
    // The 30x30 picture of nine() packed without its transparent 5-pixel
    // strip on the left and at the bottom: 25x25 on the page, its centre 2.5
    // right of and above the original's. Stored as is, or turned a quarter
    // clockwise (the picture's left edge along the page region's top).
    struct Case {
        const char* name;
        bool rotated, flipX;
    };
    const Case cases[] = {{"upright", false, false}, {"rotated", true, false}, {"flipped x", false, true}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        // Column x of the page is column x + 5 of the picture. Rows count from the top, so rows
        // 0..24 keep their numbers and the bottom five simply do not exist on the page.
        auto trimmed = [](int x, int y) { return nine(x + 5, y); };
        // Page pixel (x, y) holds column y and row 24 - x of the trimmed part. Page (0, 0) is thus
        // its bottom-left pixel, nine(5, 24), and the page's top row runs up the picture's left
        // edge.
        auto turned = [](int x, int y) { return nine(y + 5, 24 - x); };
        Texture2D* page = c.rotated ? picture(25, 25, turned) : picture(25, 25, trimmed);
        page->setAliasTexParameters();
        SpriteFrame* packed = SpriteFrame::create(page, Rect(0, 0, 25, 25), c.rotated, Vec2(2.5f, 2.5f), Size(30, 30));
        // The middle rectangle is given in the coordinates of the untrimmed 30x30 picture and not
        // in those of the 25x25 region on the page.
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(packed, Rect(10, 10, 10, 10));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(10, 10);
        s->setContentSize(Size(120, 60)); // covers 10..130 x 10..70
        s->setFlippedX(c.flipX);
        scene->addChild(s);
        const Image img = frame();
        // Node x of a point at `x` from the original's left as drawn.
        auto nodeX = [&](int x) { return c.flipX ? 10 + 119 - x : 10 + x; };
        // Borders are not stretched, so the trimmed strip stays 5 pixels wide: upright, x 10..14
        // is empty and the rest of the left border fills 15..19. The probes at 12 and 17 fall on
        // either side; flipped, the same offsets give 127 and 122.
        EXPECT_TRUE(near(at(img, nodeX(2), 40), kBlack)) << c.name << ": the trimmed strip stays empty";
        EXPECT_TRUE(near(at(img, nodeX(7), 40), kGreen)) << c.name << ": the side edge starts after it";
        EXPECT_TRUE(near(at(img, nodeX(7), 12), kBlack)) << c.name << ": the trimmed rows at the bottom";
        EXPECT_TRUE(near(at(img, nodeX(7), 17), kRed)) << c.name << ": the bottom corner, cut by the trim";
        // This height is inside the picture but the column is in the missing strip, so the corner
        // is empty here while five pixels further in it is red.
        EXPECT_TRUE(near(at(img, nodeX(2), 67), kBlack)) << c.name << ": the top corner, cut by the trim";
        EXPECT_TRUE(near(at(img, nodeX(7), 67), kRed)) << c.name;
        // The untrimmed corner takes offsets 110..119 of the 120. Offset 116 must be red and 108,
        // just before it, already green, which fixes the corner's width from both sides.
        EXPECT_TRUE(near(at(img, nodeX(116), 67), kRed)) << c.name << ": the far corner keeps its size";
        EXPECT_TRUE(near(at(img, nodeX(108), 67), kGreen)) << c.name;
        EXPECT_TRUE(near(at(img, nodeX(60), 17), kGreen)) << c.name << ": the bottom edge";
        EXPECT_TRUE(near(at(img, nodeX(60), 40), kBlue)) << c.name << ": the centre";
    }
}

TEST_F(GLPixels, ASkeletonMeshDrawsItsPictureWhereItsVerticesAndUvsSay) {
    // A 20x20 picture, red left and blue right, on a mesh whose vertices are
    // mirrored left to right against its texture coordinates, around a bone
    // at (80, 60): the red half shows on the right.
    Texture2D* page = picture(20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
    page->setAliasTexParameters();
    // Registers the picture under the name that the atlas text below uses for its page, so no such
    // image file is needed.
    TextureCache::getInstance()->addTexture(page, "mesh.png");
    // The first vertex, (20, -20) from the bone, has texture coordinate (0, 1), the picture's
    // lower left. The picture's red left edge thus lands at x 100 and its blue right edge at x 60,
    // and the mesh covers 60..100 by 40..80.
    SkeletonDataPtr data = SkeletonJson::parse(R"({
        "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 80, "y": 60}],
        "slots": [{"name": "s", "bone": "b", "attachment": "m"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
            "triangles": [0, 1, 2, 2, 3, 0], "vertices": [20, -20, -20, -20, -20, 20, 20, 20]}}}}})");
    ASSERT_TRUE(data);
    auto* node = new SkeletonAnimation();
    ASSERT_TRUE(node->initWithData(
        data,
        Atlas::parse("mesh.png\nsize: 20,20\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                     "m\n  rotate: false\n  xy: 0, 0\n  size: 20, 20\n  orig: 20, 20\n  offset: 0, 0\n")));
    node->autorelease();
    scene->addChild(node);
    const Image img = frame();
    EXPECT_TRUE(near(at(img, 70, 60), kBlue));
    EXPECT_TRUE(near(at(img, 90, 60), kRed));
    EXPECT_TRUE(near(at(img, 98, 78), kRed)) << "the mesh reaches its corner";
    // Two pixels left of the mesh, which starts at x 60; the next probe, at y 82, is two above its
    // top at 80.
    EXPECT_TRUE(near(at(img, 58, 60), kBlack)) << "and nothing past it";
    EXPECT_TRUE(near(at(img, 80, 82), kBlack));
}

TEST_F(GLPixels, ALabelsGlyphsAreDrawnInsideItsBounds) {
    // The label below gives no font name, so without a fallback font there would be no glyphs to
    // test. Stopping here names the cause.
    ASSERT_FALSE(FontAtlas::fallbackFontPath().empty()) << "scripts/setup installs fonts-wqy-microhei";
    Label* label = Label::createWithSystemFont("Hg 中文", "", 24);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 40);
    scene->addChild(label);
    const Image img = frame();
    const Rect box = label->getBoundingBox();
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // The shift drops alpha, so the opaque black background counts as empty and a pixel
            // with the faintest colour counts as drawn.
            if ((at(img, x, y) >> 8) == 0) continue;
            // The box is widened by one pixel on each side, which allows for soft glyph edges and
            // for bounds that are not whole numbers.
            const bool in = x >= box.origin.x - 1 && x <= box.origin.x + box.size.width + 1 && y >= box.origin.y - 1 &&
                y <= box.origin.y + box.size.height + 1;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 150) << "the glyphs show";
    EXPECT_EQ(outside, 0) << "nothing outside the label";
    // A solid rectangle would also pass the two checks above. Glyphs leave gaps, so fewer than
    // three quarters of the box may be lit.
    EXPECT_LT(inside, static_cast<int>(box.size.width * box.size.height) * 3 / 4) << "glyphs, not a filled box";
}

TEST_F(GLPixels, ProgressTimersShowTheirSweepAndTheirBar) {
    ProgressTimer* radial = ProgressTimer::create(whiteSprite(60, 60));
    radial->setAnchorPoint(Vec2(0, 0));
    radial->setPosition(10, 10);
    // A quarter of the sweep is 90 degrees. The sprite covers 10..70 on both axes, so its centre
    // is (40, 40) and the four probes lie 15 pixels from it, one in each quadrant.
    radial->setPercentage(25);
    ProgressTimer* bar = ProgressTimer::create(whiteSprite(60, 20));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    // The change rate lets the bar grow along x only, so it has its full height at each
    // percentage; the midpoint at x 0 fixes its left end.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(90, 10);
    bar->setPercentage(50);
    scene->addChild(radial);
    scene->addChild(bar);
    const Image img = frame();
    // The radial timer at a quarter: the top-right quadrant from 12 to 3 o'clock.
    EXPECT_TRUE(near(at(img, 55, 55), kWhite)) << "top right";
    EXPECT_TRUE(near(at(img, 25, 55), kBlack)) << "top left";
    EXPECT_TRUE(near(at(img, 55, 25), kBlack)) << "bottom right";
    EXPECT_TRUE(near(at(img, 25, 25), kBlack)) << "bottom left";
    // The bar at a half, growing from the left.
    EXPECT_TRUE(near(at(img, 95, 20), kWhite));
    // Half of 60 pixels from x 90 ends at 120, so this probe and the next lie two pixels before
    // and after the end.
    EXPECT_TRUE(near(at(img, 118, 20), kWhite));
    EXPECT_TRUE(near(at(img, 122, 20), kBlack));
    EXPECT_TRUE(near(at(img, 145, 20), kBlack));
}

TEST_F(GLPixels, AClippingNodeShowsItsChildrenOnlyInsideItsStencilOrOutsideWhenInverted) {
    for (bool inverted : {false, true}) {
        scene->removeAllChildren();
        // The stencil is a plain node that draws nothing itself. Its content box, here 30..70 on
        // both axes, is what defines the clip.
        Node* stencil = Node::create();
        stencil->setContentSize(Size(40, 40));
        stencil->setAnchorPoint(Vec2(0, 0));
        stencil->setPosition(30, 30);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        // The layer is much larger than the stencil, so the edges seen in the frame come from the
        // clip and not from the layer.
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 160, 120));
        scene->addChild(clip);
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 10, 10)); // after the clip: not clipped
        const Image img = frame();
        EXPECT_TRUE(near(at(img, 50, 50), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near(at(img, 100, 50), inverted ? kRed : kBlack)) << inverted;
        // If the stencil test outlived the clipping node, the plain clip would hide this layer,
        // which lies outside 30..70.
        EXPECT_TRUE(near(at(img, 5, 5), kBlue)) << "drawing after the clip is whole again";
    }
}

TEST_F(GLPixels, NestedClipsShowExactlyWhereEveryLevelAgreesInvertedOrNot) {
    // The outer stencil covers x 20..100, the inner one x 60..140 (both y 20..100);
    // probes lie in the outer only, in both, in the inner only, and in neither.
    struct Probe {
        int x, y;
        bool inOuter, inInner;
    };
    // One probe for each combination of inside and outside, so the sixteen checks of the four
    // rounds cover the whole truth table.
    const Probe probes[] = {
        {40, 60, true, false}, {80, 60, true, true}, {120, 60, false, true}, {150, 60, false, false}};
    // Makes a fresh 80x80 stencil for each clip, as each round builds new nodes after clearing the
    // scene.
    auto rectStencil = [](float x) {
        Node* n = Node::create();
        n->setContentSize(Size(80, 80));
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(x, 20);
        return n;
    };
    for (bool outerInverted : {false, true}) {
        for (bool innerInverted : {false, true}) {
            scene->removeAllChildren();
            ClippingNode* outer = ClippingNode::create(rectStencil(20));
            outer->setInverted(outerInverted);
            ClippingNode* inner = ClippingNode::create(rectStencil(60));
            inner->setInverted(innerInverted);
            inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 160, 120));
            // Children are drawn in the order they are added. With both clips inverted, the inner
            // red layer reaches (40, 5) as well, and the blue one has to be drawn after it to be
            // seen there.
            outer->addChild(inner);
            // Drawn inside the outer clip once the inner one has ended.
            outer->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 160, 10));
            scene->addChild(outer);
            const Image img = frame();
            const std::string name = std::string(outerInverted ? "inverted" : "plain") + " outer, " +
                (innerInverted ? "inverted" : "plain") + " inner";
            for (const Probe& p : probes) {
                // Each comparison says whether the point passes that clip: inside a plain one or
                // outside an inverted one. With the outer inverted and the inner plain, only the
                // probe at x 120 passes both and is red.
                const bool shows = p.inOuter != outerInverted && p.inInner != innerInverted;
                EXPECT_TRUE(near(at(img, p.x, p.y), shows ? kRed : kBlack)) << name << " at " << p.x << "," << p.y;
            }
            // The band y 0..10 lies outside both stencils: after the inner clip
            // ends only the outer one decides.
            EXPECT_TRUE(near(at(img, 40, 5), outerInverted ? kBlue : kBlack)) << name << ": the inner clip ended";
        }
    }
}

TEST_F(GLPixels, ARenderTextureReadsBackWhatWasDrawnIntoItAndShowsItUpright) {
    RenderTexture* rt = RenderTexture::create(40, 20);
    // Clears to blue, so that whatever the sprite leaves uncovered can be told from an empty
    // texture.
    rt->beginWithClear(0, 0, 1, 1);
    Sprite* red = Sprite::createWithTexture(picture(40, 10, [](int, int) { return kRed; }));
    red->setAnchorPoint(Vec2(0, 0));
    red->setPosition(0, 10); // the top half
    // The sprite is not part of the scene; it is visited by hand. This must happen between
    // beginWithClear() and end(), while drawing goes to the texture.
    red->visit(director->getRenderer(), AffineTransform::IDENTITY);
    rt->end();

    const Image back = rt->newImage();
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 20);
    // Here rows count from the top, unlike at(): the sprite placed at y 10..20 of 20 fills rows
    // 0..9, so row 2 is red and row 17 is blue.
    EXPECT_TRUE(near(back.pixel(20, 2), kRed)) << "rows from the top: the top half is red";
    EXPECT_TRUE(near(back.pixel(20, 17), kBlue)) << "the rest keeps the clear colour";

    rt->setAnchorPoint(Vec2(0, 0));
    rt->setPosition(50, 50);
    // The inner sprite gets the same corner anchor, so the texture covers exactly 50..90 by 50..70
    // with its red half from y 60 up.
    rt->getSprite()->setAnchorPoint(Vec2(0, 0));
    scene->addChild(rt);
    const Image img = frame();
    EXPECT_TRUE(near(at(img, 70, 65), kRed)) << "shown upright: red on top";
    EXPECT_TRUE(near(at(img, 70, 55), kBlue));
}

TEST_F(GLPixels, EveryShaderOfTheGameBuildsWithItsUniforms) {
    struct Pair {
        const char* vertex; // empty: the standard vertex stage
        const char* fragment;
    };
    const Pair pairs[] = {{"", "shader/grey.fsh"},
                          {"", "shader/mixColor.fsh"},
                          {"", "shader/blurWhite.fsh"},
                          {"shader/blurH.vsh", "shader/blurHV.fsh"},
                          {"shader/blurV.vsh", "shader/blurHV.fsh"},
                          {"", "shader/blurH2.fsh"},
                          {"", "shader/blurV2.fsh"},
                          {"shader/downSample.vsh", "shader/downSample.fsh"},
                          {"", "shader/test.fsh"},
                          {"", "shader/Blur.fsh"}};
    for (const Pair& p : pairs) {
        RefPtr<Program> program =
            *p.vertex ? Program::createWithFiles(p.vertex, p.fragment) : Program::createWithStandardVertex(p.fragment);
        ASSERT_TRUE(program) << p.fragment;
        // Receives the build messages, which are printed with the file names if the check fails.
        std::string log;
        EXPECT_TRUE(gl->buildProgram(program.get(), &log)) << p.vertex << " + " << p.fragment << ": " << log;
    }
}

TEST_F(GLPixels, AProgramThatDoesNotCompileIsLoggedAndItsNodeDrawsWithTheStandardOne) {
    // The fragment source uses a name that is not declared, so it has to fail in the driver's
    // compiler, although creating the Program object succeeds.
    RefPtr<Program> bad = Program::createWithSources(ProgramCache::standardVertexSource(),
                                                     "void main() { gl_FragColor = nothing; }", "broken");
    ASSERT_TRUE(bad);
    Sprite* s = whiteSprite(20, 20);
    s->setColor(Color3B(0, 255, 0));
    s->setProgram(bad.get());
    scene->addChild(s);
    // Capturing starts after setProgram() and still has to see the error, because the program is
    // built when the frame is drawn.
    LogCapture log;
    const Image img = frame();
    EXPECT_TRUE(log.contains("program \"broken\" does not build"));
    EXPECT_TRUE(log.contains("nothing")) << "the driver's log names the fault";
    // Green shows that the node was drawn after all, and with its tint, by the standard program.
    EXPECT_TRUE(near(at(img, 10, 10), kGreen));
    // A second frame with the same broken program: the failure has to be remembered, or the
    // message would return with each frame.
    frame();
    EXPECT_EQ(log.count("does not build"), 1u) << "logged once";
}

TEST_F(GLPixels, TheGreyProgramKeepsBrightnessAndAlpha) {
    Sprite* s = whiteSprite(20, 20);
    s->setColor(Color3B(255, 0, 0));
    s->setProgram(Program::createWithStandardVertex("shader/grey.fsh"));
    scene->addChild(s);
    const uint32_t p = at(frame(), 10, 10);
    // Takes the bytes from the top down, red first. 0.299 * 255 is 76.2, and a grey pixel has the
    // same value in all three channels.
    const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF),
              b = static_cast<int>((p >> 8) & 0xFF);
    EXPECT_NEAR(r, 76, 3) << "0.299 of full red";
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
}

TEST_F(GLPixels, TheBlurProgramsSoftenAnEdgeSmoothly) {
    // A hard edge: black left half, white right half, blurred along x into a render texture.
    Sprite* edge = Sprite::createWithTexture(picture(64, 8, [](int x, int) { return x < 32 ? kBlack : kWhite; }));
    edge->setAnchorPoint(Vec2(0, 0));
    struct Pass {
        const char* vertex;
        const char* fragment;
        const char* uniform;
        float value;
    };
    // The first program blurs by a distance measured in texture coordinates, so two pixels of a
    // picture 64 wide are 2 / 64 = 0.03125. The second takes a blur radius of 4.
    const Pass passes[] = {{"shader/blurH.vsh", "shader/blurHV.fsh", "distance", 2.0f / 64},
                           {"", "shader/Blur.fsh", "blurRadius", 4.0f}};
    for (const Pass& pass : passes) {
        RefPtr<Program> program = *pass.vertex ? Program::createWithFiles(pass.vertex, pass.fragment)
                                               : Program::createWithStandardVertex(pass.fragment);
        ASSERT_TRUE(program);
        edge->setProgram(program.get());
        edge->getProgramState()->setUniformFloat(pass.uniform, pass.value);
        // The two programs do not declare the same uniforms, so these are set only where the
        // program has them.
        if (program->findUniform("resolution")) edge->getProgramState()->setUniformVec2("resolution", Vec2(64, 8));
        if (program->findUniform("sampleNum")) edge->getProgramState()->setUniformFloat("sampleNum", 5);
        RenderTexture* rt = RenderTexture::create(64, 8);
        rt->beginWithClear(0, 0, 0, 1);
        edge->visit(director->getRenderer(), AffineTransform::IDENTITY);
        rt->end();
        const Image out = rt->newImage();
        std::vector<int> row;
        // One row is enough because the picture changes only along x, and the red byte is enough
        // because each pixel is a shade of grey.
        for (int x = 0; x < 64; ++x) row.push_back(static_cast<int>(out.pixel(x, 4) >> 24));
        int between = 0;
        for (int x = 1; x < 64; ++x) {
            // Brightness has to rise from left to right; the allowance of 2 absorbs rounding.
            EXPECT_GE(row[x], row[x - 1] - 2) << pass.fragment << ": smooth, no ringing at " << x;
            // The unblurred edge would jump by 255 between x 31 and 32, well over this limit.
            EXPECT_LE(row[x] - row[x - 1], 160) << pass.fragment << ": no hard step at " << x;
            // The comparison adds 1 for each pixel that is clearly neither black nor white.
            between += row[x] > 20 && row[x] < 235;
        }
        EXPECT_GE(between, 2) << pass.fragment << ": grey between black and white";
        // x 2 and x 61 are about 30 pixels from the edge, beyond the reach expected of either
        // blur.
        EXPECT_LT(row[2], 20) << pass.fragment << ": far from the edge it stays black";
        EXPECT_GT(row[61], 235) << pass.fragment << ": and white";
    }
}

TEST_F(GLPixels, APictureThatDoesNotDecodeDrawsNothingAndIsLoggedOnce) {
    LogCapture log;
    Sprite* s = Sprite::create("pic/broken.png");
    // Either result is accepted: no sprite at all, or one that draws nothing. Only the black pixel
    // and the limit of one log line are required.
    if (s) {
        s->setAnchorPoint(Vec2(0, 0));
        scene->addChild(s);
    }
    const Image img = frame();
    // The second frame would log the picture again if its failure were not remembered.
    frame();
    EXPECT_TRUE(near(at(img, 2, 2), kBlack));
    EXPECT_LE(log.count("broken.png"), 1u);
}

} // namespace

namespace {

TEST_F(GLPixels, SwitchingScenesKeepsTheLiveGLObjectsFlat) {
    // Builds a new scene each time with the kinds of node that hold GL objects: generated and
    // loaded textures, a separate program, a render texture, a clip and a label.
    auto busyScene = [] {
        Scene* s = Scene::create();
        // The new variable hides the fixture's function of the same name from its own initialiser
        // on, hence the qualified call to GLPixels::picture().
        Sprite* picture =
            Sprite::createWithTexture(GLPixels::picture(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; }));
        picture->setProgram(Program::createWithStandardVertex("shader/grey.fsh"));
        s->addChild(picture);
        s->addChild(Sprite::create("pic/small.png"));
        RenderTexture* rt = RenderTexture::create(32, 32, Texture2D::PixelFormat::RGBA8888, true);
        // Makes the render texture draw its children by itself when the scene is drawn, so its
        // framebuffer is really used in each round.
        rt->setAutoDraw(true);
        rt->addChild(Sprite::createWithTexture(GLPixels::picture(8, 8, [](int, int) { return kGreen; })));
        s->addChild(rt);
        ClippingNode* clip = ClippingNode::create(Node::create());
        clip->addChild(Label::createWithSystemFont("切换 scenes", "", 18));
        s->addChild(clip);
        return s;
    };
    size_t settled = 0;
    for (int round = 0; round < 12; ++round) {
        director->replaceScene(busyScene());
        // Two frames per round let the swap and the release of the previous scene finish before
        // objects are counted.
        frame();
        frame();
        // The count is taken in the third round, when what is created once and then kept already
        // exists. Nine more scenes follow, so even one object left behind by each would raise the
        // final count by nine.
        if (round == 2) settled = gl->liveObjectCount();
    }
    // Guards the comparison below, which would also hold if nothing had been created or counted.
    EXPECT_GT(settled, 0u);
    EXPECT_EQ(gl->liveObjectCount(), settled) << "textures, programs and framebuffers go with their scenes";
}

} // namespace
