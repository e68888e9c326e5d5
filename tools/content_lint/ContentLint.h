#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content_lint/JsonNode.h"
#include "tools/content_lint/LintFinding.h"
#include "tools/content_lint/PackedNames.h"

namespace tovanest::lint {

// The content lint: what a player would meet as a white box, a missing picture, unreadable text,
// two buttons under one finger or a button off the screen, found in the files before anyone plays.
//
// Templates (windows, scenes, board and effect prefabs):
//   - every Image has a sprite, a colour, or is a transparent hit area (a colour with alpha 0 and
//     no sprite: it draws nothing and still takes touches);
//   - every asset a template names ({"asset": key}) is in the packed content, in the template's
//     own bundle or one it depends on (where the game looks), and a sprite field names a sprite;
//   - in a window laid out on the 1080 x 1920 screen (a canvas scale of 1 there, whatever the
//     match), every Text and RichLabel is at least 16 px high, at the smallest size best fit may
//     take;
//   - no two active buttons of one window overlap in part (one wholly inside the other is a
//     control on a control, or a state stacked on another; a tap catcher, a transparent hit area
//     or a button of the whole screen, lies under a window by design; buttons a layout group
//     places are where it puts them), and nothing active and interactive reaches outside the
//     screen.
// Tables: the room table's backgrounds and furniture styles are prefabs, its furniture icons and
//   the build list's minis of the styles sprites; a table's "clipName" is a clip.
// Code: the sprites, clips and sounds a call names by a literal, and the fonts a literal names,
//   exist (the fonts in the font table, with their face files).
// Each failing case is one finding with its file and line.
class ContentLint {
public:
    static constexpr float kScreenWidth = 1080.0f;
    static constexpr float kScreenHeight = 1920.0f;
    static constexpr float kMinTextPixels = 16.0f;

    explicit ContentLint(PackedNames packed) : m_packed(std::move(packed)) {}

    // A template file (its text; `file` is how findings name it).
    void Template(const std::string& file, std::string_view text);
    // A data table ({"type": ..., "value": ...} or a plain list, as the content keeps them).
    void Table(const std::string& file, std::string_view text);
    // The font table (resources/Config/FontFaces.json); `fontDir` overrides its folder when set.
    void FontTable(const std::string& file, std::string_view text, const std::string& fontDir = {});
    // A source file of the game.
    void Code(const std::string& file, std::string_view text);

    // Every file the game ships under `assetsDir` and every source file of the game folders under
    // `sourceDir` (layers.txt), against the packed content in `contentDir`.
    static std::vector<LintFinding> Run(const std::filesystem::path& assetsDir, const std::filesystem::path& contentDir,
                                        const std::filesystem::path& sourceDir, const std::string& fontDir = {});

    const std::vector<LintFinding>& Findings() const { return m_findings; }
    // Whether an Image's fields mark a transparent hit area.
    static bool IsHitArea(const JsonNode& imageFields);

private:
    // Where an object lies: its rect in its own space (origin at its pivot) and that space on
    // the screen (a scale and an offset; the templates rotate no UI).
    struct Frame {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        float x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;
        bool laidOut = false;  // placed by a layout group when the game runs
    };
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, y up
        float scale = 1.0f;                    // the smaller of the object's world scales
    };
    static Box BoxOf(const Frame& f);
    struct Interactive {
        std::string path;
        std::string type;
        int line = 0;
        Box box;
        bool laidOut = false;
        bool button = false;
        bool hitArea = false;
        bool wholeScreen = false;  // a tap catcher of the whole screen, dimming or not
    };

    void Fail(const std::string& file, int line, std::string message);
    void WalkAssets(const std::string& file, const JsonNode& node, const std::string& key);
    void WalkObject(const std::string& file, const JsonNode& object, const std::string& path, const Frame* parent,
                    bool active, std::vector<Interactive>& interactive);
    void CheckImage(const std::string& file, const std::string& path, const JsonNode& component);
    void CheckText(const std::string& file, const std::string& path, const JsonNode& component, const Box& box);
    void CheckWindow(const std::string& file, const std::vector<Interactive>& interactive);
    void Want(const std::string& file, int line, const std::string& kind, const std::string& name,
              const std::string& who);

    PackedNames m_packed;
    std::string m_bundle;  // the bundle of the template being read (empty: none, names resolve anywhere)
    std::set<std::string> m_fonts;  // the font table's fonts (lower case), once it is read
    bool m_fontTableRead = false;
    std::vector<LintFinding> m_findings;
};

}  // namespace tovanest::lint
