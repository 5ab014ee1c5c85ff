/*
 * Draws the scene picker as one DevGui pass per frame: Update starts the pass and OnGUI fills it,
 * turning the answers into mChkAdditive, mShow and a call to SetCurrentLevel. As getScenes empties
 * mItems, the pass ends at the notice unless the list is filled elsewhere.
 */
#include "devtools/SceneSwitcher.h"

#include <algorithm>

DUSTLINE_COMPONENT(SceneSwitcher)
DUSTLINE_METHOD(SceneSwitcher, onSelect)

int SceneSwitcher::CurrentLevel() const { return SceneManager::GetActiveScene().buildIndex; }

void SceneSwitcher::SetCurrentLevel(int index) {
  if (index == CurrentLevel()) return;
  SceneManager::LoadScene(index, mChkAdditive ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

// Which scenes a development build offers: none in this game.
void SceneSwitcher::getScenes() { mItems.clear(); }

void SceneSwitcher::Update() {
  DevGui::BeginPass();
  OnGUI();
}

void SceneSwitcher::OnGUI() {
  const float width = static_cast<float>(DevGui::screenWidth);
  // Layout is fixed on the first pass, so a later change of screen width moves the notice but not
  // the list.
  if (!drawn) {
    drawn = true;
    mDropdownRect = {width - 200, 0, 295, 300};
    getScenes();
  }
  const int current = CurrentLevel();
  if (mItems.empty() || current < 0) {
    DevGui::Label({width - 480, mDropdownRect.y, 460, 40}, kNotice);
    return;
  }
  const float x = mDropdownRect.x, y = mDropdownRect.y;
  mChkAdditive = DevGui::Toggle({x - 180, y, 160, 20}, mChkAdditive, "Additive");
  if (DevGui::Button({x - 100, y, mDropdownRect.width, 25}, "")) mShow = !mShow;
  if (mShow) {
    // The content is never shorter than the view: 4 rows need 100 and get 300, 20 rows get 500.
    const float contentHeight = std::max(mDropdownRect.height, 25.0f * static_cast<float>(mItems.size()));
    sv = DevGui::BeginScrollView({x - 100, y + 25, mDropdownRect.width, mDropdownRect.height}, sv,
                                 {0, 0, mDropdownRect.width, contentHeight});
    for (size_t i = 0; i < mItems.size(); ++i) {
      const float top = 25.0f * static_cast<float>(i);
      if (DevGui::Button({0, top, mDropdownRect.width, 25}, mItems[i])) {
        mShow = false;
        // The row number serves as the build index, so mItems must keep the build order.
        SetCurrentLevel(static_cast<int>(i));
      }
      DevGui::Label({5, top, mDropdownRect.width, 25}, mItems[i]);
    }
    DevGui::EndScrollView();
  } else if (current < static_cast<int>(mItems.size())) {
    DevGui::Label({x - 95, y, 300, 25}, mItems[static_cast<size_t>(current)]);
  }
}
