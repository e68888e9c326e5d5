// Requests on the scripted transport through the test host: building, sending, decoding,
// the bundle hook and misuse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/render/png.h"
#include "platform/testing/TestHost.h"
#include "platform/web/BundleRequestHandler.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "platform/web/WebService.h"

using namespace platform;

namespace {

// Rules, requests and cache keys below are all built on this prefix. The host need not resolve,
// because answers come from the scripted transport.
const std::string kBase = "http://cdn.test/";

// One opaque red pixel and one blue pixel at alpha 128. A decoder that dropped or premultiplied
// alpha would change the second pixel's bytes, so comparing all eight catches it.
std::string tinyPng() {
    Image image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    return encodePng(image);
}

TEST(WebRequest, HeadersKeepInsertionOrderAndReplaceInPlace) {
    TestHost host;
    auto request = Web::get(kBase + "a");
    request->setHeader("X-One", "1");
    request->setHeader("Content-Type", "text/plain");
    request->setHeader("X-Two", "2");
    // The new value goes into the slot the header already had and the first spelling,
    // "Content-Type", is kept: five accepted calls leave four entries.
    request->setHeader("content-type", "application/json");  // same name, other case
    // An empty value is stored as a header of its own and does not remove the name. An empty name,
    // below, is refused.
    request->setHeader("X-Empty", "");
    EXPECT_EQ(request->headers(), (HeaderList{{"X-One", "1"},
                                              {"Content-Type", "application/json"},
                                              {"X-Two", "2"},
                                              {"X-Empty", ""}}));
    EXPECT_EQ(request->requestHeader("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(request->requestHeader("missing"), std::nullopt);
    // CR LF ends a header line in HTTP/1.1, so this value would come out as two headers. It is
    // refused when set, not when sent.
    EXPECT_THROW(request->setHeader("X-Bad", "a\r\nInjected: yes"), std::invalid_argument);
    EXPECT_THROW(request->setHeader("", "v"), std::invalid_argument);

    // The rule must be in place before send(), since a request that matches no rule ends as a
    // connection error.
    Web::scripted().on("GET", kBase + "a", ScriptedAnswer::respond(200));
    request->send();
    ASSERT_EQ(Web::scripted().requests().size(), 1u);
    // The transport saw the same list in the same order, so the two refused headers left nothing
    // behind.
    EXPECT_EQ(Web::scripted().requests()[0].headers, request->headers());
}

TEST(WebRequest, MisuseThrows) {
    TestHost host;
    // Repeat means the rule could answer a second send too, so the refusal below cannot come from
    // a used-up rule.
    Web::scripted().on("GET", kBase + "*", ScriptedAnswer::respond(200), RuleUse::Repeat);
    auto request = Web::get(kBase + "a");
    request->send();
    EXPECT_THROW(request->send(), std::logic_error);
    // Headers are frozen once the request is sent. This is a logic_error, a call at the wrong
    // time, where bad header text gives invalid_argument.
    EXPECT_THROW(request->setHeader("X", "1"), std::logic_error);
    EXPECT_EQ(Web::scripted().requests().size(), 1u);

    // A request not owned by a shared_ptr cannot be sent.
    WebRequest loose(WebRequestKind::Text, "GET", kBase + "b");
    // std::bad_weak_ptr does not derive from std::logic_error, so a bare failure of
    // shared_from_this() would not satisfy this check.
    EXPECT_THROW(loose.send(), std::logic_error);
}

TEST(WebRequest, ScriptedLatencyAndFailures) {
    TestHost host;
    auto& t = Web::scripted();
    // The last argument is the latency in frames: sent in frame N, the request is done in frame N
    // + 3.
    t.on("GET", kBase + "three", ScriptedAnswer::respond(200, "x", {}, 3));
    t.on("GET", kBase + "down", ScriptedAnswer::connectionError("Cannot resolve destination host", 2));
    t.on("GET", kBase + "never", ScriptedAnswer::never());

    host.step();
    // The done frames expected below are counted from this one, in which all four requests are
    // sent.
    const int64_t sent = host.runtime().frameCount();
    auto three = Web::get(kBase + "three")->send();
    auto down = Web::get(kBase + "down")->send();
    auto never = Web::get(kBase + "never")->send();
    // With no rule the warning is logged during send(), but the failure itself arrives one frame
    // later, so a caller still has time to attach a completion callback.
    auto unmatched = Web::get(kBase + "nobody")->send();
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "No scripted answer for"));

    // Three frames cover the slowest finite answer. The faster ones keep the frame they really
    // finished in.
    host.step(3);
    EXPECT_EQ(three->doneFrame(), sent + 3);
    EXPECT_EQ(three->text(), "x");
    EXPECT_EQ(down->doneFrame(), sent + 2);
    EXPECT_EQ(down->result(), WebResult::ConnectionError);
    // -1 means that no HTTP status was received, which tells this apart from a ProtocolError such
    // as a 404.
    EXPECT_EQ(down->responseCode(), -1);
    EXPECT_EQ(down->error(), "Cannot resolve destination host");
    EXPECT_EQ(unmatched->doneFrame(), sent + 1);
    EXPECT_EQ(unmatched->result(), WebResult::ConnectionError);
    EXPECT_EQ(unmatched->error(), "No scripted answer for " + kBase + "nobody");

    host.step(100);
    EXPECT_FALSE(never->isDone());
    EXPECT_EQ(never->result(), WebResult::InProgress);
    EXPECT_FLOAT_EQ(never->downloadProgress(), 0.0f);
    // The other three requests have finished, so this one alone is still running. Disposing it
    // must take it out of the service for the count to reach 0.
    never->dispose();
    EXPECT_EQ(host.runtime().service<WebService>().runningCount(), 0u);
}

TEST(WebRequest, ARequestSentFromACompletionWaitsForALaterFrame) {
    TestHost host;
    Web::scripted().on("GET", kBase + "*", ScriptedAnswer::respond(200), RuleUse::Repeat);
    std::shared_ptr<WebRequest> second;
    auto first = Web::get(kBase + "1")->send();
    // The callback runs while the step is completing requests. If that same pass also took in
    // newly sent ones, the second would finish in the first's frame, and a chain of requests could
    // run on within one step.
    first->onCompleted([&](AsyncOperation&) { second = Web::get(kBase + "2")->send(); });
    host.step();
    ASSERT_TRUE(first->isDone());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());
    host.step();
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(second->doneFrame(), first->doneFrame() + 1);
}

TEST(WebRequest, ImagesDecodeOrFail) {
    TestHost host;
    auto& t = Web::scripted();
    t.on("GET", kBase + "ok.png", ScriptedAnswer::respond(200, tinyPng()));
    // The transfer succeeds and decoding fails, so the result is DataProcessingError while the
    // response code stays 200.
    t.on("GET", kBase + "text.png", ScriptedAnswer::respond(200, "<html>not a picture</html>"));
    t.on("GET", kBase + "gone.png", ScriptedAnswer::respond(404, "missing"));
    auto ok = Web::getImage(kBase + "ok.png")->send();
    auto text = Web::getImage(kBase + "text.png")->send();
    auto gone = Web::getImage(kBase + "gone.png")->send();
    host.step();

    EXPECT_EQ(ok->result(), WebResult::Success);
    ASSERT_NE(ok->image(), nullptr);
    EXPECT_EQ(ok->image()->width, 2);
    EXPECT_EQ(ok->image()->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    EXPECT_EQ(text->result(), WebResult::DataProcessingError);
    EXPECT_EQ(text->error(), "Failed to decode image");
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->image(), nullptr);

    EXPECT_EQ(gone->result(), WebResult::ProtocolError);
    // The script gives just the number 404 and a body, so the reason phrase is derived from the
    // status code.
    EXPECT_EQ(gone->error(), "HTTP/1.1 404 Not Found");
    // The body of an error answer stays readable as text, though no image is made from it.
    EXPECT_EQ(gone->text(), "missing");
    EXPECT_EQ(gone->image(), nullptr);
}

// A stand-in for the bundles library: bundles are plain objects, "BNDL" bytes are valid.
class FakeBundleHandler : public BundleRequestHandler {
public:
    // The lookup key is url#hash. The log writes "-" for a missing hash, so a question asked
    // without a version would show up as "url#-".
    std::optional<std::string> cachedFile(const BundleRequestInfo& request) override {
        asked.push_back(request.url + "#" + request.hash.value_or("-"));
        auto it = cache.find(request.url + "#" + request.hash.value_or(""));
        if (it == cache.end()) return std::nullopt;
        return it->second;
    }
    // Logs the bytes with their source before judging them, so the tests can count refused decodes
    // too. Network bytes are stored when the request has a hash; bytes from the cache are not
    // stored again.
    BundleDecodeResult decode(const BundleRequestInfo& request, std::string_view bytes, bool fromCache) override {
        decoded.push_back(std::string(bytes) + (fromCache ? " (cache)" : " (net)"));
        if (!fromCache && request.hash) cache[request.url + "#" + *request.hash] = std::string(bytes);
        if (!bytes.starts_with("BNDL")) return {nullptr, "Not a valid bundle"};
        // The text after the four-byte prefix becomes the object's name: "BNDLui" gives an object
        // named "ui".
        objects.push_back(std::make_unique<Object>(std::string(bytes.substr(4))));
        return {Ref<Object>(objects.back().get()), {}};
    }

    std::map<std::string, std::string> cache;
    std::vector<std::string> asked;
    std::vector<std::string> decoded;
    // Owns the decoded objects, while results carry just a Ref. Holding them by unique_ptr keeps
    // their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<Object>> objects;
};

TEST(WebRequest, BundlesGoThroughTheInstalledHandler) {
    TestHost host;
    FakeBundleHandler handler;
    // The service gets a plain pointer to a local that is destroyed before the host, so the test
    // takes it out again at its end.
    host.runtime().service<WebService>().setBundleRequestHandler(&handler);
    auto& t = Web::scripted();
    t.on("GET", kBase + "ui", ScriptedAnswer::respond(200, "BNDLui"));
    t.on("GET", kBase + "junk", ScriptedAnswer::respond(200, "<html>"));
    t.on("GET", kBase + "absent", ScriptedAnswer::respond(404, "nope"));
    t.on("GET", kBase + "fresh", ScriptedAnswer::respond(200, "BNDLfresh"), RuleUse::Repeat);

    // First download: stored under the hash, decoded.
    auto first = Web::getBundle(kBase + "ui", "h1")->send();
    host.step();
    EXPECT_EQ(first->result(), WebResult::Success);
    ASSERT_NE(first->bundle<Object>(), nullptr);
    EXPECT_EQ(first->bundle<Object>()->name(), "ui");
    EXPECT_EQ(handler.cache.count(kBase + "ui#h1"), 1u);

    // Second of the same version: from the cache, with no request, done at the next phase.
    const size_t sentBefore = t.requests().size();
    // The rule for this address was for one use and is spent, so success here has to come from the
    // cache.
    auto second = Web::getBundle(kBase + "ui", "h1")->send();
    EXPECT_FALSE(second->isDone());
    host.step();
    EXPECT_EQ(t.requests().size(), sentBefore);
    EXPECT_EQ(second->result(), WebResult::Success);
    // Bytes read from the cache count as downloaded: "BNDLui" is 6 long. The response code stays
    // -1 because no HTTP exchange took place.
    EXPECT_EQ(second->downloadedBytes(), 6);
    EXPECT_EQ(second->responseCode(), -1);
    ASSERT_NE(second->bundle<Object>(), nullptr);
    EXPECT_EQ(handler.decoded.back(), "BNDLui (cache)");

    // Uncached kind: the cache is not asked and nothing is stored.
    handler.asked.clear();
    // Without a hash there is no version to look up or store under, so the request goes straight
    // to the network.
    auto fresh = Web::getBundle(kBase + "fresh")->send();
    host.step();
    EXPECT_TRUE(handler.asked.empty());
    EXPECT_EQ(fresh->result(), WebResult::Success);
    EXPECT_EQ(handler.cache.count(kBase + "fresh#"), 0u);

    auto junk = Web::getBundle(kBase + "junk", "h2")->send();
    auto absent = Web::getBundle(kBase + "absent", "h3")->send();
    // Taken after both sends and before the step, so the difference counts this step's decodes:
    // one for the junk, none for the 404.
    const size_t decodesBefore = handler.decoded.size();
    host.step();
    EXPECT_EQ(junk->result(), WebResult::DataProcessingError);
    EXPECT_EQ(junk->error(), "Not a valid bundle");
    EXPECT_EQ(junk->bundle<Object>(), nullptr);
    EXPECT_EQ(absent->result(), WebResult::ProtocolError);
    EXPECT_EQ(absent->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(absent->bundle<Object>(), nullptr);
    EXPECT_EQ(handler.decoded.size(), decodesBefore + 1) << "a 404 never reaches the handler";

    // The request only holds a handle: an unloaded bundle reads none.
    first->bundle<Object>()->markDestroyed();
    // The handler still owns the object and its memory is valid. The null comes from the destroyed
    // mark, which the handle checks when it is read.
    EXPECT_EQ(first->bundle<Object>(), nullptr);
    host.runtime().service<WebService>().setBundleRequestHandler(nullptr);
}

TEST(WebRequest, BundleWithoutHandlerFailsClearly) {
    TestHost host;
    BundleRequestHandler::setProvider({});
    // The download itself would succeed, which leaves the missing handler as the cause of the
    // failure.
    Web::scripted().on("GET", kBase + "ui", ScriptedAnswer::respond(200, "BNDLui"));
    auto request = Web::getBundle(kBase + "ui", "h1")->send();
    host.step();
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
    EXPECT_EQ(request->error(), "No bundle support installed");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "No bundle support installed"));
}

TEST(WebRequest, ProviderSuppliesTheHandler) {
    TestHost host;
    FakeBundleHandler handler;
    // The key has the url#hash form that cachedFile() looks up, as if an earlier run had stored
    // this version.
    handler.cache[kBase + "ui#h1"] = "BNDLcached";
    BundleRequestHandler::setProvider([&](Runtime&) { return &handler; });
    auto request = Web::getBundle(kBase + "ui", "h1")->send();
    host.step();
    // The provider is set through a static call and captures the local handler by reference, so it
    // is cleared before the handler goes out of scope.
    BundleRequestHandler::setProvider({});
    EXPECT_EQ(request->result(), WebResult::Success);
    // No rule was scripted, so the bundle can only have come from the provided handler's cache.
    EXPECT_TRUE(Web::scripted().requests().empty());
}

TEST(WebRequest, RequestsOutliveTheirRuntime) {
    std::shared_ptr<WebRequest> request;
    {
        TestHost host;
        Web::scripted().on("GET", kBase + "*", ScriptedAnswer::never());
        // The shared_ptr outside the block keeps the request alive when the host, and the service
        // running it, are destroyed.
        request = Web::get(kBase + "x")->send();
    }
    // Tearing down the runtime neither completes nor fails the request. Disposing it afterwards
    // must work without the service, and from then on text() throws.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::InProgress);
    request->dispose();
    EXPECT_THROW(request->text(), std::logic_error);
}

}  // namespace
