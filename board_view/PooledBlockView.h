#pragma once

#include "board/GameBlockView.h"

namespace tovanest {

// The pieces' view on the running level's board: each piece's view is a pooled copy of its
// element's view template under the board's "CapsPool" (BoardViewPool), placed, ordered, played
// and masked there. Installed by the game's start-up (GameBlockView::Install(&Instance())).
class PooledBlockView final : public GameBlockView {
public:
    static PooledBlockView& Instance();

    bool Build(GameBlock& block) override;
    void Free(GameBlock& block) override;
    void PlayAnimation(GameBlock& block, const std::string& clip) override;
    void StopAnim(GameBlock& block) override;
    void ResetAnimation(GameBlock& block) override;
    void ResetClipScale(GameBlock& block) override;
    void PlayOutLine(GameBlock& block) override;
    void StopOutLine(GameBlock& block) override;
    void RefreshSprite(GameBlock& block) override;
    void SetIcon(GameBlock& block, const std::string& icon) override;
    void RefreshOrder(GameBlock& block, int y, int plus) override;
    void SetSortOrder(GameBlock& block, int order) override;
    void PlayEat(GameBlock& block, int x, int y) override;
    void PlayGenerateEffect(GameBlock& block, const std::string& effect, float wait, std::function<void()> callBack) override;
    void Print(const GameBlock& block, const std::string& tag) override;
    void SetVisible(GameBlock& block, bool shown) override;
    bool SetPosition(GameBlock& block, const platform::Vector3& pos) override;
    void SetScale(GameBlock& block, const platform::Vector3& scale) override;
    void SetRotation(GameBlock& block, const platform::Vector3& rotation) override;
    void PlaceOnCell(GameBlock& block, int x, int y) override;
    void CreateMirror(GameBlock& block) override;
    void DestroyMirror(GameBlock& block) override;
    void SetMask(GameBlock& block, bool enable) override;
    void SetPictureOffset(GameBlock& block, const platform::Vector3& offset) override;
};

}  // namespace tovanest
