/*
 * Describes one gift bag as plain data, with a compile-time field list that names the members
 * taking part in JSON. The offer's settings and its rewards are in that list, while the counters,
 * times and picture of the running game stay outside it. The struct has no logic of its own, so
 * the rules its numbers stand for are applied by whoever reads them.
 */
#pragma once

#include <memory>
#include <string>

#include "cloud/GameRewards.h"
#include "framework/util/DateTimeJson.h"
#include "platform/json/Record.h"
#include "platform/render/Texture.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A gift bag of the server's game information: its offer, price, showing rules and rewards,
// with run-time counters and its picture beside them that are not written.
struct CloudGiftBag {
    int Id = 0;
    std::string GiftName;
    std::string NickName;
    std::string GaKey;
    std::string Content;
    bool Active = false;
    int Order = 0;
    int PayIndex = 0;
    float OriginalPrice = 0.0f;
    float Price = 0.0f;
    float Sale = 0.0f;
    int Duration = 0;
    int CD = 0;
    int PopMaxcount = 0;
    int PopPosition = 0;
    int StageFrom = 0;
    int StageTo = 0;
    int FailCount = 0;
    int StopDay = 0;
    int Week = 0;
    int GoldFrom = 0;
    int GoldTo = 0;
    float PayFrom = 0.0f;
    float PayTo = 0.0f;
    int NoPaySpace = 0;
    int NoPayDay = 0;
    int PayCount = 0;
    int RegDay = 0;
    platform::DateTime SpecialDate;
    // Differs from the run-time uiPopCount by letter case alone: this one is in the JSON list, the
    // other is not. UIPopSpace and uiPopSpace form the same kind of pair.
    int UIPopCount = 0;
    int UIPopSpace = 0;
    std::string CloseUI;
    int HeartCount = 0;
    int LoginCount = 0;
    std::string ImgUrl;
    bool EditorTest = false;
    bool StoreGift = false;
    GameRewards Rewards;

    // Run-time only.
    int uiPopCount = 0;
    int uiPopSpace = 0;
    int popCount = 0;
    platform::DateTime activeTime;
    platform::DateTime watchAdsTime;
    // Empty until a picture is assigned. Copies of the struct share the one texture.
    std::shared_ptr<platform::Texture> img;

    // A new setting has to be added here as well as declared above, or it takes no part in JSON.
    // Leaving the run-time members out keeps one session's counters from being written with the
    // offer.
    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(Id),         PJ_FIELD(GiftName),    PJ_FIELD(NickName),   PJ_FIELD(GaKey),      PJ_FIELD(Content),
        PJ_FIELD(Active),     PJ_FIELD(Order),       PJ_FIELD(PayIndex),   PJ_FIELD(OriginalPrice), PJ_FIELD(Price),
        PJ_FIELD(Sale),       PJ_FIELD(Duration),    PJ_FIELD(CD),         PJ_FIELD(PopMaxcount), PJ_FIELD(PopPosition),
        PJ_FIELD(StageFrom),  PJ_FIELD(StageTo),     PJ_FIELD(FailCount),  PJ_FIELD(StopDay),    PJ_FIELD(Week),
        PJ_FIELD(GoldFrom),   PJ_FIELD(GoldTo),      PJ_FIELD(PayFrom),    PJ_FIELD(PayTo),      PJ_FIELD(NoPaySpace),
        PJ_FIELD(NoPayDay),   PJ_FIELD(PayCount),    PJ_FIELD(RegDay),     PJ_FIELD(SpecialDate), PJ_FIELD(UIPopCount),
        PJ_FIELD(UIPopSpace), PJ_FIELD(CloseUI),     PJ_FIELD(HeartCount), PJ_FIELD(LoginCount), PJ_FIELD(ImgUrl),
        PJ_FIELD(EditorTest), PJ_FIELD(StoreGift),   PJ_FIELD(Rewards)};
};

}  // namespace tovanest
