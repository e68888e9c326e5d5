// The game killed at every commit of its stored preferences on the road of a fresh install
// (level 1 won, home, the first room furnished, on to level 4), then started again on the same
// data folder and played on: nothing the player earned or spent is lost or booked twice.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The road of the app's road tests: group 0 (level 1 with its tutorial), a developer build.
constexpr int kRoadFrames = 9500;
// A restart plays a level (level 3, against the clock, takes near 3,800 frames) and the way home
// after it, with whatever the home then asks for.
constexpr int kRestartFrames = 5000;
// The road has about 70 commits (a value equal to the stored one is not written again), each kill
// point two runs: every commit is tried, a couple of minutes on a busy machine.
constexpr int kKillPoints = 80;
// The reference road reaches past any killed and restarted road: a kill comes within the first
// kRoadFrames frames and the restart plays kRestartFrames more.
constexpr int kReferenceFrames = kRoadFrames + kRestartFrames;
constexpr const char* kKillVariable = "TOVANEST_KILL_AFTER_COMMIT";

struct GameRun {
    bool killed = false;  // ended by SIGKILL
    int exitCode = -1;    // when it exited
    std::string log;      // stderr
};

// Runs the game on `data` for `frames` frames, with `kill` (if any) in its environment.
// A restart opens the player's `stage` as a person taps it on the home screen (the run's player
// goes on from the home only on its way back from a level).
GameRun RunGame(const fs::path& data, const fs::path& device, int frames, std::optional<int> kill, std::optional<int> stage = {}) {
    const fs::path err = data.string() + ".stderr";
    std::vector<std::string> args = {TOVANEST_APP_BINARY, "--headless", "--frames", std::to_string(frames), "--ab-group", "0",
                                     "--edition", "solvane", "--device", device.string(), "--data-dir", data.string()};
    if (stage) {
        args.emplace_back("--stage");
        args.push_back(std::to_string(*stage));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).starts_with(std::string(kKillVariable) + "=")) continue;
        env.emplace_back(*e);
    }
    if (kill) env.push_back(std::string(kKillVariable) + "=" + std::to_string(*kill));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GameRun run;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.log = "could not start the game";
        return run;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(err);
    std::stringstream all;
    all << in.rdbuf();
    run.log = all.str();
    return run;
}

using Stored = std::map<std::string, std::string>;

// Every stored preference as text.
Stored ReadStore(const fs::path& data) {
    Stored stored;
    sqlite3* handle = nullptr;
    const fs::path file = data / "prefs.sqlite";
    if (fs::exists(file) && sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* key = sqlite3_column_text(select, 0);
                const auto* value = sqlite3_column_text(select, 1);
                if (key) stored[reinterpret_cast<const char*>(key)] = value ? reinterpret_cast<const char*>(value) : "";
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(handle);
    return stored;
}

std::optional<int> Int(const Stored& stored, const std::string& key) {
    const auto it = stored.find(key);
    if (it == stored.end()) return std::nullopt;
    return std::atoi(it->second.c_str());
}

// The pieces built in each room record ("UserRoomData<index>"), in the stored order.
std::map<std::string, std::vector<int>> BuiltPieces(const Stored& stored) {
    static const std::regex piece("\"furnitureId\":(\\d+)");
    std::map<std::string, std::vector<int>> rooms;
    for (const auto& [key, value] : stored) {
        if (!key.starts_with("UserRoomData")) continue;
        std::vector<int>& built = rooms[key];
        for (std::sregex_iterator it(value.begin(), value.end(), piece), end; it != end; ++it) built.push_back(std::stoi((*it)[1]));
    }
    return rooms;
}

int PieceCount(const Stored& stored) {
    int count = 0;
    for (const auto& [room, built] : BuiltPieces(stored)) count += static_cast<int>(built.size());
    return count;
}

// How far a player got: the stage to play and the pieces standing.
using Progress = std::pair<int, int>;
Progress ProgressOf(const Stored& stored) { return {Int(stored, "AvailabeStage").value_or(1), PieceCount(stored)}; }

// What the player has earned: money held, money earned in total, coins earned in total.
struct Earned {
    int money = 0;
    int moneyEarned = 0;
    int coinsEarned = 0;
    bool operator==(const Earned&) const = default;
};
Earned EarnedOf(const Stored& stored) {
    return {Int(stored, "UserMoney").value_or(0), Int(stored, "TotalAddDiamond").value_or(0), Int(stored, "TotalAddCoin").value_or(0)};
}
std::string Text(const Earned& e) {
    return "money " + std::to_string(e.money) + ", money earned " + std::to_string(e.moneyEarned) + ", coins earned " +
           std::to_string(e.coinsEarned);
}

// What the uninterrupted road teaches: each piece's price, and what the player has earned at
// each point of progress (the stage to play, the pieces standing).
struct Reference {
    std::map<int, int> prices;  // piece id -> coins
    std::map<Progress, Earned> earned;
};

// The ledger of one stored state; empty when it holds, else what is broken. A state the kill left
// is a point of the uninterrupted road, so all it has earned is known; a restarted road may win
// its levels with other moves to spare, whose money differs, so there only the coins earned (a
// won stage's coin, a milestone's) are compared with the uninterrupted road.
std::vector<std::string> CheckLedger(const Stored& stored, const Reference& reference, bool onTheRoad) {
    std::vector<std::string> broken;
    const int stage = Int(stored, "AvailabeStage").value_or(1);
    // Each piece paid once: it stands once, and its coins are counted once.
    int spent = 0;
    for (const auto& [room, built] : BuiltPieces(stored)) {
        const std::set<int> unique(built.begin(), built.end());
        if (unique.size() != built.size()) broken.push_back(room + " holds a piece twice");
        for (int id : built) {
            const auto price = reference.prices.find(id);
            if (price == reference.prices.end()) broken.push_back(room + " holds piece " + std::to_string(id) + " of no known price");
            else spent += price->second;
        }
    }
    // Coins earned minus coins spent equals coins held.
    const int held = Int(stored, "UserCoin").value_or(0);
    const std::optional<int> earned = Int(stored, "TotalAddCoin");
    if (held != earned.value_or(0) - spent) {
        broken.push_back("coins held " + std::to_string(held) + " but earned " + std::to_string(earned.value_or(0)) + " and spent " +
                         std::to_string(spent));
    }
    // Each stage booked once, each room's reward paid once: what was earned is what the
    // uninterrupted road had earned at the same progress (a fresh install before its starting
    // coins and money were stored has earned nothing).
    if (earned || Int(stored, "UserMoney") || Int(stored, "TotalAddDiamond")) {
        const Progress progress{stage, PieceCount(stored)};
        const auto expected = reference.earned.find(progress);
        const std::string where = "at stage " + std::to_string(progress.first) + " with " + std::to_string(progress.second) + " pieces";
        const Earned now = EarnedOf(stored);
        if (expected == reference.earned.end()) {
            if (onTheRoad) broken.push_back("the uninterrupted road never stood " + where);
        } else if (onTheRoad ? now != expected->second : now.coinsEarned != expected->second.coinsEarned) {
            broken.push_back(Text(now) + " " + where + "; the uninterrupted road had " + Text(expected->second));
        }
    }
    // Nothing on this road is paid for with money.
    if (EarnedOf(stored).money != EarnedOf(stored).moneyEarned) broken.push_back("money held differs from money earned: " + Text(EarnedOf(stored)));
    return broken;
}

int CommitCount(const std::string& log) {
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) count += line.starts_with("Stored preferences: commit ") ? 1 : 0;
    return count;
}

// The commits made up to the first line of the log holding `marker` (0 when none does).
int CommitsBefore(const std::string& log, const std::string& marker) {
    int commits = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        commits += line.starts_with("Stored preferences: commit ") ? 1 : 0;
        if (line.find(marker) != std::string::npos) return commits;
    }
    return 0;
}

// Runs `work(i)` for i in [0, count) on a few threads.
template <class Work>
void InParallel(int count, Work&& work) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 6u);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) work(i);
        });
    }
    for (std::thread& thread : pool) thread.join();
}

class KillHarness : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-kill-harness-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_device = m_dir / "developer.json";
        std::ofstream(m_device) << R"({"isDevelopmentBuild": true})";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The uninterrupted road, and a clean stop at every frame where its progress changes.
    Reference LearnReference() {
        Reference reference;
        const fs::path road = m_dir / "reference";
        const GameRun run = RunGame(road, m_device, kReferenceFrames, std::nullopt);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        static const std::regex built("^\\[(\\d+)\\] Info: Headless: builds piece (\\d+) for (\\d+) coins");
        static const std::regex state("^\\[(\\d+)\\] Info: (Screen state|Headless): ");
        std::vector<int> stops;
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, built)) {
                const int id = std::stoi(m[2]);
                const int price = std::stoi(m[3]);
                const auto [it, added] = reference.prices.emplace(id, price);
                EXPECT_TRUE(added || it->second == price) << "piece " << id << " has two prices";
                stops.push_back(std::stoi(m[1]) + 1);
            } else if (std::regex_search(line, m, state)) {
                stops.push_back(std::stoi(m[1]) + 1);
            }
        }
        const Stored end = ReadStore(road);
        std::vector<Stored> states(stops.size());
        InParallel(static_cast<int>(stops.size()), [&](int i) {
            const fs::path data = m_dir / ("stop-" + std::to_string(i));
            RunGame(data, m_device, stops[static_cast<size_t>(i)], std::nullopt);
            states[static_cast<size_t>(i)] = ReadStore(data);
            fs::remove_all(data);
        });
        states.push_back(end);
        for (const Stored& stored : states) {
            if (!Int(stored, "UserMoney")) continue;
            const auto [it, added] = reference.earned.emplace(ProgressOf(stored), EarnedOf(stored));
            EXPECT_TRUE(added || it->second == EarnedOf(stored))
                << "the uninterrupted road earned both " << Text(it->second) << " and " << Text(EarnedOf(stored)) << " at stage "
                << it->first.first << " with " << it->first.second << " pieces";
        }
        return reference;
    }

    fs::path m_dir;
    fs::path m_device;
};

// Every commit of the road is a kill point. After the kill the stored state must hold its ledger,
// and again after the game is started on the same folder and has played the road once more.
TEST_F(KillHarness, AKillAtAnyCommitOfTheRoadLosesNothingAndPaysNothingTwice) {
    const Reference reference = LearnReference();
    ASSERT_FALSE(reference.prices.empty()) << "the road builds pieces";
    ASSERT_GE(reference.earned.size(), 3u) << "the road wins levels";

    const fs::path counted = m_dir / "counted";
    const GameRun count = RunGame(counted, m_device, kRoadFrames, 0);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    const std::vector<std::string> whole = CheckLedger(ReadStore(counted), reference, true);
    EXPECT_TRUE(whole.empty()) << "the uninterrupted road: " << whole.front();
    const int commits = CommitCount(count.log);
    ASSERT_GT(commits, 50) << count.log;

    struct Outcome {
        bool reached = false;
        bool wonAfterRestart = false;
        std::vector<std::string> broken;
    };
    const int stride = (commits + kKillPoints - 1) / kKillPoints;
    const int points = (commits + stride - 1) / stride;
    std::vector<Outcome> outcomes(static_cast<size_t>(points));
    InParallel(points, [&](int i) {
        const int n = 1 + i * stride;
        Outcome& outcome = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / ("kill-" + std::to_string(n));
        const GameRun killed = RunGame(data, m_device, kRoadFrames, n);
        outcome.reached = killed.killed;
        if (!outcome.reached) {
            outcome.broken.push_back("the run was not killed at commit " + std::to_string(n) + " (exit " + std::to_string(killed.exitCode) + ")");
        }
        for (const std::string& b : CheckLedger(ReadStore(data), reference, true)) outcome.broken.push_back("after the kill: " + b);
        const int stage = Int(ReadStore(data), "AvailabeStage").value_or(1);
        const GameRun again = RunGame(data, m_device, kRestartFrames, std::nullopt, stage);
        if (again.exitCode != 0) outcome.broken.push_back("the restart exited " + std::to_string(again.exitCode));
        const Stored restarted = ReadStore(data);
        outcome.wonAfterRestart = ProgressOf(restarted).first > stage;
        for (const std::string& b : CheckLedger(restarted, reference, false)) outcome.broken.push_back("after the restart: " + b);
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });

    int broken = 0;
    int won = 0;
    std::string report;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        won += outcomes[i].wonAfterRestart ? 1 : 0;
        if (outcomes[i].broken.empty()) continue;
        ++broken;
        report += "kill at commit " + std::to_string(1 + static_cast<int>(i) * stride) + ":\n";
        for (const std::string& b : outcomes[i].broken) report += "  " + b + "\n";
    }
    // A restart killed on a level's win screen meets the home's pop-ups over the next level, which
    // the run's player does not answer there: such a restart wins nothing, its ledger still holds.
    std::printf("Kill harness: %d kill points tried (every %d. of the %d commits of the %d-frame road), %d broke the ledger; %d "
                "restarts won a level\n",
                points, stride, commits, kRoadFrames, broken, won);
    // Now that only changes are stored, more of the road's commits fall on a win screen and the
    // home after it, so somewhat under half of the restarts reach a new win in their frames.
    EXPECT_GT(won, points / 3) << "the restarts play on to wins";
    EXPECT_EQ(broken, 0) << report;
}

// Develop mode on in a data folder the game has not started on yet (the game's own table).
void StoreDevelopMode(const fs::path& data) {
    if (fs::exists(data / "prefs.sqlite")) return;
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value); "
                           "INSERT INTO prefs VALUES('DevelopMode', 1, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
}

// A purchase bought through its window on a short developer road (the billing stand-in sells it
// and answers paid): the game is killed at every commit around the purchase, then started again
// with the store reporting the payment again (as a store does for a purchase it holds
// unconfirmed; a payment already delivered is then confirmed and delivers nothing). The purchase
// is delivered exactly once: its goods, its totals and its feature's state together, never the
// stored open order left behind.
struct PurchaseRoad {
    const char* name;
    const char* product;
    int frames;         // the road, on to some frames after the purchase
    int restartFrames;  // a restart stays on the home (the run's player goes on only on its way back from a level)
    std::optional<int> stage;
    const char* marker;           // the run's line of the tap that buys
    const char* remoteFlags;      // <data-dir>/remote_flags.json, or none
    const char* debugSwitches;    // <data-dir>/debug_switch.json, or none
    // What the feature stores once delivered, read from the stored state: whether it holds.
    bool (*delivered)(const Stored& stored);
    const char* deliveredText;
    bool subscription = false;  // once paid, the store reports the product owned at every start
    // What else must hold of the stored state, `justKilled` right after a kill (before a restart
    // could deliver a purchase the kill left open), `end` the uninterrupted road's last state: the
    // first broken thing, or empty.
    std::string (*alsoHolds)(const Stored& stored, bool justKilled, const Stored& end) = nullptr;
    bool developMode = false;  // the stored "DevelopMode" on from the first start
};

// The battle pass's stored record: whether the ticket is paid, and level 1's reward flow (0 none,
// 1 free, 2 paid, 3 both taken).
struct StoredPass {
    bool paid = false;
    int levelOneFlow = 0;
};
StoredPass PassOf(const Stored& stored) {
    StoredPass pass;
    const auto it = stored.find("UserBattlePassData");
    if (it == stored.end()) return pass;
    static const std::regex paid("\"paid\":true");
    static const std::regex flows("\"getRewards\":\\[(\\d+)");
    pass.paid = std::regex_search(it->second, paid);
    std::smatch m;
    if (std::regex_search(it->second, m, flows)) pass.levelOneFlow = std::stoi(m[1]);
    return pass;
}

// The endless chain's first step as stored ("EndlessRewards_Rewards"): the index of the step the
// chain now begins with in the purchase chain's first list (0 the free step, 1 the paid step after
// it, 2 the free step after that), or -1 when none is stored.
int EndlessFirstStep(const Stored& stored) {
    const auto it = stored.find("EndlessRewards_Rewards");
    static const std::regex first("^\\{\"target\":\\[\\{\"group\":1,\"index\":(\\d+)\\}");
    std::smatch m;
    return it != stored.end() && std::regex_search(it->second, m, first) ? std::stoi(m[1]) : -1;
}
constexpr int kEndlessFreeCoins = 100;  // the purchase chain's free first step

void PrintTo(const PurchaseRoad& road, std::ostream* os) { *os << road.name; }

const std::vector<PurchaseRoad>& PurchaseRoads() {
    static const std::vector<PurchaseRoad> roads = {
        // The piggy bank opens at stage 2 and can be bought after one win, by the remote flags.
        {"Piggy", "tovanest.piggy.1", 5600, 2500, std::nullopt, "Headless: buys the piggy bank",
         R"({"PiggyBankConfig": {"openLevel": 2, "buyPercent": 0.04, "maxReward": [1000, 2000, 6000], "needLevel": [20, 25, 40]}})",
         nullptr, [](const Stored& stored) { return Int(stored, "PiggyLevel").value_or(0) == 1; }, "piggy level 1"},
        // The VIP offer opens at stage 15: level 16 is opened directly and won by the auto-pass
        // switch, and the offer is bought on the way home.
        {"Vip", "tovanest.vip.week", 3700, 2500, 16, "Headless: buys the VIP subscription", nullptr, R"({"AutoPass":true})",
         [](const Stored& stored) { return Int(stored, "Subscription_tovanest.vip.week").value_or(0) == 1; }, "the subscription held",
         true},
        // The shop page opens its daily gift at stage 5: level 5 is opened directly and won by the
        // auto-pass switch; back home the player claims the gift and buys the smallest diamond pack
        // (double for a first purchase). Its booking removes the ads with the totals.
        {"Shop", "tovanest.gems.80", 4200, 2500, 5, "Headless: buys a diamond pack in the shop", nullptr, R"({"AutoPass":true})",
         [](const Stored& stored) {
             const auto last = stored.find("LastPurchaseItem");
             return Int(stored, "RemoveAD").value_or(0) == 1 && last != stored.end() && last->second == "tovanest.gems.80";
         },
         "the pack's booking"},
        // The beginner money gift opens at stage 6: level 7 is opened directly and won by the
        // auto-pass switch, and its first offer is bought from the pop-up on the way home.
        {"BeginnerMoneyGift", "tovanest.starter.1", 3000, 2500, 7, "Headless: buys the beginner money gift", nullptr,
         R"({"AutoPass":true})", [](const Stored& stored) { return Int(stored, "BeginnerMoneyGift_GiftIndex").value_or(-1) == 1; },
         "the next offer on sale"},
        // The battle pass opens at stage 30: level 30 is opened directly and won by the auto-pass
        // switch; back home the player claims the shop's daily gift, taps the pass's row on the
        // shop page and buys the ticket in its window. The ticket and level 1's paid reward are one
        // booking; a ticket delivered on a restart leaves that reward waiting in the pass's window.
        {"BattlePassTicket", "tovanest.battlepass.ticket", 4500, 2500, 30, "Headless: buys the battle-pass ticket", nullptr,
         R"({"AutoPass":true})", [](const Stored& stored) { return PassOf(stored).paid; }, "the pass paid", false,
         [](const Stored& stored, bool justKilled, const Stored&) -> std::string {
             const StoredPass pass = PassOf(stored);
             const bool paidRewardTaken = pass.levelOneFlow >= 2;
             if (paidRewardTaken && !pass.paid) return "level 1's paid reward taken on an unpaid pass";
             if (justKilled && pass.paid != paidRewardTaken) return "the ticket and level 1's paid reward booked apart";
             return {};
         }},
        // The endless chain's purchase chain (the developer setting OpenEndless 2, develop mode on):
        // level 2 is opened directly and won by the auto-pass switch; back home, once the first
        // room is furnished, the player opens the chain from its home button, takes its free first
        // step (100 coins) and buys the paid step after it (the smallest diamond pack's product).
        // The free step's coins and the chain's move are one booking, and so are the paid step's
        // goods and its move.
        {"EndlessChain", "tovanest.gems.80", 3000, 1200, 2, "Headless: buys the endless chain's paid step", nullptr,
         R"({"OpenEndless":2,"AutoPass":true})", [](const Stored& stored) { return EndlessFirstStep(stored) >= 2; },
         "the chain past its paid step", false,
         [](const Stored& stored, bool, const Stored& end) -> std::string {
             const int step = EndlessFirstStep(stored);
             // The uninterrupted road took the free step after its last piece and last of its
             // coins; a state before that piece earned less for it.
             if (step < 0 || PieceCount(stored) != PieceCount(end)) return {};
             const int before = Int(end, "TotalAddCoin").value_or(0) - kEndlessFreeCoins;
             const int coins = Int(stored, "TotalAddCoin").value_or(0);
             if (step >= 1 && coins != before + kEndlessFreeCoins) return "the free step taken with " + std::to_string(coins) + " coins earned";
             if (step == 0 && coins != before) return "the free step waits with " + std::to_string(coins) + " coins earned";
             return {};
         },
         true},
        // The timed gifts, which no flow opens in a normal run: back home from level 2 (opened
        // directly, won by the auto-pass switch) in develop mode, once the first room is furnished,
        // the player opens the developer panel with the Q key and presses its timed-gifts button, which opens the gift table's first package, the first-day gift; he buys its
        // first gift (sold by the product of its price). Its goods, its bought count and the end of
        // the first-day offer are one booking.
        {"TimedGift", "tovanest.gems.80", 3300, 1200, 2, "Headless: buys the first-day gift", nullptr,
         R"({"AutoPass":true,"PanelPresses":["ButtonVolatileGift"]})",
         [](const Stored& stored) { return Int(stored, "Buy_Times_FirstDayGift1").value_or(0) == 1; }, "the gift's bought count", false,
         [](const Stored& stored, bool, const Stored&) -> std::string {
             const bool bought = Int(stored, "Buy_Times_FirstDayGift1").value_or(0) > 0;
             if (bought != (Int(stored, "HasBuyFirstGiftBag").value_or(0) == 1)) return "the gift bought apart from the end of its offer";
             return {};
         },
         true},
    };
    return roads;
}

class PurchaseKillHarness : public KillHarness, public ::testing::WithParamInterface<PurchaseRoad> {
protected:
    // A data folder with the road's flags and the billing script; `paidBefore`: the store holds
    // the payment from the run before (and, for a subscription, the subscription itself).
    static void Prepare(const PurchaseRoad& road, const fs::path& data, bool paidBefore) {
        fs::create_directories(data);
        if (road.developMode) StoreDevelopMode(data);
        if (road.remoteFlags != nullptr) std::ofstream(data / "remote_flags.json") << road.remoteFlags;
        if (road.debugSwitches != nullptr) std::ofstream(data / "debug_switch.json") << road.debugSwitches;
        std::ofstream(data / "billing.json") << R"({"products": [{"id": ")" << road.product
                                              << R"(", "currency": "USD", "price": 1.99, "priceText": "$1.99"}], "init": "success", "answer": "paid")"
                                              << (paidBefore ? std::string(R"(, "paidWhileClosed": [")") + road.product + "\"]" : std::string())
                                              << (paidBefore && road.subscription ? std::string(R"(, "owned": [")") + road.product + "\"]" : std::string())
                                              << "}";
    }

    // What is broken in a stored state: the purchase half booked, booked twice, or its open order
    // left after its delivery; money held that was not earned.
    static std::vector<std::string> PurchaseLedger(const PurchaseRoad& road, const Stored& stored, bool settled, const Stored& end,
                                                   bool justKilled = false) {
        std::vector<std::string> broken;
        const int count = Int(stored, "PurchaseCount").value_or(0);
        const bool delivered = road.delivered(stored);
        if (count > 1) broken.push_back(std::string("the ") + road.name + " purchase was booked " + std::to_string(count) + " times");
        if ((count == 1) != delivered) {
            broken.push_back("purchases " + std::to_string(count) + " but " + (delivered ? "" : "not ") + road.deliveredText);
        }
        if (count == 1 && stored.contains("StoreIAP_PurchasingItem")) broken.push_back("the open order stayed after its delivery");
        if (settled && count != 1) broken.push_back("the purchase was never delivered");
        if (EarnedOf(stored).money != EarnedOf(stored).moneyEarned) broken.push_back("money held differs from money earned: " + Text(EarnedOf(stored)));
        if (road.alsoHolds != nullptr) {
            if (std::string also = road.alsoHolds(stored, justKilled, end); !also.empty()) broken.push_back(std::move(also));
        }
        return broken;
    }
};

TEST_P(PurchaseKillHarness, AKillAtAnyCommitOfAPurchaseDeliversItExactlyOnce) {
    const PurchaseRoad& road = GetParam();
    const fs::path counted = m_dir / (std::string(road.name) + "-counted");
    Prepare(road, counted, false);
    const GameRun count = RunGame(counted, m_device, road.frames, 0, road.stage);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    const Stored end = ReadStore(counted);
    const std::vector<std::string> whole = PurchaseLedger(road, end, true, end);
    EXPECT_TRUE(whole.empty()) << whole.front() << "\n" << count.log;
    // The commits from just before the purchase starts to a few after its delivery.
    const int commits = CommitCount(count.log);
    const int purchaseCommit = CommitsBefore(count.log, road.marker);
    ASSERT_GT(purchaseCommit, 0) << "the road buys\n" << count.log;
    const int first = std::max(1, purchaseCommit - 2);
    const int last = std::min(commits, purchaseCommit + 12);
    std::vector<std::vector<std::string>> outcomes(static_cast<size_t>(last - first + 1));
    std::atomic<int> delivered{0};  // restarts that delivered a purchase started before the kill
    InParallel(last - first + 1, [&](int i) {
        const int n = first + i;
        std::vector<std::string>& broken = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / (std::string(road.name) + "-kill-" + std::to_string(n));
        Prepare(road, data, false);
        const GameRun killed = RunGame(data, m_device, road.frames, n, road.stage);
        if (!killed.killed) broken.push_back("the run was not killed at commit " + std::to_string(n));
        const Stored after = ReadStore(data);
        for (const std::string& b : PurchaseLedger(road, after, false, end, true)) broken.push_back("after the kill: " + b);
        // The store took the payment once the purchase had started.
        const bool started = after.contains("StoreIAP_PurchasingItem") || Int(after, "PurchaseCount").value_or(0) > 0;
        const bool paidBefore = Int(after, "PurchaseCount").value_or(0) > 0;
        Prepare(road, data, started);
        const GameRun again = RunGame(data, m_device, road.restartFrames, std::nullopt);
        if (again.exitCode != 0) broken.push_back("the restart exited " + std::to_string(again.exitCode));
        // A purchase started before the kill is delivered on the home, one not started yet is not made.
        const Stored restarted = ReadStore(data);
        for (const std::string& b : PurchaseLedger(road, restarted, started, end)) broken.push_back("after the restart: " + b);
        if (started && !paidBefore && Int(restarted, "PurchaseCount").value_or(0) == 1) ++delivered;
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });
    std::string report;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].empty()) continue;
        report += "kill at commit " + std::to_string(first + static_cast<int>(i)) + ":\n";
        for (const std::string& b : outcomes[i]) report += "  " + b + "\n";
    }
    std::printf("%s kill harness: commits %d to %d of %d tried; %d restarts delivered a purchase the kill left open\n", road.name, first,
                last, commits, delivered.load());
    EXPECT_GT(delivered.load(), 0) << "some kill falls between the purchase's start and its delivery";
    EXPECT_TRUE(report.empty()) << report;
}

// The seven-day reward's first claim on a short developer road (level 21 opened and won by the
// auto-pass switch; the claim comes on the way home): the game is killed at every commit around the
// claim and started again on the same folder. The day's reward (100 coins) is paid exactly once,
// together with its claimed day, and a day whose gate was used keeps its claim.
TEST_F(KillHarness, AKillAtAnyCommitOfTheSevenDayClaimPaysItExactlyOnce) {
    constexpr int kFrames = 1800;
    constexpr int kRestart = 900;  // home and the claim, not yet the next level's win
    constexpr int kDayOneCoins = 100;
    constexpr const char* kMarker = "Headless: claims the seven-day reward of day 1";
    auto prepare = [](const fs::path& data) {
        fs::create_directories(data);
        std::ofstream(data / "debug_switch.json") << R"({"AutoPass":true})";
    };
    const fs::path counted = m_dir / "seven-day-counted";
    prepare(counted);
    const GameRun count = RunGame(counted, m_device, kFrames, 0, 21);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    const Stored end = ReadStore(counted);
    ASSERT_EQ(Int(end, "7DayRewardProgress").value_or(0), 1) << count.log;
    const int coinsAfter = Int(end, "TotalAddCoin").value_or(0);
    const int claimCommit = CommitsBefore(count.log, kMarker);
    ASSERT_GT(claimCommit, 0) << "the road claims\n" << count.log;
    // The claim is logged once the window has taken it, a few commits after it was stored.
    const int first = std::max(1, claimCommit - 12);
    const int last = std::min(CommitCount(count.log), claimCommit + 2);
    std::vector<std::vector<std::string>> outcomes(static_cast<size_t>(last - first + 1));
    std::atomic<int> claimedOnRestart{0};
    InParallel(last - first + 1, [&](int i) {
        const int n = first + i;
        std::vector<std::string>& broken = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / ("seven-day-kill-" + std::to_string(n));
        prepare(data);
        const GameRun killed = RunGame(data, m_device, kFrames, n, 21);
        if (!killed.killed) broken.push_back("the run was not killed at commit " + std::to_string(n));
        const Stored after = ReadStore(data);
        const int progress = Int(after, "7DayRewardProgress").value_or(0);
        const int coins = Int(after, "TotalAddCoin").value_or(0);
        const auto gate = after.find("EveryDayFlag");
        const bool gateUsed = gate != after.end() && gate->second.find("Refresh7DayReward") != std::string::npos;
        if (progress == 1 && coins != coinsAfter) broken.push_back("the day claimed with " + std::to_string(coins) + " coins earned");
        if (progress == 0 && coins > coinsAfter - kDayOneCoins) broken.push_back("the day's coins paid without its claim");
        if (progress == 0 && gateUsed && Int(after, "7DayRewardCanCollect").value_or(0) != 1) broken.push_back("the day's gate used, its claim lost");
        const GameRun again = RunGame(data, m_device, kRestart, std::nullopt);
        if (again.exitCode != 0) broken.push_back("the restart exited " + std::to_string(again.exitCode));
        const Stored restarted = ReadStore(data);
        const int progressAfter = Int(restarted, "7DayRewardProgress").value_or(0);
        const int coinsAfterRestart = Int(restarted, "TotalAddCoin").value_or(0);
        // The restart's home may meet another offer first, which its player leaves open (it goes
        // on only on its way back from a level): a claim it makes pays once, one it does not make
        // still waits.
        if (progressAfter < progress || progressAfter > 1) broken.push_back("after the restart the claimed days are " + std::to_string(progressAfter));
        if (coinsAfterRestart - coins != (progressAfter - progress) * kDayOneCoins) {
            broken.push_back("the restart earned " + std::to_string(coinsAfterRestart - coins) + " coins for " +
                             std::to_string(progressAfter - progress) + " claims");
        }
        if (progressAfter == 0 && Int(restarted, "7DayRewardCanCollect").value_or(0) != 1) broken.push_back("the restart lost the day's claim");
        if (progress == 0 && progressAfter == 1) ++claimedOnRestart;
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });
    std::string report;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].empty()) continue;
        report += "kill at commit " + std::to_string(first + static_cast<int>(i)) + ":\n";
        for (const std::string& b : outcomes[i]) report += "  " + b + "\n";
    }
    std::printf("Seven-day kill harness: commits %d to %d tried; %d restarts claimed the day\n", first, last, claimedOnRestart.load());
    EXPECT_GT(claimedOnRestart.load(), 0) << "some kill falls before the claim";
    EXPECT_TRUE(report.empty()) << report;
}

// A reward claimed without a purchase on a short developer road: the game is killed at every commit
// around the claim and started again on the same folder (a restart stays on the home: the run's
// player goes on only on its way back from a level). Every state pays the claim exactly when it
// holds it: the total it earned, less the reward when claimed, is the same in every state.
struct ClaimRoad {
    const char* name;
    int frames;
    int restartFrames;
    std::optional<int> stage;
    const char* marker;         // the run's line of the tap that claims
    const char* debugSwitches;  // <data-dir>/debug_switch.json
    const char* adsScript;      // <data-dir>/ads.json, or none
    bool developMode;           // the stored "DevelopMode" on from the first start
    bool (*claimed)(const Stored& stored);
    const char* total;  // the running total the reward adds to
    int reward;
};

void PrintTo(const ClaimRoad& road, std::ostream* os) { *os << road.name; }

const std::vector<ClaimRoad>& ClaimRoads() {
    static const std::vector<ClaimRoad> roads = {
        // The daily video reward pops on the home while its ad can show (from stage 10): level 10
        // is opened directly and won by the auto-pass switch; back home the player watches the ad the
        // window offers (the ad kit's stand-in fills and plays it through). Its 50 diamonds, its
        // day's mark and the ad count are one booking.
        {"DailyVideo", 1800, 1200, 10, "Headless: watches the daily video", R"({"AutoPass":true})",
         R"({"consent": "doesNotApply", "country": "DE", "fills": true, "playsThrough": true, "playSeconds": 2, "revenue": 0.02})", false,
         [](const Stored& stored) { return Int(stored, "GetDailyReward").value_or(0) == 1; }, "TotalAddDiamond", 50},
        // The level treasure, which no flow starts in a normal run: back home from level 2 (opened
        // directly, won by the auto-pass switch) in develop mode the player opens the developer
        // panel and presses its level-treasure button twice (each five more passed levels, and its
        // window, which he closes the first time); the second time its first step (ten levels) is
        // reached and he claims it: 200 coins with the claimed step, one booking.
        {"LevelTreasure", 2900, 1200, 2, "Headless: claims the level treasure",
         R"({"AutoPass":true,"PanelPresses":["ButtonLevelTreasure","ButtonLevelTreasure"]})", nullptr, true,
         [](const Stored& stored) { return Int(stored, "CollectedRewardLevel").value_or(0) >= 1; }, "TotalAddCoin", 200},
    };
    return roads;
}

class ClaimKillHarness : public KillHarness, public ::testing::WithParamInterface<ClaimRoad> {
protected:
    static void Prepare(const ClaimRoad& road, const fs::path& data) {
        fs::create_directories(data);
        if (road.developMode) StoreDevelopMode(data);
        std::ofstream(data / "debug_switch.json") << road.debugSwitches;
        if (road.adsScript != nullptr) std::ofstream(data / "ads.json") << road.adsScript;
    }
    // The total earned before the claim: the running total, less the reward when claimed.
    static int Before(const ClaimRoad& road, const Stored& stored) {
        return Int(stored, road.total).value_or(0) - (road.claimed(stored) ? road.reward : 0);
    }
};

TEST_P(ClaimKillHarness, AKillAtAnyCommitOfAClaimPaysItExactlyOnce) {
    const ClaimRoad& road = GetParam();
    const fs::path counted = m_dir / (std::string(road.name) + "-counted");
    Prepare(road, counted);
    const GameRun count = RunGame(counted, m_device, road.frames, 0, road.stage);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    ASSERT_TRUE(road.claimed(ReadStore(counted))) << "the road claims\n" << count.log;
    const int claimCommit = CommitsBefore(count.log, road.marker);
    ASSERT_GT(claimCommit, 0) << "the road taps its claim\n" << count.log;
    // The tap is logged when it is given; its booking follows.
    const int first = std::max(1, claimCommit - 2);
    const int last = std::min(CommitCount(count.log), claimCommit + 12);
    struct Outcome {
        std::vector<std::string> broken;
        std::optional<int> before;  // after the kill
        bool claimed = false;
    };
    std::vector<Outcome> outcomes(static_cast<size_t>(last - first + 1));
    InParallel(last - first + 1, [&](int i) {
        const int n = first + i;
        Outcome& outcome = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / (std::string(road.name) + "-kill-" + std::to_string(n));
        Prepare(road, data);
        const GameRun killed = RunGame(data, m_device, road.frames, n, road.stage);
        if (!killed.killed) outcome.broken.push_back("the run was not killed at commit " + std::to_string(n));
        const Stored after = ReadStore(data);
        outcome.claimed = road.claimed(after);
        if (Int(after, road.total)) outcome.before = Before(road, after);
        const GameRun again = RunGame(data, m_device, road.restartFrames, std::nullopt);
        if (again.exitCode != 0) outcome.broken.push_back("the restart exited " + std::to_string(again.exitCode));
        const Stored restarted = ReadStore(data);
        if (outcome.claimed && !road.claimed(restarted)) outcome.broken.push_back("the restart lost the claim");
        if (outcome.before && Before(road, restarted) != *outcome.before) {
            outcome.broken.push_back(std::string("the restart moved ") + road.total + " from " + std::to_string(*outcome.before + (outcome.claimed ? road.reward : 0)) +
                                     " to " + std::to_string(Int(restarted, road.total).value_or(0)));
        }
        if (EarnedOf(restarted).money != EarnedOf(restarted).moneyEarned) {
            outcome.broken.push_back("money held differs from money earned: " + Text(EarnedOf(restarted)));
        }
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });
    // Every kill state earned the same before the claim: the claim is paid with its mark, never
    // without it or twice.
    const int before = Before(road, ReadStore(counted));
    std::string report;
    int claimedStates = 0, unclaimedStates = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        Outcome& outcome = outcomes[i];
        if (outcome.before && *outcome.before != before) {
            outcome.broken.push_back(std::string(road.total) + " is " + std::to_string(*outcome.before + (outcome.claimed ? road.reward : 0)) +
                                     (outcome.claimed ? " with" : " without") + " the claim; the road earned " + std::to_string(before) +
                                     " before it");
        }
        (outcome.claimed ? claimedStates : unclaimedStates) += 1;
        if (outcome.broken.empty()) continue;
        report += "kill at commit " + std::to_string(first + static_cast<int>(i)) + ":\n";
        for (const std::string& b : outcome.broken) report += "  " + b + "\n";
    }
    std::printf("%s kill harness: commits %d to %d tried; %d states held the claim, %d not yet\n", road.name, first, last, claimedStates,
                unclaimedStates);
    EXPECT_GT(claimedStates, 0) << "some kill falls after the claim";
    EXPECT_GT(unclaimedStates, 0) << "some kill falls before the claim";
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimKillHarness, ::testing::ValuesIn(ClaimRoads()),
                         [](const ::testing::TestParamInfo<ClaimRoad>& info) { return std::string(info.param.name); });

// The collection event's experience from a won level on a short developer road (level 32, past
// the event's open level, opened and won twice by the auto-pass switch: the first visit home opens
// the event, the second win brings it the level's count; one of the event's two kinds is open
// every day): the game is killed at every commit of the road and started again on the same folder.
// The experience, the event levels it completes and their rewards are one booking with the win:
// the commit that stores the record's progress pays the win and the event level's reward with it,
// and a restart never books it again.
TEST_F(KillHarness, AKillAtAnyCommitBooksTheCollectionExperienceWithTheWinExactlyOnce) {
    constexpr int kFrames = 1800;
    constexpr int kRestart = 900;  // the home again; the restart's player plays no level from it
    constexpr int kStage = 32;
    auto prepare = [](const fs::path& data) {
        fs::create_directories(data);
        std::ofstream(data / "debug_switch.json") << R"({"AutoPass":true})";
    };
    // The record's level and experience as stored ("" without a record).
    auto progress = [](const Stored& stored) -> std::string {
        const auto found = stored.find("CollectElement_Data");
        if (found == stored.end()) return "";
        std::smatch level;
        std::smatch exp;
        if (!std::regex_search(found->second, level, std::regex(R"("currentLevel":([0-9]+))")) ||
            !std::regex_search(found->second, exp, std::regex(R"("currentExp":([0-9]+))"))) {
            return "unreadable";
        }
        return level[1].str() + "/" + exp[1].str();
    };
    const fs::path counted = m_dir / "collect-counted";
    prepare(counted);
    const GameRun count = RunGame(counted, m_device, kFrames, 0, kStage);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    const Stored end = ReadStore(counted);
    const std::string won = progress(end);
    ASSERT_EQ(Int(end, "AvailabeStage").value_or(0), kStage + 1) << count.log;
    ASSERT_NE(won, "") << "the event opened\n" << count.log;
    ASSERT_NE(won, "0/0") << "the win brought experience\n" << count.log;
    struct KillState {
        int stage = 0;
        std::string record;
        int coins = 0;
    };
    const int commits = CommitCount(count.log);
    std::vector<std::vector<std::string>> outcomes(static_cast<size_t>(commits));
    std::vector<KillState> states(static_cast<size_t>(commits));
    std::atomic<int> beforeTheWin{0};
    InParallel(commits, [&](int i) {
        const int n = i + 1;
        std::vector<std::string>& broken = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / ("collect-kill-" + std::to_string(n));
        prepare(data);
        const GameRun killed = RunGame(data, m_device, kFrames, n, kStage);
        if (!killed.killed) broken.push_back("the run was not killed at commit " + std::to_string(n));
        const Stored after = ReadStore(data);
        const std::string now = progress(after);
        if (now != "" && now != "0/0" && now != won) broken.push_back("after the kill: the record at " + now + "; the road ends at " + won);
        if (EarnedOf(after).money != EarnedOf(after).moneyEarned) broken.push_back("after the kill: " + Text(EarnedOf(after)));
        states[static_cast<size_t>(i)] = {Int(after, "AvailabeStage").value_or(0), now, EarnedOf(after).coinsEarned};
        if (now != won) ++beforeTheWin;
        const GameRun again = RunGame(data, m_device, kRestart, std::nullopt);
        if (again.exitCode != 0) broken.push_back("the restart exited " + std::to_string(again.exitCode));
        const Stored restarted = ReadStore(data);
        // The restart plays no level: the record stays as the kill left it (the home may open it).
        const std::string later = progress(restarted);
        if (later != now && !(now == "" && later == "0/0")) broken.push_back("after the restart: the record at " + later + ", not " + now);
        if (EarnedOf(restarted).money != EarnedOf(restarted).moneyEarned) broken.push_back("after the restart: " + Text(EarnedOf(restarted)));
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });
    // The commit that books the event's experience is the second win's: it pays what the first
    // win paid (the same level, won the same way) and the first event level's 100 coins with it.
    auto firstWhere = [&](auto&& holds) {
        for (size_t n = 1; n < states.size(); ++n)
            if (holds(states[n]) && !holds(states[n - 1])) return n;
        return size_t{0};
    };
    const size_t firstWin = firstWhere([&](const KillState& k) { return k.stage == kStage + 1; });
    const size_t booking = firstWhere([&](const KillState& k) { return k.record == won; });
    ASSERT_GT(firstWin, 0u);
    ASSERT_GT(booking, firstWin);
    const int winCoins = states[firstWin].coins - states[firstWin - 1].coins;
    EXPECT_EQ(states[booking].coins - states[booking - 1].coins, winCoins + 100)
        << "the commit of the record at " << won << " (commit " << booking + 1 << ") also pays the win's " << winCoins
        << " coins and the event level's 100";
    std::string report;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].empty()) continue;
        report += "kill at commit " + std::to_string(i + 1) + ":\n";
        for (const std::string& b : outcomes[i]) report += "  " + b + "\n";
    }
    std::printf("Collection kill harness: %d commits tried; %d kills fell before the win\n", commits, beforeTheWin.load());
    EXPECT_GT(beforeTheWin.load(), 0);
    EXPECT_LT(beforeTheWin.load(), commits) << "some kill falls after the win";
    EXPECT_TRUE(report.empty()) << report;
}

// The champion league's first chest on a developer road: level 33, the campaign's last, opened and
// won by the auto-pass switch, then league stages until the round's third win earns the first
// tier; back home the league window opens and the finger taps the earned chest. The game is killed
// at every commit around the claim and started again on the same folder: the chest's 50 diamonds
// are paid exactly when the tier is stored as taken, and a restart pays nothing more.
TEST_F(KillHarness, AKillAtAnyCommitOfTheLeaguesChestClaimPaysItExactlyOnce) {
    constexpr int kFrames = 6000;
    constexpr int kRestart = 900;
    constexpr int kChestDiamonds = 50;
    constexpr const char* kMarker = "Headless: claims the champion league's tier 1";
    auto prepare = [](const fs::path& data) {
        fs::create_directories(data);
        std::ofstream(data / "debug_switch.json") << R"({"AutoPass":true})";
    };
    // The first tier's state: 1 earned, 2 taken (0 before the third win).
    auto tier = [](const Stored& stored) {
        const auto it = stored.find("champion_personal_rewards");
        return it == stored.end() ? 0 : std::atoi(it->second.c_str());
    };
    const fs::path counted = m_dir / "league-counted";
    prepare(counted);
    const GameRun count = RunGame(counted, m_device, kFrames, 0, 33);
    ASSERT_EQ(count.exitCode, 0) << count.log;
    const Stored end = ReadStore(counted);
    ASSERT_EQ(tier(end), 2) << count.log;
    const int moneyAfter = Int(end, "UserMoney").value_or(0);
    const int claimCommit = CommitsBefore(count.log, kMarker);
    ASSERT_GT(claimCommit, 0) << "the road claims\n" << count.log;
    // The claim is logged once the tier reads taken, a commit or two after it was stored.
    const int first = std::max(1, claimCommit - 6);
    const int last = std::min(CommitCount(count.log), claimCommit + 2);
    std::vector<std::vector<std::string>> outcomes(static_cast<size_t>(last - first + 1));
    std::atomic<int> beforeTheClaim{0};
    InParallel(last - first + 1, [&](int i) {
        const int n = first + i;
        std::vector<std::string>& broken = outcomes[static_cast<size_t>(i)];
        const fs::path data = m_dir / ("league-kill-" + std::to_string(n));
        prepare(data);
        const GameRun killed = RunGame(data, m_device, kFrames, n, 33);
        if (!killed.killed) broken.push_back("the run was not killed at commit " + std::to_string(n));
        const Stored after = ReadStore(data);
        const int state = tier(after);
        const int money = Int(after, "UserMoney").value_or(0);
        if (state == 2 && money != moneyAfter) broken.push_back("the chest taken with " + std::to_string(money) + " diamonds");
        if (state == 1 && money != moneyAfter - kChestDiamonds) broken.push_back("the chest waits with " + std::to_string(money) + " diamonds");
        if (state != 1 && state != 2) broken.push_back("the first tier reads " + std::to_string(state));
        if (state == 1) ++beforeTheClaim;
        const GameRun again = RunGame(data, m_device, kRestart, std::nullopt);
        if (again.exitCode != 0) broken.push_back("the restart exited " + std::to_string(again.exitCode));
        const Stored restarted = ReadStore(data);
        const int stateAfter = tier(restarted);
        const int moneyRestarted = Int(restarted, "UserMoney").value_or(0);
        const int claims = (stateAfter == 2 ? 1 : 0) - (state == 2 ? 1 : 0);
        if (claims < 0) broken.push_back("the restart gave the chest back");
        if (moneyRestarted - money != claims * kChestDiamonds) {
            broken.push_back("the restart earned " + std::to_string(moneyRestarted - money) + " diamonds for " + std::to_string(claims) + " claims");
        }
        fs::remove_all(data);
        fs::remove(data.string() + ".stderr");
    });
    std::string report;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].empty()) continue;
        report += "kill at commit " + std::to_string(first + static_cast<int>(i)) + ":\n";
        for (const std::string& b : outcomes[i]) report += "  " + b + "\n";
    }
    std::printf("League chest kill harness: commits %d to %d tried; %d kills fell before the claim\n", first, last, beforeTheClaim.load());
    EXPECT_GT(beforeTheClaim.load(), 0) << "some kill falls before the claim";
    EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Roads, PurchaseKillHarness, ::testing::ValuesIn(PurchaseRoads()),
                         [](const ::testing::TestParamInfo<PurchaseRoad>& info) { return std::string(info.param.name); });

}  // namespace
