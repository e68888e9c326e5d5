// The art generator: the sprites the packed content's templates, board views and tables name,
// and those the code makes up from an element and its colour (goal icons, piece pictures), are
// all in the packed content; the six pieces differ in their shape as well as their colour; the
// nine-slice panels and buttons carry their borders; the board's parcels, statues, hard ice and
// pieces of their own kind are drawn for each of their layers, each layer unlike the others, and
// so are the home screen's room and big buttons; a name without a drawing is an error naming it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameElements.h"
#include "board/hits/GameUitil.h"
#include "board/kinds/ObstacleKind.h"
#include "board/kinds/ObstacleKinds.h"
#include "player/GameItem.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/json/Document.h"
#include "tools/make_art/ArtBook.h"
#include "tools/make_art/ArtCatalogue.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The packed content's bundles: the sprites each holds (with their meta) and what names sprites.
struct PackedContent {
    std::map<std::string, Json> sprites;                 // asset name -> meta
    std::map<std::string, std::string> wanted;           // sprite name -> who names it
    std::vector<std::string> errors;

    void Want(const std::string& name, const std::string& who) {
        if (!name.empty()) wanted.emplace(Lower(name), who);
    }

    // A template's fields that name a sprite: {"sprite": {"asset": name}} (and lists of them).
    void Walk(const Json& v, const std::string& who) {
        if (v.is_object()) {
            for (const auto& [key, child] : v.items()) {
                if (Lower(key).find("sprite") != std::string::npos) {
                    auto one = [&](const Json& ref) {
                        if (ref.is_object() && ref.contains("asset") && ref["asset"].is_string()) Want(ref["asset"].get<std::string>(), who);
                    };
                    one(child);
                    if (child.is_array())
                        for (const auto& r : child) one(r);
                }
                Walk(child, who);
            }
        } else if (v.is_array()) {
            for (const auto& child : v) Walk(child, who);
        }
    }

    // The room table: each furniture's icon, and the mini of each of its styles (the build list
    // shows "<style>_mini").
    void Rooms(const Json& value, const std::string& who) {
        if (!value.contains("rooms") || !value["rooms"].is_array()) return;
        for (const auto& room : value["rooms"]) {
            if (!room.contains("furnitures")) continue;
            for (const auto& f : room["furnitures"]) {
                if (f.contains("iconResName") && f["iconResName"].is_string()) Want(f["iconResName"].get<std::string>(), who);
                if (!f.contains("iconDatas")) continue;
                for (const auto& style : f["iconDatas"])
                    if (style.contains("view") && style["view"].contains("resName"))
                        Want(style["view"]["resName"].get<std::string>() + "_mini", who);
            }
        }
    }

    static PackedContent Read(const fs::path& dir) {
        PackedContent out;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir / "packaged", ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string why;
            auto bundle = platform::BundleFile::parse(ReadAll(it->path()), &why);
            if (!bundle) {
                out.errors.push_back(it->path().string() + ": " + why);
                continue;
            }
            for (const auto& e : bundle->entries()) {
                const std::string name = platform::Bundle::assetName(e.path);
                if (e.kind == "sprite") out.sprites.emplace(name, e.meta);
                const std::string who = bundle->name() + "/" + e.path;
                if (e.kind == "template") {
                    if (auto v = platform::json::parse(std::string(bundle->payload(e)))) out.Walk(*v, who);
                } else if (e.kind == "data" && e.meta.value("type", "") == "RoomSetting") {
                    if (auto v = platform::json::parse(std::string(bundle->payload(e)))) out.Rooms(*v, who);
                }
            }
        }
        return out;
    }
};

const PackedContent& Content() {
    static const PackedContent content = PackedContent::Read(TOVANEST_CONTENT_DIR);
    return content;
}

TEST(MakeArt, EverySpriteTheContentNamesIsDrawn) {
    const PackedContent& c = Content();
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    ASSERT_GT(c.sprites.size(), 600u) << "the packed content holds the generated art";
    ASSERT_GT(c.wanted.size(), 300u) << "templates and tables name sprites";
    std::vector<std::string> missing;
    for (const auto& [name, who] : c.wanted)
        if (!c.sprites.count(name)) missing.push_back(name + " (named by " + who + ")");
    EXPECT_TRUE(missing.empty()) << missing.size() << " not drawn, first: " << (missing.empty() ? "" : missing.front());
    for (const auto& m : missing) ADD_FAILURE() << "not drawn: " << m;
}

TEST(MakeArt, EverySpriteTheCodeMakesUpFromAnElementOrItemIsDrawn) {
    const PackedContent& c = Content();
    std::set<std::string> names;
    // The pieces of each colour, the specials, and each obstacle's goal icon.
    for (int colour = 1; colour <= 6; ++colour) {
        names.insert(tovanest::GameUitil::GetElementImgStr(tovanest::GameElements::Block, static_cast<tovanest::TBlockColor>(colour), 1));
        names.insert(tovanest::GameUitil::GetCollectIcon(tovanest::GameElements::Block, static_cast<tovanest::TBlockColor>(colour)));
    }
    for (auto e : {tovanest::GameElements::LineHorizontal, tovanest::GameElements::LineVertical, tovanest::GameElements::Rainbow})
        names.insert(tovanest::GameUitil::GetElementImgStr(e, tovanest::TBlockColor::None, 1));
    ASSERT_TRUE(tovanest::ObstacleKinds::Installed()) << "the obstacle kinds are installed, as the game's start-up does";
    for (const tovanest::ObstacleKind* kind : tovanest::ObstacleKinds::All()) {
        if (kind == nullptr || kind->abandoned || kind->view == tovanest::kNoViewYet) continue;
        names.insert(tovanest::GameUitil::GetCollectIcon(kind->element, tovanest::TBlockColor::None));
        if (kind->goalIcon != nullptr)
            for (int colour = 1; colour <= 6; ++colour)
                names.insert(tovanest::GameUitil::GetCollectIcon(kind->element, static_cast<tovanest::TBlockColor>(colour)));
    }
    // The pictures of every item of the inventory (rewards, purchases, the level's extras).
    for (int item = 0; item <= static_cast<int>(tovanest::GameItem::None); ++item) {
        names.insert(tovanest::GameUitil::GetPurchasedItemImg(static_cast<tovanest::GameItem>(item)));
        names.insert(tovanest::GameUitil::GetPurchasedItemImgBig(static_cast<tovanest::GameItem>(item)));
    }
    // The code finds a sprite by its name only on an atlas page.
    for (const std::string& n : names) {
        if (n.empty()) continue;
        auto it = c.sprites.find(Lower(n));
        if (it == c.sprites.end()) ADD_FAILURE() << "not drawn: " << n;
        else EXPECT_TRUE(it->second.contains("atlas")) << n << " is on no atlas, so the code cannot find it";
    }
}

}  // namespace

namespace {

// The alpha mask of one drawn sprite (true where it is mostly opaque).
std::vector<bool> Mask(const tovanest::art::ArtBook::Picture& p) {
    std::vector<bool> mask(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = p.rgba[i * 4 + 3] >= 128;
    return mask;
}

TEST(MakeArt, EachPieceColourHasItsOwnShape) {
    std::vector<std::vector<bool>> masks;
    for (int colour = 1; colour <= 6; ++colour) {
        const auto picture = tovanest::art::ArtBook::Draw({"board/sprites", "item" + std::to_string(colour), 88, 88, 80});
        ASSERT_TRUE(picture.ok) << "item" << colour;
        masks.push_back(Mask(picture));
    }
    // Told apart without their colour: any two masks differ in a good share of what they cover.
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int both = 0, either = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i] ? 1 : 0;
                either += masks[a][i] || masks[b][i] ? 1 : 0;
            }
            EXPECT_LT(both * 100, either * 88) << "item" << a + 1 << " and item" << b + 1 << " have nearly the same outline (" << both << " of " << either << ")";
        }
    }
}

// The catalogue's order for a sprite, by its name.
const tovanest::art::SpriteOrder* Ordered(const std::string& name) {
    static const auto catalogue = tovanest::art::ArtCatalogue::Read(std::string(TOVANEST_SOURCE_DIR) + "/tools/make_art/catalogue.txt");
    for (const auto& order : catalogue.sprites)
        if (order.name == name) return &order;
    return nullptr;
}

// Not blank: a good share of it is opaque, and it is drawn in more than one flat colour.
void ExpectNotBlank(const tovanest::art::ArtBook::Picture& p, const std::string& name) {
    std::size_t opaque = 0;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        if (p.rgba[i + 3] < 128) continue;
        ++opaque;
        colours.insert(static_cast<std::uint32_t>(p.rgba[i]) << 16 | static_cast<std::uint32_t>(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    }
    const std::size_t area = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    EXPECT_GT(opaque * 5, area) << name << " is mostly see-through";
    EXPECT_GT(colours.size(), 4u) << name << " is one flat colour";
}

// The share of the pixels of two pictures of one size that differ clearly in colour or cover.
double ShareDrawnOtherwise(const tovanest::art::ArtBook::Picture& a, const tovanest::art::ArtBook::Picture& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 4; ++k) most = std::max(most, std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]}));
        differing += most > 40 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

TEST(MakeArt, TheBoardsBoxesStatuesHardIceAndOwnPiecesAreDrawnForEachLayer) {
    using E = tovanest::GameElements;
    using C = tovanest::TBlockColor;
    const PackedContent& c = Content();
    // Each kind by the names the board asks for at each of its layers (and colours).
    const struct {
        E element;
        int layers;
        bool coloured;
    } kinds[] = {
        {E::Box, 4, true}, {E::Statue, 3, false}, {E::HardIce, 2, false}, {E::Reward, 1, false},
        {E::Fruit, 1, false}, {E::UnderCreamCan, 1, false},
    };
    for (const auto& kind : kinds) {
        for (int colour = 0; colour <= (kind.coloured ? 6 : 0); ++colour) {
            std::vector<tovanest::art::ArtBook::Picture> layers;
            for (int hp = 1; hp <= kind.layers; ++hp) {
                const std::string name = tovanest::GameUitil::GetElementImgStr(kind.element, static_cast<C>(colour), hp);
                SCOPED_TRACE(name);
                auto packed = c.sprites.find(Lower(name));
                ASSERT_NE(packed, c.sprites.end()) << "not in the packed content";
                EXPECT_TRUE(packed->second.contains("atlas")) << "on no atlas, so the board cannot find it";
                const tovanest::art::SpriteOrder* order = Ordered(name);
                ASSERT_NE(order, nullptr) << "not in the catalogue";
                const auto picture = tovanest::art::ArtBook::Draw(*order);
                ASSERT_TRUE(picture.ok);
                ExpectNotBlank(picture, name);
                layers.push_back(picture);
            }
            // Each layer reads apart from the others: a good share of its pixels is drawn otherwise
            // (more than its dots along the bottom would make).
            for (std::size_t a = 0; a < layers.size(); ++a)
                for (std::size_t b = a + 1; b < layers.size(); ++b)
                    EXPECT_GT(ShareDrawnOtherwise(layers[a], layers[b]), 0.04)
                        << "layers " << a + 1 << " and " << b + 1 << " of colour " << colour << " look alike";
        }
    }
}

TEST(MakeArt, PrefabPartsRoomsAndHomeButtonsAreNotBlank) {
    // The paint can's shut and emptied parts, the room backgrounds of each wall scheme, home's
    // two big buttons and the build button's light.
    for (const char* name : {"paintcan_open", "paintcan_close", "paintcan_empty", "room1_bg_pic", "room2_bg_pic", "room3_bg_pic",
                             "home_btn_level", "home_btn_build", "home_btn_build_glow"}) {
        SCOPED_TRACE(name);
        const tovanest::art::SpriteOrder* order = Ordered(name);
        ASSERT_NE(order, nullptr) << "not in the catalogue";
        const auto picture = tovanest::art::ArtBook::Draw(*order);
        ASSERT_TRUE(picture.ok);
        if (std::string_view(name) == "home_btn_build_glow") {
            // A light round the button: drawn, and clear in the middle where the label is.
            std::size_t lit = 0;
            for (std::size_t i = 3; i < picture.rgba.size(); i += 4) lit += picture.rgba[i] > 0 ? 1 : 0;
            EXPECT_GT(lit, 0u);
            const std::size_t middle = (static_cast<std::size_t>(picture.height / 2) * static_cast<std::size_t>(picture.width) +
                                        static_cast<std::size_t>(picture.width / 2)) * 4 + 3;
            EXPECT_EQ(picture.rgba[middle], 0) << "the middle stays clear";
        } else {
            ExpectNotBlank(picture, name);
        }
    }
}

TEST(MakeArt, PanelsAndButtonsAreNineSliceWithTheirBorders) {
    const PackedContent& c = Content();
    for (const char* name : {"ui_panel", "ui_panel_inner", "ui_button_green", "ui_button_blue", "ui_bar", "ui_input"}) {
        SCOPED_TRACE(name);
        auto it = c.sprites.find(name);
        ASSERT_NE(it, c.sprites.end());
        const Json& border = it->second["border"];
        const double width = it->second["width"].get<double>(), height = it->second["height"].get<double>();
        for (const char* side : {"x", "y", "z", "w"}) EXPECT_GT(border[side].get<double>(), 0.0) << side;
        EXPECT_LT(border["x"].get<double>() + border["z"].get<double>(), width) << "a middle is left to stretch";
        EXPECT_LT(border["y"].get<double>() + border["w"].get<double>(), height) << "a middle is left to stretch";
    }
    EXPECT_TRUE(c.wanted.count("ui_panel")) << "the windows show the panel";
}

TEST(MakeArt, ANameWithoutADrawingIsAnErrorThatNamesIt) {
    const fs::path out = fs::temp_directory_path() / ("tovanest-make-art-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const auto errors = tovanest::art::ArtBook::DrawAll(
        {{"board/sprites", "item1", 88, 88, 80}, {"board/sprites", "nosuchthing", 88, 88, 80}, {"elsewhere", "item1", 8, 8, 8}},
        out.string());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("board/sprites/nosuchthing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("elsewhere/item1"), std::string::npos) << errors[1];
    EXPECT_TRUE(fs::exists(out / "board/sprites/item1.png"));
    EXPECT_TRUE(fs::exists(out / "board/sprites/item1.png.meta.json"));
    EXPECT_EQ(ReadAll(out / "art.txt"), "board/sprites/item1\n") << "the listing holds what was drawn";
    fs::remove_all(out);
}

TEST(MakeArt, TheCatalogueRefusesBadLinesByTheirNumber) {
    struct Case {
        const char* text;
        const char* error;  // empty: the line is taken
    };
    const Case cases[] = {
        {"ui/windows/sprites ui_panel 96 96 100 32 32 32 32  # a panel", ""},
        {"board/sprites item1 88 88", "line 1: expected"},
        {"board/sprites item1 0 88 80", "line 1: expected"},
        {"board/sprites item1 88 88 0", "line 1: expected"},
        {"ui/windows/sprites ui_panel 96 96 100 32 32", "line 1: a border"},
        {"ui/windows/sprites ui_panel 96 96 100 60 0 60 0", "line 1: a border"},
        {"# only a comment\n\nboard/sprites item1 88 88 80\nboard/sprites item1 88 88 80", "line 4: board/sprites/item1 is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = tovanest::art::ArtCatalogue::Parse(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed.errors.empty());
            ASSERT_EQ(parsed.sprites.size(), 1u);
            EXPECT_TRUE(parsed.sprites[0].sliced);
            EXPECT_EQ(parsed.sprites[0].border[0], 32.0);
        } else {
            ASSERT_EQ(parsed.errors.size(), 1u);
            EXPECT_EQ(parsed.errors[0].rfind(c.error, 0), 0u) << parsed.errors[0];
        }
    }
}

}  // namespace
