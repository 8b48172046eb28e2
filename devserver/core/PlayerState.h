#pragma once
// The whole state of one player on one server, as the server holds it. Each part is kept as the very
// message that the client's fetch request for it returns, so a fetch reply or a refresh response is
// the part itself, and storage keeps each part as that message's bytes.
//
// Parts are named by the request id that fetches them (8 to 22, 31); the profile, sent in the enter
// reply and in push 103, is part 5.

#include <array>
#include <string>

#include "message.pb.h"

namespace devserver {

class PlayerState {
public:
    static constexpr int kBaseInfo = 5;
    static constexpr int kCurrency = 8;
    static constexpr int kPower = 9;
    static constexpr int kDailyLimit = 10;
    static constexpr int kHero = 11;
    static constexpr int kFrag = 12;
    static constexpr int kEquip = 13;
    static constexpr int kItem = 14;
    static constexpr int kTeam = 15;
    static constexpr int kChapterBox = 16;
    static constexpr int kStageRecord = 17;
    static constexpr int kQuest = 18;
    static constexpr int kShop = 19;
    static constexpr int kTimeRecord = 20;
    static constexpr int kGameRecord = 21;
    static constexpr int kEventRecord = 22;
    static constexpr int kPvpRecord = 31;
    static constexpr std::array<int, 17> kParts = {5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 31};

    VevovOveDede::HttpMessage::PBUserBaseInfo base;
    VevovOveDede::HttpMessage::OnReqGetUserCurrencyData currency;
    VevovOveDede::HttpMessage::OnReqGetUserPowerData power;
    VevovOveDede::HttpMessage::OnReqGetUserDailyLimitData dailyLimit;
    VevovOveDede::HttpMessage::OnReqGetUserHeroData hero;
    VevovOveDede::HttpMessage::OnReqGetUserHeroFragData frag;
    VevovOveDede::HttpMessage::OnReqGetUserEquipData equip;
    VevovOveDede::HttpMessage::OnReqGetUserItemData item;
    VevovOveDede::HttpMessage::OnReqGetUserTeamData team;
    VevovOveDede::HttpMessage::OnReqGetUserChapterBoxData chapterBox;
    VevovOveDede::HttpMessage::OnReqGetUserStageRecordData stageRecord;
    VevovOveDede::HttpMessage::OnReqGetUserQuestData quest;
    VevovOveDede::HttpMessage::OnReqGetUserShopInfoData shop;
    VevovOveDede::HttpMessage::OnReqGetUserTimeRecordData timeRecord;
    VevovOveDede::HttpMessage::OnReqGetUserGameRecordData gameRecord;
    VevovOveDede::HttpMessage::OnReqGetUserEventRecordData eventRecord;
    VevovOveDede::HttpMessage::OnReqPvpRecordData pvpRecord;

    // The message of a part, or null for an id that names none.
    google::protobuf::Message* part(int id);
    const google::protobuf::Message* part(int id) const;

    // Record lookups; null when the player holds none. The pointers live as long as the list is not changed.
    VevovOveDede::HttpMessage::PBHero* findHero(int heroId);
    VevovOveDede::HttpMessage::PBEquip* findEquip(const std::string& uid);
    VevovOveDede::HttpMessage::PBStageRecord* findStage(int storyType, int chapterId, int stageId);
    VevovOveDede::HttpMessage::PBTeam* findTeam(int teamType, int teamIdx);
    VevovOveDede::HttpMessage::PBQuest* findQuest(int questId);
    VevovOveDede::HttpMessage::PBShopInfo* findShop(int shopType);

    // Counters kept as typed records, created at 0 when missing.
    VevovOveDede::HttpMessage::PBCurrency& currencyOf(int type);
    VevovOveDede::HttpMessage::PBPower& powerOf(int type);
    VevovOveDede::HttpMessage::PBDailyLimit& dailyOf(int type);
    VevovOveDede::HttpMessage::PBFrag& fragOf(int heroId);
    VevovOveDede::HttpMessage::PBSpecialItem& itemOf(int itemId);
    VevovOveDede::HttpMessage::PBTimeRecord& timeOf(int type);
    VevovOveDede::HttpMessage::PBGameRecord& gameOf(int type);
    VevovOveDede::HttpMessage::PBEventRecord& eventOf(int type);

    int stars(int storyType) const;
};

} // namespace devserver
