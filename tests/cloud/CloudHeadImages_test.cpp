#include "cloud/CloudHeadImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/render/png.h"
#include "platform/testing/LoopbackServer.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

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
    int Served(const std::string& path) const {
        int n = 0;
        for (const auto& r : pictures.requests()) n += r.path == path ? 1 : 0;
        return n;
    }

    std::string png;
    std::atomic<bool> mended{false};
    platform::LoopbackServer pictures;
    CloudHeadImages heads;
};

TEST_F(CloudHeadImagesTest, OneDownloadPerAddressAndALoadedPictureAnswersAtOnceWithTheSameTexture) {
    const std::string face = pictures.baseUrl() + "/face.png";
    std::vector<CloudHeadImages::Texture> first, second, later;
    heads.DownLoadHead(face, [&](const CloudHeadImages::Texture& t) { first.push_back(t); });
    heads.DownLoadHead(face, [&](const CloudHeadImages::Texture& t) { second.push_back(t); });
    ASSERT_TRUE(PumpUntil([&] { return !first.empty(); }));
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
    EXPECT_FALSE(heads.Entries().contains(flaky)) << "a failure is not kept as downloading";

    mended = true;
    heads.DownLoadHead(flaky, keep);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    ASSERT_NE(answers.back(), nullptr);
    EXPECT_EQ(Served("/flaky.png"), 2);

    bool blank = false;
    heads.DownLoadHead("", [&](const CloudHeadImages::Texture& t) { blank = t == nullptr; });
    EXPECT_TRUE(blank) << "no address answers none at once";
}

TEST_F(CloudHeadImagesTest, SettingTheOwnPortraitTellsItsListener) {
    int told = 0;
    heads.OnDownloadHead = [&] { ++told; };
    auto img = std::make_shared<platform::Texture>(1, 1);
    heads.MyHeadImg(img);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(heads.MyHeadImg(), img);
}

}  // namespace
}  // namespace tovanest
