#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudInitializing.h"
#include "cloud/CloudFileBucket.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TempDir.h"
#include "platform/web/WebService.h"
#include "tools/cloud_backend/CloudBackend.h"

namespace tovanest::testing {

using cloud_backend::BackendEndpoint;
using cloud_backend::BackendKind;

// A runtime on the real web transport with the backend settings component, talking to a
// loopback backend of one kind as user "alice" (whose token is set); "bob" exists too.
class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setCapture(true);
        platform::Log::clear();
        GameDebug::CloseLog = false;
        CloudFileBucket::m_fileServer.reset();
        platform::RuntimeOptions options;
        options.dataDir = m_dir.path().string();
        options.transport = platform::TransportKind::Curl;
        if (!m_deviceProfileJson.empty()) {
            options.deviceProfile = m_dir.path().string() + "/device.json";
            std::ofstream(options.deviceProfile) << m_deviceProfileJson;
        }
        m_runtime = std::make_unique<platform::Runtime>(options);
        m_runtime->startup();
        auto& object = m_runtime->scene().createObject("App");
        m_settings = &object.addComponent<CloudInitializing>();
        Step();  // the component starts
    }

    void TearDown() override {
        m_runtime.reset();
        CloudFileBucket::m_fileServer.reset();
        platform::Log::clear();
    }

    // Points the settings at the backend's `kind` and logs in as alice.
    void Use(BackendKind kind) {
        m_kind = kind;
        CloudInitializing& s = *m_settings;
        s.ServerType = static_cast<CloudServerType>(static_cast<int>(kind));
        s.Url = m_backend.baseUrl(kind);
        s.AppID = m_backend.settings().appId;
        s.AppKey = m_backend.settings().appKey;
        s.RequestTimeout = 600.0;
        alice = m_backend.seedUser(kind, "alice", kAlicePassword);
        bob = m_backend.seedUser(kind, "bob", kBobPassword);
        aliceToken = m_backend.issueToken(kind, alice);
        bobToken = m_backend.issueToken(kind, bob);
        s.Token = aliceToken;
    }
    void ActAs(const std::string& token) { m_settings->Token = token; }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) m_runtime->step(dt);
    }

    // Frames until pred holds, waiting on the sockets between frames (bounded in frames and time).
    bool PumpUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (pred()) return true;
            m_runtime->service<platform::WebService>().waitForActivity(5);
            Step();
        }
        return pred();
    }
    size_t Running() { return m_runtime->service<platform::WebService>().runningCount(); }

    std::vector<cloud_backend::BackendRequest> Requests(BackendEndpoint endpoint) const {
        return m_backend.requests(endpoint);
    }
    cloud_backend::BackendRequest LastRequest() const {
        auto all = m_backend.requests();
        return all.empty() ? cloud_backend::BackendRequest{} : all.back();
    }
    static platform::json::Value Body(const cloud_backend::BackendRequest& request) {
        auto parsed = platform::json::parse(request.body);
        return parsed ? *parsed : platform::json::Value();
    }
    // The names of a request's headers, in wire order, from the first of `from` on (the wire
    // adds Host and Content-Length of its own).
    static std::vector<std::string> HeaderNames(const cloud_backend::BackendRequest& request) {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.headers) {
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "host" || lower == "content-length" || lower == "accept-encoding") continue;
            names.push_back(name);
        }
        return names;
    }

    // Faults the backend plays instead of answering normally.
    static cloud_backend::BackendFault Answering(int status, std::string body = {}) {
        cloud_backend::BackendFault fault;
        fault.status = status;
        fault.body = std::move(body);
        return fault;
    }
    static cloud_backend::BackendFault NeverAnswering() {
        cloud_backend::BackendFault fault;
        fault.neverAnswer = true;
        return fault;
    }
    static cloud_backend::BackendFault SpreadOverLines() {
        cloud_backend::BackendFault fault;
        fault.spreadOverLines = true;
        return fault;
    }

    static bool LogHas(std::string_view text) { return platform::Log::contains(platform::LogLevel::Info, text); }

    static constexpr const char* kAlicePassword = "alice-secret-pw";
    static constexpr const char* kBobPassword = "bob-secret-pw";

    // A device profile for the runtime (set before SetUp runs); empty: the default one.
    std::string m_deviceProfileJson;
    platform::TempDir m_dir;
    cloud_backend::CloudBackend m_backend;
    std::unique_ptr<platform::Runtime> m_runtime;
    CloudInitializing* m_settings = nullptr;
    BackendKind m_kind = BackendKind::Kii;
    std::string alice, bob, aliceToken, bobToken;
};

}  // namespace tovanest::testing
