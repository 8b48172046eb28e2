// fuzz_make_corpus OUT_DIR: writes the seed inputs of every harness under
// OUT_DIR/<target>/ from the sample assets, the test fixtures and the dev
// server's own replies. Run by `scripts/fuzz --seed`; its output is what
// fuzz/corpus/ holds (plus the regression inputs of faults found), so the
// seeds are real files and real protocol traffic, never hand-made bytes.

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Proto/MessageBodies.h"
#include "devserver/core/DataArchive.h"
#include "devserver/core/GameData.h"
#include "devserver/core/GameService.h"
#include "devserver/core/PlayerStore.h"
#include "engine/base/Log.h"
#include "engine/platform/ZipWriter.h"
#include "message.pb.h"
#include "tests/support/LuaStateTools.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pb = VevovOveDede::HttpMessage;

namespace {

// Root of the output tree. main sets it before the first seed is written, because put builds every
// path from it.
fs::path g_out;

// Creates the target's folder on demand and replaces a file of the same name, so names must differ
// within one target or the later seed wins.
void put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(g_out / target);
    std::ofstream(g_out / target / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Binary mode keeps the bytes exact. A file that can't be opened gives an empty string, not an
// error, so callers can't tell it from an empty file.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string base64(const std::string& bytes) { return Des::base64Encode(bytes); }

std::string deflate(const std::string& raw, bool gzip) {
    z_stream zs{};
    // A window value of 15 selects a 32 KB window with the zlib wrapper; adding 16 selects the
    // gzip wrapper around the same compressed data.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // The spare 32 bytes leave room for the gzip header and trailer, which are larger than zlib's.
    std::string out(compressBound(static_cast<uLong>(raw.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // The z_stream pointer selects zlib's own function here, not this overload. One call with
    // Z_FINISH is enough because the whole input is present and the output buffer is large enough.
    deflate(&zs, Z_FINISH);
    // avail_out is what zlib left unused: a buffer of 69 bytes with 40 left over is cut to 29.
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return out;
}

void tmxSeeds() {
    // The head ends inside an open layer element and the tail closes it, so each seed differs only
    // in its data element. The 3 by 2 layer needs exactly six cells.
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="40" tileheight="40">
 <properties><property name="hasBoss" type="bool" value="true"/><property name="bossId" type="int" value="2003"/>
  <property name="afterTime" type="float" value="1.5"/><property name="title" value="wave one"/></properties>
 <tileset firstgid="1" name="marks" tilewidth="40" tileheight="40" tilecount="4" columns="2">
  <image source="marks.png" width="80" height="80"/>
  <tile id="0"><properties><property name="enemyId" type="int" value="2001"/></properties></tile>
  <tile id="1"><properties><property name="placeId" type="int" value="2"/></properties></tile>
 </tileset>
 <layer id="1" name="layer" width="3" height="2">
  )";
    const std::string tail = R"(
 </layer>
 <objectgroup id="2" name="objects">
  <object id="1" x="100" y="30" width="0" height="0"><properties><property name="index" type="int" value="1"/></properties></object>
  <object id="2" name="chest" x="200.5" y="50" width="10" height="20" gid="2"/>
 </objectgroup>
</map>)";
    // Base64 layer data is a run of 32-bit little-endian tile ids, 24 bytes for these six cells.
    std::string raw;
    for (uint32_t g : {1u, 0u, 2u, 0u, 0x80000003u, 0u}) {
        // Writes the lowest byte first whatever the host's byte order: 0x80000003 becomes 03 00 00
        // 80. Its top bit is TMX's horizontal flip flag on tile 3.
        for (int b = 0; b < 4; ++b) raw += static_cast<char>((g >> (8 * b)) & 0xFF);
    }
    // 2147483651 is 0x80000003 in decimal, so the CSV layer holds the same cells as the binary
    // ones.
    put("tmx", "csv.tmx", head + R"(<data encoding="csv">1,0,2,0,2147483651,0</data>)" + tail);
    put("tmx", "base64.tmx", head + "<data encoding=\"base64\">" + base64(raw) + "</data>" + tail);
    put("tmx", "zlib.tmx",
        head + "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflate(raw, false)) + "</data>" + tail);
    put("tmx", "gzip.tmx",
        head + "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflate(raw, true)) + "</data>" + tail);
    // A tile element without a gid is an empty cell. The fifth cell is plain tile 3 here, without
    // the flip flag the other encodings carry.
    put("tmx", "tiles.tmx",
        head + R"(<data><tile gid="1"/><tile/><tile gid="2"/><tile/><tile gid="3"/><tile/></data>)" + tail);
}

// Searches subfolders but writes by file name alone, so equal names from different folders
// overwrite each other within a target. The extension includes its dot and is compared
// case-sensitively.
void copyFiles(const std::string& target, const fs::path& folder, const std::string& extension,
               const std::string& prefix = {}) {
    // The directory iterator would throw on a missing folder, so a missing one simply adds no
    // seeds.
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            put(target, entry.path().filename().string(), prefix + slurp(entry.path()));
        }
    }
}

// Wraps a body in a request with the given id. A null body is allowed and leaves the data field
// unset; guid, server id and cookie are left for the caller to add.
pb::RequestMsg envelope(int id, const google::protobuf::Message* body) {
    pb::RequestMsg request;
    request.set_requstid(static_cast<pb::RequestId>(id));
    if (body) MessageBodies::packRequestBody(id, *body, request.mutable_data());
    return request;
}

// Real traffic: every request id with an empty body of its class, as the
// devserver and cipher seeds, and the dev server's replies to a logged-in
// player's requests as the reply seeds.
void protocolSeeds(const std::string& assets) {
    devserver::DevServerOptions options;
    options.dataDir = assets + "/data";
    options.passwordIterations = 1;
    options.seed = 5;
    options.quiet = true;
    devserver::GameData data;
    data.load(options.dataDir);
    devserver::PlayerStore store;
    store.open(":memory:");
    // Declared after the options, tables and store it is given, so it is destroyed before them.
    devserver::GameService game(options, data, store);
    const Des des(CipherSettings::developmentKey());

    pb::ReqFastRegisterLoginData login;
    login.set_imei("seed");
    login.set_channel("10000000");
    // The login has to come first: its reply supplies the guid for entering the server, and that
    // reply in turn supplies the cookie used in the loop below.
    pb::ResponseMsgList reply = game.handle(envelope(1, &login));
    pb::OnReqFastRegisterLoginData guest;
    // The answer is taken from the last message of the list, so the list must not be empty.
    reply.msgs(reply.msgs_size() - 1).data().UnpackTo(&guest);
    // Reply seeds start with two bytes, the request id and then 0 or 1, followed by the serialized
    // reply.
    put("reply", "1", std::string(1, char(1)) + std::string(1, '\0') + reply.SerializeAsString());
    pb::RequestMsg enter = envelope(5, nullptr);
    enter.set_guid(guest.guid());
    enter.set_serverid(1);
    reply = game.handle(enter);
    put("reply", "5", std::string(1, char(5)) + std::string(1, '\0') + reply.SerializeAsString());
    pb::OnReqEnterServerData entered;
    reply.msgs(reply.msgs_size() - 1).data().UnpackTo(&entered);

    // Ids 1 and 5 are sent again here, and their replies, if under the size limit, replace the two
    // seeds written above.
    for (int id = 1; id <= 73; ++id) {
        std::unique_ptr<google::protobuf::Message> body = MessageBodies::createRequestBody(id);
        pb::RequestMsg request = envelope(id, body.get());
        const std::string name = std::to_string(id);
        // Both devserver seeds hold the same request, still without guid or cookie; only the
        // leading byte differs, 0 here and 1 in the next.
        put("devserver", name + "-anonymous", std::string(1, '\0') + request.SerializeAsString());
        put("devserver", name, std::string(1, '\1') + request.SerializeAsString());
        // Serialized requests have arbitrary lengths, and PKCS7 padding fills them up to the whole
        // blocks DES works on.
        if (id <= 12) put("cipher", name, des.desEncrypt(request.SerializeAsString(), Des::PADDING_PKCS7));
        // The player's identity is added only after the request seeds above are serialized. Moving
        // these lines up would put the guid and cookie into those seeds.
        request.set_guid(guest.guid());
        request.set_serverid(1);
        request.set_cookie(entered.cookie());
        reply = game.handle(request);
        // data() is a protobuf Any, so value() gives the packed message's bytes without the type
        // URL around them. The size test keeps the index from becoming -1 on an empty reply.
        if (id == 55 && reply.msgs_size() > 0) put("manifest", "55", reply.msgs(reply.msgs_size() - 1).data().value());
        // Replies of 60000 bytes or more are left out, which bounds the size of these seeds.
        if (reply.ByteSizeLong() < 60000) {
            put("reply", name, std::string(1, char(id)) + std::string(1, '\0') + reply.SerializeAsString());
        }
    }
    // Error replies are asked for directly instead of being provoked by a request. This one has 0
    // as its second byte and the next has 1, the only reply seed here that does.
    put("reply", "2001",
        std::string(1, char(11)) + std::string(1, '\0') +
            game.errorReply(11, 2001, "测试错误码 2001").SerializeAsString());
    put("reply", "3001",
        std::string(1, char(9)) + std::string(1, '\1') + game.errorReply(9, 3001, "登录已失效").SerializeAsString());

    devserver::DataArchive archive;
    // The archive is built from the table files loaded above, and nothing is written if the build
    // fails.
    if (archive.build(data.tableFiles())) put("zip", "sd.zip", archive.bytes());
}

void zipSeeds() {
    engine::ZipWriter hostile;
    // The first name climbs out of the target folder and the second is absolute. They share the
    // archive with ordinary entries, so one input covers both kinds.
    hostile.addFile("../escape.txt", std::string_view("out"));
    hostile.addFile("/tmp/absolute.txt", std::string_view("out"));
    hostile.addDirectory("data");
    // This password has to stay equal to kPassword in fuzz/fuzz_zip.cpp, or the harness could no
    // longer decrypt the entry.
    hostile.addFile("data/ok.json", std::string_view("[]"), "qm-fuzz-password");
    // Stored keeps the contents uncompressed, so reading it takes the path without inflation.
    hostile.addFile("data/stored.json", std::string_view("[1]"), {}, engine::ZipWriter::Method::Stored);
    const auto bytes = hostile.finish();
    put("zip", "hostile.zip", std::string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char** argv) {
    // The count includes the program name, so three arguments are required. A wrong call returns 2
    // before anything is written.
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUT_DIR ASSETS_DIR TESTS_DIR\n");
        return 2;
    }
    engine::setLogThreshold(engine::LogLevel::Error);
    g_out = argv[1];
    const std::string assets = argv[2];
    const fs::path tests = argv[3];

    tmxSeeds();
    zipSeeds();
    protocolSeeds(assets);
    copyFiles("lua", fs::path(assets) / "lua", ".lua");
    copyFiles("lua", tests / "engine/lua/fixtures", ".lua");
    // Scripts that try to get below the language (the sandbox's refusals), and
    // a skill script as LuaJIT's bytecode instead of text.
    copyFiles("lua", tests / "Classes/Battle/Lua/fixtures", ".lua");
    // The name has no extension, so it can't replace the text script SparkBolt.lua in the same
    // folder.
    put("lua", "precompiled-SparkBolt",
        luatest::precompiled(slurp(fs::path(assets) / "lua/skills/SparkBolt.lua")));
    copyFiles("layout", fs::path(assets) / "ui", ".csb");
    copyFiles("layout", tests / "engine/layout/fixtures", ".csb");
    copyFiles("plist", fs::path(assets) / "pic", ".plist");
    copyFiles("plist", tests / "engine/pictures/fixtures", ".plist");
    // The NUL byte is the separator at which fuzz/fuzz_skeleton.cpp splits its input: JSON before
    // it, atlas text after it.
    put("skeleton", "hero",
        slurp(tests / "engine/skeleton/fixtures/spine/hero.json") + std::string(1, '\0') +
            slurp(tests / "engine/skeleton/fixtures/spine/hero.atlas"));

    // Each table's file behind the byte that picks its table (fuzz_tables.cpp's order).
    const std::vector<std::vector<const char*>> tables = {
        {"SD_Hero.json"},
        {"SD_Enemy.json"},
        {"SD_Bullet.json"},
        {"SD_Skill.json"},
        {"SD_StageA.json", "SD_StageB.json"},
        {"SD_StageWave.json"},
        {"SD_StageDungeon.json"},
        {"SD_Aoe.json"},
        {"SD_Equip.json"},
        {"SD_ChapterA.json", "SD_ChapterB.json"},
        {"SD_StageReward.json"},
        {"SD_Sound.json"},
        {"Tips.txt"},
        {"SD_Guide.json"},
        {"SD_ForbiddenWord.json"},
        {"SD_RoleAni.json"},
        {"SD_Gift.json"},
        {"SD_StageEnemyConfig.json"},
        {"SD_PayCode.json"},
        {"SD_GameConfig.json"},
        {"SD_GashProb.json"},
        {"SD_EquipEnhance.json"},
        {"SD_Quest.json"},
        {"SD_ItemSelectSet.json"},
        {"SD_PlayerLevelConfig.json"},
        {"SD_SpecialItem.json"},
        {"SD_PreLoad_Plist.json", "SD_PreLoad_Spine.json", "SD_PreLoad_Sound.json"},
        {"SD_TowerLayer.json"},
        {"SD_TowerHero.json"},
        {"SD_VipConfig.json"},
        {"SD_HeroLevelEnhance.json"},
    };
    // The index becomes the first byte of the seed. Tips.txt is at index 12, and 12 % 31 in the
    // harness is still 12. Tables with several files get one seed per file, all with the same
    // byte.
    for (size_t i = 0; i < tables.size(); ++i) {
        for (const char* name : tables[i]) {
            const std::string text = slurp(fs::path(assets) / "data" / name);
            // The limit applies to the text before the selecting byte is added. A file that can't
            // be read still gives a seed, made of that byte alone.
            if (text.size() < 20000) put("tables", name, std::string(1, char(i)) + text);
        }
    }

    // Descriptions of the skill table for the formatter, the evaluator and the rich text.
    const std::vector<std::string> texts = {"造成{%.0f:H_atk*P1/100}点伤害，持续{%.1f:P2}秒",
                                            "{%d:P1}",
                                            "{%%%.2f%%:P1*100}",
                                            "{%-8.3e|:1/3}",
                                            "{%.1f:(P1+P2)*H_atk-P3/0}",
                                            "{#FF0000|红色}普通{hh}{#00ff00|绿}",
                                            "[{\"mainType\":5,\"subType\":1,\"count\":100}]",
                                            "1;2;30",
                                            "1:10,2:20",
                                            "12.5,40",
                                            "#A0B0C0",
                                            "((1+2)*3-4)/5",
                                            "-3*-(2+)",
                                            "1e30*1e30"};
    // All 14 texts go to all four targets, 56 files in all, so each parser also meets text written
    // for another format.
    for (size_t i = 0; i < texts.size(); ++i) {
        for (const char* target : {"skilldesc", "expression", "richtext", "codec"})
            put(target, std::to_string(i), texts[i]);
    }
    put("codec", "base64", "5Lit5paHIGJhc2U2NA==");
    // The line break inside the base64 text covers input wrapped over several lines.
    put("codec", "lines", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3\r\nODk=");
    // Besides a plus sign and a valid escape, this holds an escape with non-hex digits and one cut
    // off after a single digit.
    put("codec", "url", "a+b%20c%zz%4");
    return 0;
}
