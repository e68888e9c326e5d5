/*
 * Checks the animation database from its JSON tables up to the answers its records give. A reader
 * hands table text to AgileDBRuntime::Build, which keys the channel records by step name and
 * attaches them to the steps of each agile, so a step holds pointers to shared records. The record
 * tests skip the tables and build steps by hand, to pin when a channel counts as empty, whether a
 * step is valid and how long it lasts. The instance tests work on a database shared by the
 * process, so it must be cleared before and after use. The last test runs the same build over the
 * packaged tables.
 */
#include "ui/animation/AgileDB.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"
#include "tests/ui/AgileTestSupport.h"
#include "ui/animation/AgileComplex.h"
#include "ui/animation/AgileDBRuntime.h"

namespace tovanest {
namespace {

using platform::Color;
using platform::LogLevel;
using platform::Vector3;
using testing::AgileHost;
using testing::AgileTables;
using testing::ReaderOf;
using testing::Rows;

// Two agiles sharing the step "pop"; "glow" has no colour record; two schemas share an id.
AgileTables SampleTables() {
    // The rows cover the joins and the gaps: "pop" has position, scale and colour rows but no
    // alpha, "PopAgain" flags only the position, and "Bare" has no datas member at all.
    return {
        {"TweenerPos", Rows(R"({"id":"pop","duration":0.5,"to":{"x":0,"y":10,"z":0}})")},
        {"TweenerScale", Rows(R"({"id":"pop","duration":0.5,"dely":0,"scaleType":5,
                                  "from":{"x":0,"y":0,"z":0},"to":{"x":1,"y":1,"z":1}},
                                 {"id":"glow","duration":1,"scaleType":0})")},
        {"TweenerRotate", Rows("")},
        {"TweenerAlpha", Rows(R"({"id":"glow","type":1,"dely":0.2,"duration":1,"from":0,"to":1})")},
        {"TweenerColor", Rows(R"({"id":"pop","duration":1,"hdr":true,
                                  "from":{"r":1,"g":0,"b":0,"a":1},"to":{"r":1,"g":1,"b":1,"a":1}})")},
        {"WindowSchema", Rows(R"({"objectId":"Shop","Show":"PopIn","ShowSubs":[{"objectId":"btn","agile":"pop"}]},
                                 {"objectId":"Shop","Show":"Second"})")},
        {"Agile", Rows(R"({"Name":"PopIn","Id":"A1","animId":3,"type":2,
                           "datas":[{"name":"pop","usePos":true,"useScale":true,"useColor":true,"clipName":"bounce"},
                                    {"name":"glow","useAlpha":true,"useColor":true}]},
                          {"Name":"PopAgain","datas":[{"name":"pop","usePos":true}]},
                          {"Name":"Bare"})")},
    };
}

// Enum members are stored as numbers: type 2 reads as Window and scaleType 5 as
// ScaleToAbsoluteValue, so renumbering either enum would change the meaning of stored tables.
TEST(AgileDBTables, ReadsRecordsAndJoinsChannelsByStepName) {
    AgileHost host;
    auto db = AgileDBRuntime::Build(ReaderOf(SampleTables()));
    const Agile* pop = db->GetAgile("PopIn");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Id, "A1");
    EXPECT_EQ(pop->animId, 3);
    EXPECT_EQ(pop->type, Agile::Mode::Window);
    ASSERT_EQ(pop->datas.size(), 2u);

    const AgileData& first = pop->datas[0];
    EXPECT_EQ(first.clipName, "bounce");
    ASSERT_NE(first.posData, nullptr);
    EXPECT_EQ(first.posData->to, Vector3(0, 10, 0));
    EXPECT_EQ(first.posData->effect.scale, Vector3::one());  // default kept for a missing member
    ASSERT_NE(first.scaleData, nullptr);
    EXPECT_EQ(first.scaleData->scaleType, TweenerData_Scale::ScaleType::ScaleToAbsoluteValue);
    ASSERT_NE(first.colorData, nullptr);
    EXPECT_TRUE(first.colorData->hdr);
    EXPECT_EQ(first.alphaData, nullptr);
    // A channel plays only when its use flag is set and a record is attached. Here alpha has
    // neither; the colour channel of "glow" below has the flag alone.
    EXPECT_TRUE(first.CanPlayPos());
    EXPECT_FALSE(first.CanPlayAlpha());

    // The step "glow" has no colour record: its colour channel cannot play despite useColor.
    const AgileData& second = pop->datas[1];
    EXPECT_TRUE(second.useColor);
    EXPECT_FALSE(second.CanPlayColor());
    EXPECT_TRUE(second.CanPlayAlpha());
    // GetData returns the address of the element inside datas, not a copy, so the pointer is good
    // only while that vector is left unchanged.
    EXPECT_EQ(pop->GetData("glow"), &second);
    EXPECT_EQ(pop->GetData("none"), nullptr);

    // One record object serves the step of that name in every agile.
    const Agile* again = db->GetAgile("PopAgain");
    ASSERT_NE(again, nullptr);
    // Pointers are compared, not contents: a change made through one agile would show in the
    // other. The colour record is attached although "PopAgain" does not set useColor, so the join
    // goes by name alone and the flag matters only when playing.
    EXPECT_EQ(again->datas[0].posData, first.posData);
    EXPECT_EQ(again->datas[0].colorData, first.colorData);

    // The default curve is the straight line from (0, 0) to (1, 1).
    EXPECT_EQ(first.posData->curve, platform::AnimationCurve::defaultEase());
    EXPECT_FLOAT_EQ(first.posData->curve.evaluate(0.25f), 0.25f);

    // An agile without steps is still a valid entry with an empty list, unlike an unknown name,
    // which gives null.
    EXPECT_TRUE(db->GetAgile("Bare")->datas.empty());
}

TEST(AgileDBTables, LookupsOfBlankAndUnknownNames) {
    AgileHost host;
    auto db = AgileDBRuntime::Build(ReaderOf(SampleTables()));
    // Empty, blank and unknown names all give null and false, so a caller need not trim or check a
    // name before asking, but must check the result.
    for (const char* name : {"", "   ", "\t", "Unknown"}) {
        EXPECT_EQ(db->GetAgile(name), nullptr) << '"' << name << '"';
        EXPECT_FALSE(db->Contains(name)) << '"' << name << '"';
    }
    EXPECT_TRUE(db->Contains("PopIn"));

    UIWindowSchema* shop = db->GetWindowSchema("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Show, "PopIn");  // the first of the two rows with that id
    ASSERT_EQ(shop->ShowSubs.size(), 1u);
    EXPECT_EQ(shop->ShowSubs[0].agile, "pop");
    EXPECT_EQ(db->GetWindowSchema("shop"), nullptr);  // exact match only
}

TEST(AgileDBTables, MissingOrBrokenTablesCountAsEmpty) {
    AgileHost host;
    AgileTables tables = SampleTables();
    // One table is absent and another cannot be parsed. Both leave just their own channel null,
    // while the scale channel of the same step still joins. The parse failure is logged with the
    // table's name.
    tables.erase("TweenerColor");
    tables["TweenerPos"] = "{not json";
    auto db = AgileDBRuntime::Build(ReaderOf(tables));
    const Agile* pop = db->GetAgile("PopIn");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->datas[0].posData, nullptr);
    EXPECT_EQ(pop->datas[0].colorData, nullptr);
    EXPECT_NE(pop->datas[0].scaleData, nullptr);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "TweenerPos"));

    // Even with no tables at all Build returns a database, whose lookups then give null.
    auto none = AgileDBRuntime::Build(ReaderOf({}));
    EXPECT_EQ(none->GetAgile("PopIn"), nullptr);
    EXPECT_EQ(none->GetWindowSchema("Shop"), nullptr);
}

TEST(AgileDBTables, RepeatedKeysKeepTheFirstRowAndAreLogged) {
    AgileHost host;
    AgileTables tables = SampleTables();
    tables["TweenerPos"] = Rows(R"({"id":"pop","duration":1},{"id":"pop","duration":2})");
    tables["Agile"] = Rows(R"({"Name":"X","Id":"first"},{"Name":"X","Id":"second"})");
    auto db = AgileDBRuntime::Build(ReaderOf(tables));
    // Duration 1 comes from the first "pop" row; the second row, with 2, is dropped and not
    // merged. The same holds for agiles, where "first" wins.
    EXPECT_EQ(db->FindPos("pop")->duration, 1.0f);
    EXPECT_EQ(db->GetAgile("X")->Id, "first");
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "pop"));
}

TEST(AgileDBInstance, LoadsOncePerProcess) {
    AgileHost host;
    // The instance outlives a single test, so whatever an earlier one loaded has to go first; Load
    // would otherwise keep it.
    AgileDBRuntime::Clear();
    EXPECT_EQ(AgileDB::Instance(), nullptr);

    AgileDBRuntime::Load(ReaderOf(SampleTables()));
    AgileDB* loaded = AgileDB::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Contains("PopIn"));

    // A second Load neither replaces nor extends the database: the pointer stays the same and
    // "Other" stays unknown. Pointers taken earlier therefore remain usable, and new tables need a
    // Clear first.
    AgileDBRuntime::Load(ReaderOf({{"Agile", Rows(R"({"Name":"Other"})")}}));
    EXPECT_EQ(AgileDB::Instance(), loaded);
    EXPECT_FALSE(loaded->Contains("Other"));

    // A step attaches its records from the loaded database on request.
    AgileData step;
    step.name = "pop";
    // FillData looks the records up by the step's name, so the name must be set before the call.
    // With no alpha row for "pop" that pointer stays null.
    step.FillData();
    EXPECT_EQ(step.posData, loaded->FindPos("pop"));
    EXPECT_EQ(step.alphaData, nullptr);
    AgileDBRuntime::Clear();
}

// --- emptiness and playability ------------------------------------------------------------

TEST(TweenerDataEmptiness, ByKindVectorsAndDuration) {
    struct Case {
        const char* what;
        bool empty;
        bool actual;
    };
    // Zero vectors mean no motion for a relative move, so the record is empty. The same vectors
    // under MoveToShake or ScaleToTarget still count as work, because the kind decides whether
    // from and to matter.
    TweenerData_Pos relZero;
    relZero.duration = 1;
    TweenerData_Pos relMoves = relZero;
    // The squared length is 1e-8 and counts as a move, while the rotation of 5e-6 below squares to
    // 2.5e-11 and counts as zero; the tolerance lies between the two.
    relMoves.to = Vector3(0, 1e-4f, 0);
    TweenerData_Pos shakeZero = relZero;
    shakeZero.posType = TweenerData_Pos::MoveType::MoveToShake;
    TweenerData_Pos noTime = relMoves;
    // Without a duration even a real offset is empty.
    noTime.duration = 0;
    TweenerData_Scale scaleZero;
    scaleZero.duration = 1;
    TweenerData_Scale scaleTarget = scaleZero;
    scaleTarget.scaleType = TweenerData_Scale::ScaleType::ScaleToTarget;
    TweenerData_Rotation rotateTiny;
    rotateTiny.duration = 1;
    rotateTiny.to = Vector3(0, 0, 5e-6f);  // squared distance below the tolerance
    TweenerData_Alpha alphaZero;
    alphaZero.duration = 1;
    TweenerData_Alpha alphaFade = alphaZero;
    alphaFade.from = 1;
    TweenerData_Color white;
    white.duration = 1;
    TweenerData_Color tinted = white;
    tinted.from = Color(1, 0, 0, 1);
    TweenerData base;

    // IsEmpty runs while this array is being filled, so the records must have their final values
    // by this point.
    const Case cases[] = {
        {"relative move from 0 to 0", true, relZero.IsEmpty()},
        {"relative move with an offset", false, relMoves.IsEmpty()},
        {"shake with zero vectors", false, shakeZero.IsEmpty()},
        {"no duration", true, noTime.IsEmpty()},
        {"relative scale from 0 to 0", true, scaleZero.IsEmpty()},
        {"scale to target", false, scaleTarget.IsEmpty()},
        {"rotation within tolerance of zero", true, rotateTiny.IsEmpty()},
        {"alpha 0 to 0", true, alphaZero.IsEmpty()},
        {"alpha 1 to 0", false, alphaFade.IsEmpty()},
        {"colour white to white", true, white.IsEmpty()},
        {"colour red to white", false, tinted.IsEmpty()},
        {"base record", true, base.IsEmpty()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.empty) << c.what;
}

TEST(AnimationDataValid, UseFlagsAndRecords) {
    TweenerData_Pos emptyPos;  // duration 0
    TweenerData_Pos movingPos;
    movingPos.duration = 1;
    movingPos.to = Vector3(1, 0, 0);
    TweenerData_Scale emptyScale;
    TweenerData_Alpha fade;
    fade.duration = 1;
    fade.from = 1;

    // Sets the flags only. Records are attached afterwards as plain pointers to the locals above,
    // which must outlive the steps.
    auto step = [](bool pos, bool scale, bool alpha) {
        AgileData d;
        d.usePos = pos;
        d.useScale = scale;
        d.useAlpha = alpha;
        return d;
    };
    AgileData noFlags = step(false, false, false);
    noFlags.posData = &movingPos;
    AgileData emptyScaleNoPos = step(false, true, false);
    emptyScaleNoPos.scaleData = &emptyScale;
    AgileData onlyEmpties = step(true, true, false);
    onlyEmpties.posData = &emptyPos;
    onlyEmpties.scaleData = &emptyScale;
    AgileData emptyPosLiveAlpha = step(true, false, true);
    emptyPosLiveAlpha.posData = &emptyPos;
    emptyPosLiveAlpha.alphaData = &fade;
    AgileData moving = step(true, false, false);
    moving.posData = &movingPos;

    // A live record without its flag does not make a step valid. An empty scale record alone does
    // not make it invalid, but one beside an empty position record in use does. A single live
    // channel, here the fade, is enough even when the position is empty.
    EXPECT_FALSE(noFlags.Valid());
    EXPECT_TRUE(emptyScaleNoPos.Valid());
    EXPECT_FALSE(onlyEmpties.Valid());
    EXPECT_TRUE(emptyPosLiveAlpha.Valid());
    EXPECT_TRUE(moving.Valid());

    // A hanging record is attached but does not play.
    TweenerData_Pos hanging = movingPos;
    hanging.hanging = true;
    moving.posData = &hanging;
    EXPECT_FALSE(moving.CanPlayPos());
}

TEST(AnimationDataTimes, LoopingChannelsCountOnlyTheirDelay) {
    TweenerData_Alpha loop;
    loop.type = TweenerData::Style::Loop;
    loop.dely = 0.2f;
    loop.duration = 1.0f;
    TweenerData_Scale once;
    once.duration = 0.5f;
    TweenerData_Pos pingPong;
    pingPong.type = TweenerData::Style::PingPong;
    pingPong.dely = 0.1f;
    pingPong.duration = 0.3f;

    AgileData d;
    d.useAlpha = d.useScale = true;
    d.alphaData = &loop;
    d.scaleData = &once;
    // With true, a looping channel adds only its delay: the larger of 0.2 and 0.5 is 0.5. With
    // false, the loop counts one full round, 0.2 + 1.0 = 1.2. GetMaxPlayTime leaves delays out and
    // GetMaxDelyTime takes nothing else.
    EXPECT_FLOAT_EQ(d.GetMaxTime(true), 0.5f);
    EXPECT_FLOAT_EQ(d.GetMaxTime(false), 1.2f);
    EXPECT_FLOAT_EQ(d.GetMaxPlayTime(), 1.0f);
    EXPECT_FLOAT_EQ(d.GetMaxDelyTime(), 0.2f);

    // A record attached to an unused channel does not count; PingPong counts one duration.
    d.posData = &pingPong;
    EXPECT_FLOAT_EQ(d.GetMaxTime(false), 1.2f);
    d.useAlpha = false;
    d.usePos = true;
    // The position now counts with 0.1 + 0.3 = 0.4, still below the scale's 0.5.
    EXPECT_FLOAT_EQ(d.GetMaxTime(true), 0.5f);
    // The step reads the record through its pointer at each call, so the edit shows at once: 0.1 +
    // 0.6 = 0.7.
    pingPong.duration = 0.6f;
    EXPECT_FLOAT_EQ(d.GetMaxTime(true), 0.7f);

    AgileData none;
    EXPECT_EQ(none.GetMaxTime(), 0.0f);
}

TEST(AgileComplexRecord, ReadsCarriersWithDefaults) {
    auto rec = platform::json::fromJson<AgileComplex>(
        R"({"name":"Burst","datas":[{"agileName":"Fly","group":2,"img":"coin","atlas":1,"depth":7,
                                     "size":{"x":64,"y":32}},{"agileName":"Spin"}]})");
    // The result is an optional, so the test has to stop here if parsing failed, before rec is
    // dereferenced.
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->name, "Burst");
    ASSERT_EQ(rec->datas.size(), 2u);
    EXPECT_EQ(rec->datas[0].atlas, AgileMode1Type::Image);
    EXPECT_EQ(rec->datas[0].depth, 7);
    EXPECT_EQ(rec->datas[0].size, platform::Vector2(64, 32));
    // The second carrier names only its agile; the missing atlas falls back to None and the
    // missing image to an empty string.
    EXPECT_EQ(rec->datas[1].atlas, AgileMode1Type::None);
    EXPECT_TRUE(rec->datas[1].img.empty());
}

// --- packaged content ---------------------------------------------------------------------

std::optional<std::string> ReadAssetFile(std::string_view name) {
    const std::filesystem::path path =
        std::filesystem::path(TOVANEST_SOURCE_DIR) / "assets" / "datas" / "gamedatas" / (std::string(name) + ".json");
    std::ifstream in(path);
    // A file that cannot be opened gives no value, which Build treats as an empty table, so a
    // wrong path shows up as failed lookups, not as an exception.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AgileDBContent, DefaultSchemaAndItsAgilesArePackaged) {
    AgileHost host;
    auto db = AgileDBRuntime::Build(ReadAssetFile);
    EXPECT_EQ(platform::Log::count(LogLevel::Error, ""), 0u);
    UIWindowSchema* schema = db->GetWindowSchema("20211130022507960UIStage");
    ASSERT_NE(schema, nullptr);
    // Holding pointers avoids copying the two names; a schema whose Show or Hide names an unknown
    // agile stops the test here.
    for (const std::string* name : {&schema->Show, &schema->Hide}) {
        const Agile* agile = db->GetAgile(*name);
        ASSERT_NE(agile, nullptr) << *name;
        ASSERT_FALSE(agile->datas.empty()) << *name;
        for (const AgileData& step : agile->datas) EXPECT_TRUE(step.Valid()) << *name << " " << step.name;
    }
    ASSERT_NE(db->FindScale("UIStage_ShowPop"), nullptr);
    EXPECT_EQ(db->FindScale("UIStage_ShowPop")->curve.keyCount(), 3u);  // a stored curve
    EXPECT_EQ(db->FindScale("UIStage_HidePop")->curve, platform::AnimationCurve::defaultEase());
    // Every step of every packaged agile has a record for each channel it uses.
    for (const Agile& agile : db->Agiles()) {
        for (const AgileData& s : agile.datas) {
            // Compared in both directions: a flag without a record fails, and so does a record
            // without a flag. Since records join by name alone, reusing a step name that has a row
            // in a channel this step does not use would break the check.
            EXPECT_EQ(s.usePos, s.posData != nullptr) << agile.Name << " " << s.name;
            EXPECT_EQ(s.useScale, s.scaleData != nullptr) << agile.Name << " " << s.name;
            EXPECT_EQ(s.useAlpha, s.alphaData != nullptr) << agile.Name << " " << s.name;
            EXPECT_EQ(s.useRotation, s.rotateData != nullptr) << agile.Name << " " << s.name;
            EXPECT_EQ(s.useColor, s.colorData != nullptr) << agile.Name << " " << s.name;
        }
    }
}

}  // namespace
}  // namespace tovanest
