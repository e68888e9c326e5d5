#pragma once

#include <string>
#include <vector>

#include "platform/bundles/DataAsset.h"
#include "platform/json/Record.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "ui/tutorial/ContinueType.h"
#include "ui/tutorial/FingerOrder.h"
#include "ui/tutorial/FingerType.h"
#include "ui/tutorial/GameX.h"
#include "ui/tutorial/GameY.h"
#include "ui/tutorial/LightType.h"
#include "ui/tutorial/RoomLayer.h"
#include "ui/tutorial/TriggerType.h"
#include "ui/tutorial/ViewAnchor.h"

namespace tovanest {

// The guided tutorials of one data asset: "MapFtueData" (bundle "datas/gamedatas") holds the home
// and window tutorials, "StageFtueData" (bundle "datas/stage") the level tutorials, both of data
// type "FtueData". A member the asset lacks keeps the default below. The presentation of the step
// fields (continueType, lightMode, fingerTo, the targets and the view) is the overlay's (UIFtue).
class FtueData : public platform::DataAsset {
public:
    // One tutorial: its key in the finished list, when it applies and its steps in order.
    class FTUE {
    public:
        // When the tutorial applies (see FtueManager::FtuePrepare::Trigger).
        class Trigger {
        public:
            std::string name;  // name of a ShowHUD tutorial
            TriggerType type = TriggerType::None;
            int stage = 0;
            std::vector<int> dimensions{1};  // level variants
            int chapterId = 0;                // carried, matched by nothing yet
            int roomId = 0;                   // carried, matched by nothing yet
            std::string showUI;               // window name
            std::string hideUI;               // window name
            int furnitureId = 0;

            static constexpr auto jsonFields =
                platform::json::Fields{PJ_FIELD(name),      PJ_FIELD(type),   PJ_FIELD(stage),
                                       PJ_FIELD(dimensions), PJ_FIELD(chapterId), PJ_FIELD(roomId),
                                       PJ_FIELD(showUI),    PJ_FIELD(hideUI), PJ_FIELD(furnitureId)};
        };

        // Where the step's text dialog is placed: under the anchor holder, at pos, scale and Euler
        // rotation (degrees).
        class ViewData {
        public:
            platform::Vector3 pos{0.0f, 0.0f, 0.0f};
            platform::Vector3 scale{1.0f, 1.0f, 1.0f};
            platform::Vector3 rotation{0.0f, 0.0f, 0.0f};
            ViewAnchor anchor = ViewAnchor::Center;

            static constexpr auto jsonFields =
                platform::json::Fields{PJ_FIELD(pos), PJ_FIELD(scale), PJ_FIELD(rotation), PJ_FIELD(anchor)};

            // pos, scale and rotation are all the zero vector (squared length below 1e-10).
            bool IsEmpty() const;
        };

        // One text page: a localisation key, shown at once (txtDuration 0) or typed out over
        // txtDuration seconds.
        class LanguageContent {
        public:
            std::string key;
            float txtDuration = 0.0f;

            static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(key), PJ_FIELD(txtDuration)};
        };

        // What the step highlights and the action it waits for.
        class Action {
        public:
            // One highlighted target: a UI object by scene path, a board cell or a room layer.
            class LightObj {
            public:
                std::string uiObjPath;
                RoomLayer roomLayer = RoomLayer::None;
                GameX gameX = GameX::None;
                GameY gameY = GameY::None;
                FingerOrder fingerOrder = FingerOrder::None;
                platform::Vector3 fingerOffset{0.0f, 0.0f, 0.0f};

                static constexpr auto jsonFields =
                    platform::json::Fields{PJ_FIELD(uiObjPath), PJ_FIELD(roomLayer),   PJ_FIELD(gameX),
                                           PJ_FIELD(gameY),     PJ_FIELD(fingerOrder), PJ_FIELD(fingerOffset)};

                bool HasGameXY() const { return gameX != GameX::None && gameY != GameY::None; }
            };

            ContinueType continueType = ContinueType::ClickAny;
            bool hideDialog = false;  // the dialog goes before the targets are highlighted
            FingerType fingerTo = FingerType::None;
            LightType lightMode = LightType::None;
            platform::Vector2 lightArea{0.0f, 0.0f};      // clear rectangle of an Area step
            platform::Vector3 lightPos{0.0f, 0.0f, 0.0f};  // its place
            std::vector<LightObj> lightObjPaths;

            static constexpr auto jsonFields =
                platform::json::Fields{PJ_FIELD(continueType), PJ_FIELD(hideDialog), PJ_FIELD(fingerTo),
                                       PJ_FIELD(lightMode),    PJ_FIELD(lightArea),  PJ_FIELD(lightPos),
                                       PJ_FIELD(lightObjPaths)};
        };

        // One step: the dialog's place, its text pages and its action.
        class Item {
        public:
            ViewData view;
            std::vector<LanguageContent> contents;
            Action action;

            static constexpr auto jsonFields =
                platform::json::Fields{PJ_FIELD(view), PJ_FIELD(contents), PJ_FIELD(action)};
        };

        int id = 0;
        std::string nickName;  // the designers' label
        Trigger condition;
        std::vector<Item> items;

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(id), PJ_FIELD(nickName), PJ_FIELD(condition), PJ_FIELD(items)};

        // Why the overlay cannot play this tutorial, or the empty text when it can: it needs a
        // step, every step needs a text page, a pointer needs a target in finger order, and every
        // enumeration must hold one of its numbers.
        std::string Problem() const;
    };

    std::vector<FTUE> ftues;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(ftues)};

    // The data type name of the tutorial assets.
    static constexpr const char* TypeName = "FtueData";
    // Makes the tutorial assets readable from bundles (data type "FtueData").
    static void registerType();
};

}  // namespace tovanest
