#include "events/UICollectElementTitle.h"

#include "events/UICollectElementTitleCalls.h"

namespace tovanest {

UICollectElementTitle::~UICollectElementTitle() { UICollectElementTitleCalls::Forget(this); }

void UICollectElementTitle::PreShow() { ++UICollectElementTitleCalls::Of(this).PreShowCount; }

}  // namespace tovanest
