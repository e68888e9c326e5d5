/*
 * Checks how CloudHeadImages fetches and keeps portraits by address, and how it publishes the
 * player's own. A download answers through a callback, either within the call from a kept texture
 * or some frames later, so the tests pump frames before they look. Publishing needs a record, an
 * uploaded body and a published address; only when all three succeed does the address reach the
 * preferences, the current user and an upload request. The tests for it therefore need a login
 * manager and a known file server before they begin.
 */
#include "cloud/CloudHeadImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "framework/data/DB.h"
#include "platform/render/png.h"
#include "platform/testing/LoopbackServer.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using testing::BackendEndpoint;

// Portraits served by a picture server beside the backend: "/face.png" is a 2 x 1 picture,
// "/flaky.png" fails until it is mended.
class CloudHeadImagesTest : public testing::CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        Use(cloud_backend::BackendKind::Kii);
        platform::Image picture;
        picture.width = 2;
        picture.height = 1;
        // Four bytes for each pixel, so 2 x 1 pixels take eight values: one red and one blue, both
        // opaque.
        picture.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        png = platform::encodePng(picture);
        pictures.route("GET", "/face.png", [this](const platform::LoopbackRequest&) { return Png(); });
        pictures.route("GET", "/flaky.png", [this](const platform::LoopbackRequest&) {
            if (mended) return Png();
            platform::LoopbackResponse r;
            r.status = 500;
            return r;
        });
    }
    platform::LoopbackResponse Png() {
        platform::LoopbackResponse r;
        r.body = png;
        r.contentType = "image/png";
        return r;
    }
    // Counts the requests that reached the picture server for one path, failed answers included. A
    // portrait answered from memory adds nothing here, which is how the tests tell a kept texture
    // from a new download.
    int Served(const std::string& path) const {
        int n = 0;
        for (const auto& r : pictures.requests()) n += r.path == path ? 1 : 0;
        return n;
    }

    std::string png;
    // Read by the route handler and changed by the test body; atomic, so the two may run on
    // different threads.
    std::atomic<bool> mended{false};
    // Declared after png and mended, which its routes read through this. Members are destroyed in
    // reverse order, so the server goes before the data its handlers use.
    platform::LoopbackServer pictures;
    CloudHeadImages heads;
};

TEST_F(CloudHeadImagesTest, OneDownloadPerAddressAndALoadedPictureAnswersAtOnceWithTheSameTexture) {
    const std::string face = pictures.baseUrl() + "/face.png";
    std::vector<CloudHeadImages::Texture> first, second, later;
    heads.DownLoadHead(face, [&](const CloudHeadImages::Texture& t) { first.push_back(t); });
    heads.DownLoadHead(face, [&](const CloudHeadImages::Texture& t) { second.push_back(t); });
    ASSERT_TRUE(PumpUntil([&] { return !first.empty(); }));
    // Three more frames give a second request or a late second callback time to appear before the
    // counts are checked.
    Step(3);
    EXPECT_EQ(Served("/face.png"), 1);
    ASSERT_NE(first.front(), nullptr);
    EXPECT_EQ(first.front()->width(), 2);
    EXPECT_TRUE(second.empty()) << "the call made while the download ran is ignored";

    heads.DownLoadHead(face, [&](const CloudHeadImages::Texture& t) { later.push_back(t); });
    ASSERT_EQ(later.size(), 1u) << "answered in the call itself";
    EXPECT_EQ(later.front(), first.front());
    EXPECT_EQ(Served("/face.png"), 1);
}

TEST_F(CloudHeadImagesTest, AFailedDownloadAnswersNoneAndTheNextCallDownloadsAgain) {
    const std::string flaky = pictures.baseUrl() + "/flaky.png";
    std::vector<CloudHeadImages::Texture> answers;
    auto keep = [&](const CloudHeadImages::Texture& t) { answers.push_back(t); };
    heads.DownLoadHead(flaky, keep);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), nullptr);
    // If the entry stayed, the next call would count as one made during a running download and be
    // ignored, so the portrait could not be fetched again.
    EXPECT_FALSE(heads.Entries().contains(flaky)) << "a failure is not kept as downloading";

    mended = true;
    heads.DownLoadHead(flaky, keep);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    ASSERT_NE(answers.back(), nullptr);
    EXPECT_EQ(Served("/flaky.png"), 2);

    bool blank = false;
    // blank is set inside the call, with no frame pumped in between, so an empty address must be
    // answered before DownLoadHead returns.
    heads.DownLoadHead("", [&](const CloudHeadImages::Texture& t) { blank = t == nullptr; });
    EXPECT_TRUE(blank) << "no address answers none at once";
}

TEST_F(CloudHeadImagesTest, SettingTheOwnPortraitTellsItsListener) {
    int told = 0;
    heads.OnDownloadHead = [&] { ++told; };
    auto img = std::make_shared<platform::Texture>(1, 1);
    // With an argument MyHeadImg stores the texture and tells OnDownloadHead within the call;
    // without one it returns what is stored.
    heads.MyHeadImg(img);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(heads.MyHeadImg(), img);
}

// Publishing the player's portrait to the file server of a Kii backend, with a cloud user to
// carry its address and a portrait address from the social platform stored before.
class CloudHeadUploadTest : public testing::CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Use(cloud_backend::BackendKind::Kii);
        login = std::make_unique<CloudLoginManager>();
        // Both addresses are in place before each test, so a test can tell an address that was
        // replaced or removed from one left alone.
        DB::SetString("HeadUrl", "https://old.example/head.png");
        DB::SetString("SocialHeadUrl", "https://social.example/me.png");
        CloudFileBucket::LoadFileServerInfo();
        // The data of the file server arrive frames after LoadFileServerInfo is called. Set-up
        // waits for them, because a test would otherwise publish while no file server is known.
        ASSERT_TRUE(PumpUntil([&] { return CloudFileBucket::m_fileServer != nullptr; }));
    }
    void TearDown() override {
        login.reset();
        QuilloraPlugin::Reset();
        CloudTest::TearDown();
    }
    // Publishes and waits for the callback; the number of times it ran.
    int Publish(const std::string& bytes) {
        int answered = 0;
        heads.UploadHeadImage(bytes, [&] { ++answered; });
        PumpUntil([&] { return answered > 0; });
        // Runs on for three frames after the first answer, so a callback that ran twice would be
        // counted and fail the comparison with 1.
        Step(3);
        return answered;
    }
    // This is the login manager's own count of upload requests, read through
    // CloudLoginManagerCalls. It is not the number of saves that have arrived at the backend.
    int Uploads() { return CloudLoginManagerCalls::Of(login.get()).UploadRequestCount; }

    CloudHeadImages heads;
    std::unique_ptr<CloudLoginManager> login;
};

TEST_F(CloudHeadUploadTest, APublishedPortraitBecomesThePlayersHeadUrlAndIsUploaded) {
    platform::Image face;
    face.width = 1;
    face.height = 1;
    face.rgba = {0, 255, 0, 255};
    const std::string picture = platform::encodePng(face);
    ASSERT_EQ(Publish(picture), 1);

    const auto records = m_backend.fileRecords("HeadBucket");
    ASSERT_EQ(records.size(), 1u) << "one record on the file server";
    const auto published = Requests(BackendEndpoint::PublishBody);
    ASSERT_EQ(published.size(), 1u);
    const std::string url = DB::GetString("HeadUrl");
    EXPECT_NE(url, "https://old.example/head.png");
    EXPECT_FALSE(url.empty());
    EXPECT_EQ(login->CurrentUser->HeadUrl(), url);
    EXPECT_FALSE(DB::HasKey("SocialHeadUrl"));
    EXPECT_EQ(Uploads(), 1) << "the address goes up with the next save";
    EXPECT_TRUE(LogHas("save img success!"));
    EXPECT_TRUE(LogHas(" publish head url success! " + url));

    // The address answers the picture itself.
    CloudHeadImages::Texture shown;
    // A failed download also hands over a null texture, so a flag of its own is needed to know
    // that the callback has run.
    bool answered = false;
    heads.DownLoadHead(url, [&](const CloudHeadImages::Texture& t) {
        answered = true;
        shown = t;
    });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 1);
}

TEST_F(CloudHeadUploadTest, AFailedStepIsLoggedAnswersOnceAndLeavesThePortraitAsItWas) {
    struct Case {
        BackendEndpoint endpoint;
        cloud_backend::BackendFault fault;
        const char* error;
    };
    // Each case breaks one step: the record is refused, then the body, and last the publishing is
    // answered with 200 but with nothing except expiresAt, so there is no address to use. In all
    // three the callback runs once, and the stored addresses, the user and the upload count stay
    // as they were.
    for (const Case& c : {Case{BackendEndpoint::CreateRecord, Answering(500), " save head obj error!"},
                          {BackendEndpoint::UploadBody, Answering(500), " upload head error!"},
                          {BackendEndpoint::PublishBody, Answering(200, R"({"expiresAt":1})"),
                           " publish head url error!"}}) {
        SCOPED_TRACE(c.error);
        // Without this the fault on an earlier step would still be set and would stop the
        // publishing before it reached the step under test.
        m_backend.clearFaults();
        platform::Log::clear();
        m_backend.fault(cloud_backend::BackendKind::Kii, c.endpoint, c.fault);
        EXPECT_EQ(Publish("picture"), 1);
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.error));
        EXPECT_EQ(DB::GetString("HeadUrl"), "https://old.example/head.png");
        EXPECT_EQ(DB::GetString("SocialHeadUrl"), "https://social.example/me.png");
        EXPECT_TRUE(login->CurrentUser->HeadUrl().empty());
        EXPECT_EQ(Uploads(), 0);
    }
}

}  // namespace
}  // namespace tovanest
