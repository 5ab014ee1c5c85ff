// The recycling strip: only cells in view live, cells are pooled and reused, a
// jump lands where asked and a replaced jump never completes.

#include "platform/engine.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

class Strip : public ListViewDelegate {
 public:
  int count = 1000;
  int made = 0;
  int GetNumberOfCells(RecyclingListView&) override { return count; }
  float GetCellViewSize(RecyclingListView&, int) override { return 200; }
  ListViewCell* GetCellView(RecyclingListView& view, int dataIndex, int) override {
    // The view may hand back a used cell that still carries its old name, so the name is set again
    // on every call.
    ListViewCell* cell = view.GetCellView("StripCell");
    cell->gameObject->name = "Cell " + std::to_string(dataIndex);
    return cell;
  }
};

class RecyclingListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template has to exist before ReloadData, which makes the delegate ask for cells by this
    // name. A viewport of 1000 over cells of 200 shows five at rest.
    ContentLoader::DefineTemplate("StripCell", R"({"name": "StripCell", "components": [{"type": "ListViewCell"}]})");
    owner = GameObject::Create("Strip");
    view = owner->AddComponent<RecyclingListView>();
    view->viewportSize = 1000;
    view->SetDelegate(&strip, view);
    view->ReloadData(0);
  }
  std::vector<int> Live() const {
    std::vector<int> out;
    for (ListViewCell* c : view->ActiveCells()) out.push_back(c->dataIndex);
    return out;
  }
  EngineWorld world;
  Strip strip;
  GameObject* owner = nullptr;
  RecyclingListView* view = nullptr;
};

TEST_F(RecyclingListViewTest, OnlyTheCellsInViewLiveAndTheyAreReused) {
  EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3, 4}));
  size_t most = 0;
  // Steps of 37 do not line up with the 200-unit cells. At 37 the view spans 37 to 1037 and
  // touches cells 0 to 5, which is where the maximum of six comes from.
  for (float at = 0; at < 5000; at += 37) {
    view->SetScrollPosition(at);
    most = std::max(most, view->ActiveCells().size());
  }
  EXPECT_EQ(most, 6u);
  // Cells made once and handed out again: the content never holds more than a screen and one.
  EXPECT_LE(view->transform->ChildCount(), 7);
  // Cell 500 spans 100000 to 100200. Putting its middle at the middle of the view gives 99600 to
  // 100600, which is cells 498 to 502.
  view->JumpToDataIndex(500, 0.5f, 0.5f);
  EXPECT_EQ(Live(), (std::vector<int>{498, 499, 500, 501, 502}));
  EXPECT_NE(GameObject::Find("Strip/Cell 500"), nullptr);
  view->JumpToDataIndex(5000);  // outside the count: the last cell
  EXPECT_EQ(Live().back(), 999);
}

TEST_F(RecyclingListViewTest, AnEasedJumpMovesTheStripAndAReplacedOneNeverCompletes) {
  int completed = 0;
  view->JumpToDataIndex(100, 0, 0, true, Ease::InOutSine, 1, [&] { ++completed; });
  Engine::StepFrames(30);
  // The callbacks add different amounts, so a total of exactly 10 means this one ran once and the
  // replaced one not at all.
  view->JumpToDataIndex(10, 0, 0, true, Ease::InOutSine, 1, [&] { completed += 10; });
  Engine::StepFrames(70);
  EXPECT_EQ(completed, 10);
  EXPECT_EQ(Live().front(), 10);
}

TEST_F(RecyclingListViewTest, AnEmptyStripHoldsNothingAndIgnoresJumps) {
  strip.count = 0;
  // A changed count is taken up by reloading; the cells from SetUp must go as well.
  view->ReloadData(0);
  EXPECT_TRUE(Live().empty());
  view->JumpToDataIndex(3, 0.5f, 0.5f);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(view->ScrollSize(), 0);
}

}  // namespace
